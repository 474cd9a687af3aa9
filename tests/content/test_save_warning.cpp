// Save_Warning: over every screen while the store cannot save, with the store's reason, and gone
// once a commit goes through again.
#include "content/save_warning.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/main_scene.hpp"
#include "platform/image.hpp"
#include "platform/label.hpp"
#include "platform/memory_settings.hpp"
#include "platform/runner.hpp"
#include "support/scene_holder.hpp"

namespace {

using namespace nr;

// A store whose saving fails while `problem` is set.
class FlakyStore : public MemorySettings {
public:
    // Both overrides read the same string, so the result of a commit and the reason reported for
    // it cannot disagree; an empty string means saving works.
    bool flush() override { return problem.empty(); }
    std::string save_problem() const override { return problem; }
    std::string problem;
};

// Walks the scene for the greatest Image layer, starting from 0, so a scene with no images or only
// negative layers gives 0. The notice's own image is left out, since the strict comparison in the
// test could never hold against a maximum that included it.
int highest_layer(const test::SceneHolder& scene) {
    int top = 0;
    scene.walk([&](const SceneObject& o) {
        if (const Image* image = o.get_component<Image>(); image && o.name() != "Save_Warning")
            top = std::max(top, image->layer);
        return true;
    });
    return top;
}

TEST(SaveWarning, ShownOverEveryScreenWhileSavingFails) {
    FlakyStore store;
    test::SceneHolder scene(store, 1);
    build_main_scene(scene, Assets{std::filesystem::path(NR_ASSETS_DIR)});
    Runner& runner = scene.runner;
    auto found = scene.find_all_by_suffix("Canvas/Save_Warning");
    ASSERT_EQ(found.size(), 1u);
    SceneObject& notice = *found.front();
    const Label* text = notice.get_component<Label>();
    ASSERT_NE(text, nullptr) << "the notice is a Label";

    // Setting `problem` notifies nobody, as it is a plain field, so every change to the store
    // below needs a frame before the notice is checked.
    runner.frame(1.0f / 60.0f);
    EXPECT_FALSE(notice.active_in_hierarchy()) << "hidden while saving works";

    store.problem = "database or disk is full";
    runner.frame(1.0f / 60.0f);
    EXPECT_TRUE(notice.active_in_hierarchy());
    EXPECT_EQ(text->text, save_warning_text("database or disk is full"));
    EXPECT_NE(text->text.find("cannot be saved: database or disk is full"), std::string::npos) << text->text;
    // A tie is not enough here: an image on the notice's own layer fails the check.
    EXPECT_GT(notice.get_component<Image>()->layer, highest_layer(scene)) << "drawn over every other screen";
    EXPECT_FALSE(notice.get_component<Image>()->pointer_target) << "presses go through to the game";

    // Goes from one reason straight to another with no working commit between, so a text filled in
    // only when the notice appears would fail here.
    store.problem = "database is locked";
    runner.frame(1.0f / 60.0f);
    EXPECT_EQ(text->text, save_warning_text("database is locked")) << "the reason follows the store";

    store.problem.clear();
    runner.frame(1.0f / 60.0f);
    EXPECT_FALSE(notice.active_in_hierarchy()) << "gone once a commit goes through";
}

}  // namespace
