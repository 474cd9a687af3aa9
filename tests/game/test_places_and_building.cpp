/*
 * Plays through buying places, building, inspecting, selling and restoring towers by pressing the
 * scene's buttons and then reading the money, panels, selection and stored settings. A press on a
 * place selects it and opens either the purchase panel or the building panel; a build makes the
 * tower a child of that place and selects the tower, which opens its information panel and range
 * ring. Buy, build and sell act on the shared selection current_Place, so a test selects something
 * before pressing them. Money is often set by hand just before a press to put the price check on
 * its boundary.
 */
#include <gtest/gtest.h>

#include <string>

#include "tower_fixture.hpp"

namespace {

using nr::ObjectRef;
using nr::SceneObject;
using nr::Vec3;
using nr::test::open_place;
using nr::test::TowerScene;

// Place indexes in the map. The n place costs 10, both r places cost 100, and the x place shows a
// price of X and cannot be bought.
constexpr int r_place = 0, n_place = 1, x_place = 2, r2_place = 4;

// Starts a new game on construction, so a test, or a loop pass that makes its own Match, sees no
// money, places or towers left by another.
struct Match {
    TowerScene m;
    Match() { m.play_new_game(); }
    SceneObject& place(int i) { return m.place(i); }
    // The picture tells the state of a place: rock while locked, unrock once bought, cancel for
    // the x place.
    nr::Picture look(int i) { return place(i).get_component<nr::Image>()->picture; }
    bool shown(SceneObject* o) const { return o->active_self(); }
};

}  // namespace

TEST(BuyPlace, AnNPlaceCostsTen) {
    struct Row {
        int money;
        bool bought;
    };
    // Exactly the price, one short and one over: 10 leaves 0, 9 stays 9, and 11 leaves 1.
    for (Row r : {Row{10, true}, Row{9, false}, Row{11, true}}) {
        Match t;
        t.m.im->Money = r.money;
        t.m.press(&t.place(n_place));
        EXPECT_TRUE(t.shown(t.m.unrock_ui));
        EXPECT_EQ(t.m.price_text->text, "10");
        t.m.press(t.m.buy_btn);
        EXPECT_EQ(t.m.im->Money, r.bought ? r.money - 10 : r.money) << r.money;
        EXPECT_EQ(t.look(n_place), r.bought ? t.m.unrock : t.m.rock) << r.money;
        EXPECT_EQ(t.m.im->UnRock_Count, r.bought ? 1 : 0);
        // The fallback -1 differs from both expected values, so a 0 after a refused purchase shows
        // that the key was really stored.
        EXPECT_EQ(t.m.settings.get_int("unrock_count", -1), r.bought ? 1 : 0);
        EXPECT_EQ(t.shown(t.m.tower_ui), r.bought);
        EXPECT_EQ(t.shown(t.m.unrock_ui), !r.bought);
        if (r.bought) {
            // The number in the key is the position in the buying order, counted from 1, and the
            // stored value is the index of the place.
            EXPECT_EQ(t.m.settings.get_int(nr::keys::place(1), -1), n_place);
            EXPECT_EQ(t.m.settings.get_int("money", -1), r.money - 10);
            EXPECT_EQ(t.m.money_text->text, std::to_string(r.money - 10));
        }
    }
}

TEST(BuyPlace, EachPurchaseWritesTheNextPlaceKey) {
    Match t;
    // Just enough for all three places: 10 + 100 + 100 = 210, which leaves 0.
    t.m.im->Money = 210;
    for (int p : {n_place, r2_place, r_place}) {
        t.m.press(&t.place(p));
        t.m.press(t.m.buy_btn);
    }
    EXPECT_EQ(t.m.im->Money, 0);
    EXPECT_EQ(t.m.settings.get_int("unrock_count", -1), 3);
    EXPECT_EQ(t.m.settings.get_int(nr::keys::place(1), -1), n_place);
    // The second purchase is place 4 and the third is place 0, so the keys follow the buying order
    // and not the place indexes.
    EXPECT_EQ(t.m.settings.get_int(nr::keys::place(2), -1), r2_place);
    EXPECT_EQ(t.m.settings.get_int(nr::keys::place(3), -1), r_place);
}

TEST(BuyPlace, PricesShownByPlaceNameAndAnXPlaceIsNeverSold) {
    Match t;
    t.m.im->Money = 100000;
    t.m.press(&t.place(r_place));
    EXPECT_EQ(t.m.price_text->text, "100");
    EXPECT_EQ(t.m.im->current_Place, ObjectRef(&t.place(r_place)));
    t.m.press(&t.place(x_place));
    EXPECT_TRUE(t.shown(t.m.unrock_ui));
    EXPECT_FALSE(t.shown(t.m.tower_ui));
    EXPECT_EQ(t.m.price_text->text, "X");
    t.m.press(t.m.buy_btn);
    // The money far exceeds the other prices, so an unchanged amount shows that the refusal does
    // not come from being short.
    EXPECT_EQ(t.m.im->Money, 100000);
    EXPECT_EQ(t.look(x_place), t.m.cancel);
    EXPECT_EQ(t.m.im->UnRock_Count, 0);
    EXPECT_TRUE(t.shown(t.m.unrock_ui));
}

TEST(ClickPlace, OpenAndBoughtPlacesOpenTheBuildingPanel) {
    Match t;
    t.m.press(&t.place(open_place));
    EXPECT_TRUE(t.shown(t.m.tower_ui));
    EXPECT_FALSE(t.shown(t.m.unrock_ui));
    EXPECT_FALSE(t.shown(t.m.tower_information_ui));
    t.m.im->Money = 100;
    t.m.press(&t.place(r_place));
    t.m.press(t.m.buy_btn);
    // Selects another place first, so the next press has to move the selection back to the bought
    // place.
    t.m.press(&t.place(open_place));
    t.m.press(&t.place(r_place));
    EXPECT_TRUE(t.shown(t.m.tower_ui));
    EXPECT_FALSE(t.shown(t.m.unrock_ui));
    EXPECT_EQ(t.m.im->current_Place, ObjectRef(&t.place(r_place)));
}

TEST(ClickPlace, APlaceWithATowerIgnoresThePress) {
    Match t;
    SceneObject* tower = t.m.build(0, open_place);
    ASSERT_NE(tower, nullptr);
    ASSERT_TRUE(t.shown(t.m.tower_information_ui));
    // The tower was selected by the build. If the place still reacted, this press would move the
    // selection to it and swap the information panel for the building panel.
    t.m.press(&t.place(open_place));
    EXPECT_EQ(t.m.im->current_Place, ObjectRef(tower));
    EXPECT_TRUE(t.shown(t.m.tower_information_ui));
    EXPECT_FALSE(t.shown(t.m.tower_ui));
}

TEST(InstallTower, ExactlyThePriceBuildsAndStoresTheTower) {
    Match t;
    t.m.im->Money = 100;
    t.m.press(&t.place(r_place));
    t.m.press(t.m.buy_btn);
    t.m.press(&t.place(r_place));
    // The purchase used up the first 100, so the wood tower's price is put back exactly and the
    // build must end at 0.
    t.m.im->Money = 100;
    t.m.press(t.m.build_buttons[0]);
    EXPECT_EQ(t.m.im->Money, 0);
    EXPECT_EQ(t.m.settings.get_int("money", -1), 0);
    // The key is the place index followed by the tower name, and the value is the place index
    // again, here 0.
    EXPECT_EQ(t.m.settings.get_int("0Wood Tower", -1), 0);
    SceneObject* tower = t.m.tower_on(r_place);
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(t.place(r_place).child_count(), 1);
    EXPECT_EQ(tower->name(), "Wood Tower");
    // The position is relative to the place, so zero means the tower sits exactly on it.
    EXPECT_EQ(tower->local_position(), Vec3{});
    EXPECT_EQ(tower->local_rotation(), 0.0f);
    EXPECT_TRUE(tower->active_in_hierarchy());
    EXPECT_NE(tower->get_component<nr::Wood_Tower>(), nullptr);
    // The panel of the new tower is open and it is the selection.
    EXPECT_EQ(t.m.im->current_Place, ObjectRef(tower));
    EXPECT_TRUE(t.shown(t.m.tower_information_ui));
    EXPECT_FALSE(t.shown(t.m.tower_ui));
    EXPECT_EQ(t.m.name_text->text, "Wood Tower");
}

TEST(InstallTower, ShortMoneyOrAFullPlaceBuildsNothing) {
    Match t;
    t.m.press(&t.place(open_place));
    // One less than the wood tower's price of 100.
    t.m.im->Money = 99;
    t.m.press(t.m.build_buttons[0]);
    EXPECT_EQ(t.place(open_place).child_count(), 0);
    EXPECT_EQ(t.m.im->Money, 99);
    // 100 is the stored mark for no such tower on this place; a built tower stores its place index
    // instead.
    EXPECT_EQ(t.m.settings.get_int("3Wood Tower", -1), 100);

    SceneObject* tower = t.m.build(0, open_place);
    ASSERT_NE(tower, nullptr);
    // The same place selected again (the panel is only hidden, the place not pressable): still one tower.
    t.m.im->current_Place = &t.place(open_place);
    t.m.tower_ui->set_active(true);
    t.m.im->Money = 1000;
    t.m.press(t.m.build_buttons[1]);
    EXPECT_EQ(t.place(open_place).child_count(), 1);
    EXPECT_EQ(t.m.im->Money, 1000);
    // With a tower selected, a build press does not put a tower on the tower.
    t.m.im->current_Place = tower;
    // Counted before the press, since a tower can have children of its own and the check is that
    // none is added.
    const int parts = tower->child_count();
    t.m.press(t.m.build_buttons[1]);
    EXPECT_EQ(tower->child_count(), parts);
    EXPECT_EQ(t.m.im->Money, 1000);
}

TEST(InstallTower, WithNoPlaceSelectedANoticeShowsForOneAndAHalfSeconds) {
    Match t;
    ASSERT_FALSE(t.m.im->current_Place);
    SceneObject& notice = t.m.im->Null_Place_Text->object();
    // Hidden by hand, so finding it active afterwards can only come from the press.
    notice.set_active(false);
    t.m.im->Money = 500;
    t.m.press(t.m.build_buttons[0]);
    EXPECT_TRUE(notice.active_self());
    EXPECT_EQ(t.m.im->Money, 500);
    t.m.frames(5, 0.25f);  // 1.25 s
    EXPECT_TRUE(notice.active_self());
    // The sixth quarter second brings the total to 1.5 s, when the notice goes away.
    t.m.frames(1, 0.25f);
    EXPECT_FALSE(notice.active_self());
    // A place that was removed counts as none.
    SceneObject& gone = t.m.create("Gone");
    t.m.im->current_Place = &gone;
    gone.destroy();
    // destroy() takes effect at the end of a frame, so one has to pass before the selection refers
    // to nothing.
    t.m.frames(1, 0.25f);
    t.m.press(t.m.build_buttons[0]);
    EXPECT_TRUE(notice.active_self());
}

TEST(TowerPanel, TextsAndSellPriceOfEveryKind) {
    // One kind of tower, with the panel texts and sell price expected right after it is built.
    struct Row {
        int kind;
        const char* power;
        const char* speed;
        int sell;
    };
    const Row rows[] = {{0, "Power : 60", "Speed : 0.5s", 50},        {1, "Power : 350", "Speed : 1s", 175},
                        {2, "Time : 1.5s", "Speed : 3s", 500},        {3, "Power : 350", "Speed : 0.2s", 1000},
                        {4, "Power : 20", "Speed : 2s", 2500},        {5, "Power : 100", "Speed : 0s", 3000},
                        {6, "Power : 10000", "Speed : 2s", 3500},     {7, "Power : 5000", "Speed : 1.75s", 4500},
                        {8, "Power : 0", "Speed : 4s", 7500},         {9, "Half : 10%", "Speed : 3s", 17500},
                        {10, "Power : 0", "Speed : 1s", 7000}};
    for (const Row& r : rows) {
        // A new match for each kind, so the place is free and the money and stored keys start
        // afresh.
        Match t;
        SceneObject* tower = t.m.build(r.kind, open_place);
        ASSERT_NE(tower, nullptr) << r.kind;
        const std::string name(nr::keys::tower_names[static_cast<std::size_t>(r.kind)]);
        EXPECT_EQ(t.m.name_text->text, name);
        EXPECT_EQ(t.m.power_text->text, r.power) << name;
        EXPECT_EQ(t.m.speed_text->text, r.speed) << name;
        EXPECT_EQ(t.m.sell_text->text, std::to_string(r.sell)) << name;
        EXPECT_EQ(t.m.im->Sell_Price, r.sell) << name;
        EXPECT_EQ(t.m.tower_image->get_component<nr::Image>()->color,
                  t.m.tower_templates[static_cast<std::size_t>(r.kind)]->get_component<nr::Image>()->color);

        // Selling pays the sell price back and clears the stored tower.
        t.m.im->Money = 1;
        t.m.press(t.m.sell_btn);
        EXPECT_TRUE(t.shown(t.m.sell_tower_ui));
        // The confirmation panel takes its colour from the tower about to be sold.
        EXPECT_EQ(t.m.sell_tower_image->color, tower->get_component<nr::Image>()->color);
        t.m.press(t.m.sell_ok_btn);
        // Starting from 1 shows that the price is added to the money and does not replace it: a
        // wood tower gives 1 + 50 = 51.
        EXPECT_EQ(t.m.im->Money, 1 + r.sell) << name;
        EXPECT_EQ(t.m.settings.get_int("money", -1), 1 + r.sell);
        EXPECT_EQ(t.m.settings.get_int(nr::keys::tower(open_place, name), -1), 100);
    }
}

TEST(TowerPanel, SnowTimeShowsTheUpgradedSlowAndMoneyTheCurrentMoney) {
    Match t;
    // Stored before the build, because the panel opens with it: the base time of 1.5 s plus 0.6
    // gives 2.1 s.
    t.m.settings.set_float(nr::keys::snow_time, 0.6f);  // three upgrades
    SceneObject* snow = t.m.build(2, open_place);
    EXPECT_EQ(t.m.power_text->text, "Time : 2.1s");
    SceneObject* money = t.m.build(10, r_place);
    ASSERT_NE(money, nullptr);
    t.m.im->Money = 1234;
    // Pressed after the money changed, so the panel is filled again with the new amount.
    t.m.press(money);  // the tower's own button
    EXPECT_EQ(t.m.power_text->text, "Power : 1234");
    t.m.im->Money = -60;
    t.m.press(money);
    EXPECT_EQ(t.m.power_text->text, "Power : -60");
    // Pressed while the money tower is selected, so both the name and the selection have to change
    // over.
    t.m.press(snow);
    EXPECT_EQ(t.m.name_text->text, "Snow Tower");
    EXPECT_EQ(t.m.im->current_Place, ObjectRef(snow));
}

TEST(TowerPanel, EveryKindsButtonOpensItsOwnCopysPanel) {
    Match t;
    t.m.frames(1, 0.0f);
    for (int kind = 0; kind < 11; ++kind) {
        // Two copies of one kind stand at once, so a button wired to the wrong copy shows up in
        // current_Place.
        SceneObject* a = t.m.build(kind, open_place);
        SceneObject* b = t.m.build(kind, r_place);
        ASSERT_TRUE(a && b) << kind;
        t.m.press(&t.place(n_place));  // something else selected
        EXPECT_TRUE(t.m.press(a)) << kind;
        EXPECT_EQ(t.m.im->current_Place, ObjectRef(a)) << kind;
        EXPECT_TRUE(t.m.press(b)) << kind;
        EXPECT_EQ(t.m.im->current_Place, ObjectRef(b)) << kind;
        EXPECT_EQ(t.m.name_text->text, nr::keys::tower_names[static_cast<std::size_t>(kind)]);
        EXPECT_TRUE(t.shown(t.m.tower_information_ui));
        // Both towers are sold so that the two places are free for the next kind.
        for (SceneObject* tower : {a, b}) {
            t.m.press(tower);
            t.m.press(t.m.sell_btn);
            t.m.press(t.m.sell_ok_btn);
        }
        // Lets the sold towers be removed before the next pass builds again.
        t.m.frames(1, 0.0f);
        ASSERT_EQ(t.place(open_place).child_count(), 0);
    }
}

TEST(SellTower, SellingReturnsToTheBuildingPanelWithThePlaceSelected) {
    Match t;
    SceneObject* tower = t.m.build(0, open_place);
    // Taken before the sale, because a plain pointer could not tell later that the object is gone.
    ObjectRef ref(tower);
    t.m.im->Money = 0;
    t.m.press(t.m.sell_btn);
    t.m.press(t.m.sell_ok_btn);
    EXPECT_EQ(t.m.im->Money, 50);
    EXPECT_EQ(t.m.money_text->text, "50");
    EXPECT_EQ(t.place(open_place).child_count(), 0);  // off its place at once
    EXPECT_TRUE(t.shown(t.m.tower_ui));
    EXPECT_FALSE(t.shown(t.m.tower_information_ui));
    EXPECT_FALSE(t.shown(t.m.sell_tower_ui));
    // With the place selected again, the player can build on it without pressing it first.
    EXPECT_EQ(t.m.im->current_Place, ObjectRef(&t.place(open_place)));
    t.m.frames(1, 0.0f);
    EXPECT_FALSE(ref.get());  // removed at the end of the frame
    // The place takes a new tower at once.
    EXPECT_NE(t.m.build(1, open_place), nullptr);
}

TEST(SellTower, ASelectionThatIsNoTowerOnAPlaceSellsNothing) {
    Match t;
    t.m.build(0, open_place);
    t.m.im->current_Place = &t.place(open_place);
    t.m.im->Money = 7;
    // Opened by hand, since the usual way here is the sell button of a selected tower, and the
    // selection is now the place.
    t.m.sell_tower_ui->set_active(true);
    t.m.press(t.m.sell_ok_btn);
    EXPECT_EQ(t.m.im->Money, 7);
    EXPECT_EQ(t.place(open_place).child_count(), 1);
    // The panel stays open, unlike after a real sale, which closes it.
    EXPECT_TRUE(t.shown(t.m.sell_tower_ui));
}

TEST(InstallTowers, ARestoreRebuildsEveryStoredTowerOnItsPlaceWithoutCharging) {
    Match t;
    t.m.im->Money = 0;
    // The stored 777 differs from the 0 in play, so the restore has to load it, and it must still
    // be 777 after three towers are rebuilt.
    t.m.settings.set_int("money", 777);
    t.m.settings.set_int(nr::keys::tower(open_place, "Stone Tower"), open_place);
    // This place was never bought in the match, yet its stored tower is rebuilt there.
    t.m.settings.set_int(nr::keys::tower(r_place, "Laser Tower"), r_place);
    t.m.settings.set_int(nr::keys::tower(5, "Money Tower"), 5);
    t.m.settings.set_int(nr::keys::tower(x_place, "Wood Tower"), 99);  // a place this map lacks
    t.m.im->GameStart();
    EXPECT_EQ(t.m.im->Money, 777);
    EXPECT_EQ(t.m.settings.get_int("money", -1), 777);
    ASSERT_NE(t.m.tower_on(open_place), nullptr);
    EXPECT_EQ(t.m.tower_on(open_place)->name(), "Stone Tower");
    EXPECT_NE(t.m.tower_on(open_place)->get_component<nr::Stone_Tower>(), nullptr);
    ASSERT_NE(t.m.tower_on(r_place), nullptr);
    EXPECT_EQ(t.m.tower_on(r_place)->name(), "Laser Tower");
    ASSERT_NE(t.m.tower_on(5), nullptr);
    EXPECT_EQ(t.m.tower_on(5)->name(), "Money Tower");
    // The key named this place but held 99, an index the map lacks, so the entry is passed over
    // and no tower lands here.
    EXPECT_EQ(t.m.tower_on(x_place), nullptr);
    EXPECT_EQ(t.m.tower_on(1), nullptr);
    for (int i : {open_place, r_place, 5}) EXPECT_EQ(t.m.tower_on(i)->local_position(), Vec3{});
}

TEST(InstallTowers, AResumedGameReplacesTheTowersOfTheLastRestore) {
    Match t;
    SceneObject* before = t.m.build(0, open_place);
    ObjectRef old(before);
    t.m.gm->Load_Game();  // resume: the stored wood tower comes back as a new copy
    // The count is already 1 before a frame passes, so the old tower left its place at once and
    // does not stand beside the new one.
    EXPECT_EQ(t.place(open_place).child_count(), 1);
    SceneObject* after = t.m.tower_on(open_place);
    ASSERT_NE(after, nullptr);
    // Compared before the frame that removes the old tower, so the new copy cannot have been given
    // the same address.
    EXPECT_NE(after, before);
    EXPECT_EQ(after->name(), "Wood Tower");
    EXPECT_FALSE(t.m.im->current_Place);
    t.m.frames(1, 0.0f);
    EXPECT_FALSE(old.get());
    // A new game forgets the towers.
    t.m.gm->Game_Start_Btn();
    EXPECT_EQ(t.place(open_place).child_count(), 0);
}

TEST(RangeRing, ShownAroundTheSelectedTowerWhileItsPanelIsOpen) {
    Match t;
    SceneObject& ring = t.m.ring->object();
    SceneObject* tower = t.m.build(0, open_place);
    ASSERT_TRUE(ring.active_self());
    EXPECT_EQ(t.m.ring->tower(), ObjectRef(tower));
    EXPECT_EQ(ring.scene_position(), tower->scene_position());
    EXPECT_FLOAT_EQ(t.m.ring->radius(), nr::test::tower_range(0));
    // The ring's box is as wide and high as its diameter, twice the range.
    EXPECT_EQ(ring.size(), (nr::Vec2{2 * nr::test::tower_range(0), 2 * nr::test::tower_range(0)}));
    ASSERT_EQ(ring.child_count(), t.m.ring->dot_count);
    // The dots lie on the circle itself, each one range away from the tower's centre, within 0.01
    // for rounding.
    for (SceneObject* dot : ring.children())
        EXPECT_NEAR(nr::distance(dot->scene_position(), tower->scene_position()), nr::test::tower_range(0), 1e-2f);

    // The press selects a locked place, which closes the tower's information panel and takes the
    // ring with it.
    t.m.press(&t.place(n_place));  // the panel closes
    EXPECT_FALSE(ring.active_self());

    t.m.press(tower);
    EXPECT_TRUE(ring.active_self());
    t.m.tower_information_ui->set_active(false);  // closed by something else (a restore, the menu)
    // No button was pressed here, so the ring needs a frame to notice that the panel has closed.
    t.m.frames(1, 0.02f);
    EXPECT_FALSE(ring.active_self());

    // Brings the ring back before the sale; otherwise it would already be hidden and the last
    // check would prove nothing.
    t.m.press(tower);
    t.m.press(t.m.sell_btn);
    t.m.press(t.m.sell_ok_btn);
    EXPECT_FALSE(ring.active_self());
}

TEST(RangeRing, BeamTowersHaveNoRangeToShow) {
    Match t;
    // A wood tower comes first so that the ring is showing, and the beam tower built next has to
    // hide it.
    t.m.build(0, open_place);
    ASSERT_TRUE(t.m.ring->object().active_self());
    t.m.build(5, r_place);
    // The panel is open, so the ring is hidden because of the kind of tower and not because the
    // panel closed.
    EXPECT_TRUE(t.shown(t.m.tower_information_ui));
    EXPECT_FALSE(t.m.ring->object().active_self());
}
