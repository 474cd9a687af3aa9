#pragma once
#include "platform/component.hpp"

namespace nr {

class Label;

/// The demo's counter: shows "Presses: N" in the Label on its own object and keeps N in the
/// stored setting "demo_presses", read once at start.
class DemoCounter : public ComponentOf<DemoCounter> {
public:
    /// The key the count is stored under.
    static constexpr const char* kKey = "demo_presses";

    /// Finds the Label on its own object.
    void awake() override;
    /// Reads the stored count and shows it.
    void start() override;
    /// Adds one to the count, stores it and shows it.
    void add_one();
    /// The current count.
    int count() const { return count_; }

private:
    void show();
    Label* label_ = nullptr;
    int count_ = 0;
};

}  // namespace nr
