#pragma once
#include <string>

#include "platform/component.hpp"
#include "platform/object_ref.hpp"

namespace nr {

class Image;
class Ingame_Manager;
class Label;
class Tower_Information;

/// The stat screen: spends stat points on permanent upgrades of tower kinds (at most three per
/// kind) and gives every point back with a reset. Points, counters and values are stored.
class Tower_Stat : public ComponentOf<Tower_Stat> {
public:
    // ---- scene fields (wired by content/) ----
    /// Shows the colour of the selected kind.
    Image* Tower_Image = nullptr;
    /// Name of the selected kind; its text is the selection that Click_Upgread acts on.
    Label* Tower_Name_Text = nullptr;
    /// Power, half or slow-time line of the selected kind.
    Label* Tower_Power_Text = nullptr;
    /// Speed line of the selected kind.
    Label* Tower_Speed_Text = nullptr;
    /// "Stat Point : " and Stat_Point.
    Label* Stat_Point_Text = nullptr;
    /// The upgrade button (bound to Click_Upgread).
    ObjectRef Upgread_Btn;
    /// Parent of the stat buttons, one a kind: child i is catalogue index i, named by its Name.
    ObjectRef Tower_Stat_Parents;
    /// "Upgrades: 1 of 3" for the selected kind (may be null).
    Label* Upgrades_Used_Text = nullptr;
    /// What the next upgrade of the selected kind gives (may be null).
    Label* Next_Upgrade_Text = nullptr;
    /// The match controller whose catalogue the upgrades rebuild.
    Ingame_Manager* ingame_manager = nullptr;

    /// Unspent stat points; mirrors the stored "stat_point" once start() ran.
    int Stat_Point = 0;

    /// Loads Stat_Point and shows it; the upgrade button waits for a kind to be chosen.
    /// Put this component on an object that is active at start-up, so the points are loaded
    /// before an unlock adds one.
    void start() override;

    /// A stat button: shows the pressed kind and whether it can still be upgraded.
    void Click_Tower_Stat_Btn();
    /// The upgrade button: spends one point on the kind shown in the panel.
    void Click_Upgread();
    /// Stores Stat_Point under "stat_point" and refreshes its label.
    void Stat_Save();
    /// Removes every upgrade and gives back one point per unlocked kind; the panel then shows
    /// the selected kind's values without them.
    void Reset_Stat();

    /// The catalogue name of the kind the panel shows (empty before one is chosen). The name
    /// label shows it in the player's language, so the selection is kept here.
    const std::string& Selected_Kind() const { return selected_; }

private:
    // Fills the panel with catalogue entry e and its upgrade counter; sets the upgrade button.
    void Show_Kind(const Tower_Information& e);
    // Shows the selected kind again from the current catalogue.
    void Refresh_Selected();
    void set_upgrade_interactable(bool on);
    /// Greys the upgrade button while no stat point is left to spend (it stays pressable).
    void show_points_look();
    /// The upgrade button answers only with a kind chosen and below its cap.
    void Refresh_Upgread();

    std::string selected_;
};

}  // namespace nr
