// The UI kit's makers: every one takes a Size, then a Pos, and a call with the two swapped (or
// with bare brace pairs that could be either) does not compile.
#include "content/ui_kit.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/memory_settings.hpp"
#include "support/scene_holder.hpp"

namespace {

using namespace nr;

template <class T>
concept from_brace_pair = requires(void (*take)(T)) { take({1.0f, 2.0f}); };
static_assert(!from_brace_pair<Size> && !from_brace_pair<Pos>);
static_assert(from_brace_pair<Vec2>, "the check above must be able to see a brace pair convert");
static_assert(!std::is_convertible_v<Pos, Size> && !std::is_convertible_v<Size, Pos>);
static_assert(!std::is_convertible_v<Vec2, Size> && !std::is_convertible_v<Vec2, Pos>);

// Each maker called with its rect arguments as `A, B`, the rest as a real caller gives them.
template <class A, class B>
concept image_takes = requires(SceneObject& p, A a, B b) { make_image(p, "n", "", a, b); };
template <class A, class B>
concept panel_takes = requires(SceneObject& p, A a, B b) { make_panel(p, "n", a, b); };
template <class A, class B>
concept toast_takes = requires(SceneObject& p, A a, B b) { make_toast(p, "n", a, b); };
template <class A, class B>
concept label_takes = requires(SceneObject& p, A a, B b) { make_label(p, "n", "text", a, b); };
template <class A, class B>
concept text_takes = requires(SceneObject& p, A a, B b) { make_text(p, "n", "key", a, b); };
template <class A, class B>
concept button_takes = requires(SceneObject& p, A a, B b) { make_button(p, "n", "key", "", a, b); };
template <class A, class B>
concept node_takes = requires(SceneObject& p, A a, B b) { make_node(p, "n", a, b); };

#define NR_SIZE_THEN_POS(concept_name)                                                                 \
    static_assert(concept_name<Size, Pos>, #concept_name " takes a Size, then a Pos");                 \
    static_assert(!concept_name<Pos, Size>, #concept_name " must not take a Pos, then a Size");        \
    static_assert(!concept_name<Vec2, Vec2>, #concept_name " must not take two plain Vec2s")
NR_SIZE_THEN_POS(image_takes);
NR_SIZE_THEN_POS(panel_takes);
NR_SIZE_THEN_POS(toast_takes);
NR_SIZE_THEN_POS(label_takes);
NR_SIZE_THEN_POS(text_takes);
NR_SIZE_THEN_POS(button_takes);
NR_SIZE_THEN_POS(node_takes);
#undef NR_SIZE_THEN_POS

struct MakerCase {
    const char* maker;
    std::function<SceneObject&(SceneObject& parent, Size, Pos)> make;
};

// The size lands on the rect and the position on the local position, for every maker (sizes and
// positions all differ, so a swap anywhere in the kit shows).
TEST(UiKit, EveryMakerPutsTheSizeOnTheRectAndThePosOnThePlace) {
    const MakerCase cases[] = {
        {"make_node", [](SceneObject& p, Size s, Pos at) -> SceneObject& { return make_node(p, "O", s, at); }},
        {"make_image", [](SceneObject& p, Size s, Pos at) -> SceneObject& { return make_image(p, "O", "", s, at); }},
        {"make_panel", [](SceneObject& p, Size s, Pos at) -> SceneObject& { return make_panel(p, "O", s, at); }},
        {"make_toast", [](SceneObject& p, Size s, Pos at) -> SceneObject& { return make_toast(p, "O", s, at); }},
        {"make_label", [](SceneObject& p, Size s, Pos at) -> SceneObject& { return make_label(p, "O", "x", s, at); }},
        {"make_text", [](SceneObject& p, Size s, Pos at) -> SceneObject& { return make_text(p, "O", "button.back", s, at); }},
        {"make_button",
         [](SceneObject& p, Size s, Pos at) -> SceneObject& { return make_button(p, "O", "button.back", "", s, at); }},
    };
    const Size size{310.0f, 44.0f};
    const Pos pos{-18.0f, 172.0f};
    for (const MakerCase& c : cases) {
        SCOPED_TRACE(c.maker);
        MemorySettings settings;
        test::SceneHolder scene(settings, 1);
        SceneObject& root = scene.create("Root");
        SceneObject& o = c.make(root, size, pos);
        EXPECT_EQ(o.name(), "O");
        EXPECT_EQ(o.parent(), &root);
        EXPECT_EQ(o.size(), size.vec());
        EXPECT_EQ(o.local_position(), (Vec3{pos.x, pos.y, 0.0f}));
    }
}

// The makers that draw more than one rect derive the others from the same size and place.
TEST(UiKit, ThePanelBackingAndTheButtonCaptionFollowTheirSize) {
    MemorySettings settings;
    test::SceneHolder scene(settings, 1);
    SceneObject& root = scene.create("Root");
    make_panel(root, "Panel", Size{820.0f, 660.0f}, Pos{0.0f, 140.0f});
    const SceneObject* backing = root.find("Panel_Back");
    ASSERT_NE(backing, nullptr);
    EXPECT_EQ(backing->size(), (Vec2{796.0f, 636.0f}));
    EXPECT_EQ(backing->local_position(), (Vec3{0.0f, 140.0f, 0.0f}));

    // A wide button keeps 24 units of inset; a narrow one a tenth of its width.
    SceneObject& wide = make_button(root, "Wide", "button.back", "", Size{440.0f, 150.0f}, Pos{-255.0f, -790.0f});
    SceneObject& narrow = make_button(root, "Narrow", "button.back", "", Size{110.0f, 90.0f}, Pos{470.0f, 840.0f});
    ASSERT_NE(wide.find("Text"), nullptr);
    ASSERT_NE(narrow.find("Text"), nullptr);
    EXPECT_EQ(wide.find("Text")->size(), (Vec2{416.0f, 150.0f}));
    EXPECT_EQ(narrow.find("Text")->size(), (Vec2{99.0f, 90.0f}));
    EXPECT_EQ(narrow.find("Text")->local_position(), (Vec3{0.0f, 4.0f, 0.0f}));
    // No key, no caption.
    EXPECT_EQ(make_button(root, "Plain", "", "", Size{140.0f, 140.0f}, Pos{}).find("Text"), nullptr);
}

}  // namespace
