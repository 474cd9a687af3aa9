// Which of a few component types a component is: the same answers as dynamic_cast, also when
// the types come in any order and the remembered answers are used.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/button.hpp"
#include "platform/component_kinds.hpp"
#include "platform/image.hpp"
#include "platform/label.hpp"
#include "platform/memory_settings.hpp"
#include "platform/scene.hpp"
#include "platform/trigger.hpp"

using namespace nr;

namespace {

using Kinds = ComponentKinds<Trigger, Label, CircleTrigger, Button>;

Kinds::Mask by_dynamic_cast(const Component& c) {
    Kinds::Mask m = 0;
    if (dynamic_cast<const Trigger*>(&c)) m |= Kinds::bit<0>;
    if (dynamic_cast<const Label*>(&c)) m |= Kinds::bit<1>;
    if (dynamic_cast<const CircleTrigger*>(&c)) m |= Kinds::bit<2>;
    if (dynamic_cast<const Button*>(&c)) m |= Kinds::bit<3>;
    return m;
}

TEST(ComponentKinds, AnswersAsDynamicCastDoesWithBasesCountedAndNoneForOtherTypes) {
    MemorySettings settings;
    Scene scene(settings);
    SceneObject& o = scene.create("o");
    const Component& circle = o.add_component<CircleTrigger>();
    const Component& box = o.add_component<BoxTrigger>();
    const Component& label = o.add_component<Label>();
    const Component& image = o.add_component<Image>();
    const Component& button = o.add_component<Button>();
    const Component& circle2 = scene.create("p").add_component<CircleTrigger>();
    struct Row {
        const char* what;
        const Component* c;
        Kinds::Mask want;
    };
    const Row rows[] = {
        {"a circle is a trigger and a circle", &circle, Kinds::bit<0> | Kinds::bit<2>},
        {"a box is only a trigger", &box, Kinds::bit<0>},
        {"a label", &label, Kinds::bit<1>},
        {"an image is none of them", &image, 0},
        {"a button", &button, Kinds::bit<3>},
        {"another circle, right after one", &circle2, Kinds::bit<0> | Kinds::bit<2>},
    };
    Kinds kinds;
    // Three rounds in different orders: new types, the last answer again, and answers found further back.
    const std::vector<std::vector<int>> orders{{0, 1, 2, 3, 4, 5}, {5, 0, 0, 3, 1, 4, 2}, {4, 3, 2, 1, 0, 5, 5}};
    for (const auto& order : orders)
        for (int i : order) {
            const Row& row = rows[i];
            EXPECT_EQ(by_dynamic_cast(*row.c), row.want) << row.what << " (the table itself)";
            EXPECT_EQ(kinds.of(*row.c), row.want) << row.what;
        }
}

}  // namespace
