#pragma once
#include <string>
#include <vector>

#include "platform/scene_object.hpp"
#include "platform/trigger.hpp"

namespace nr::test {

/// Records every lifecycle call it gets, so tests assert the order instead of assuming it.
class Probe : public ComponentOf<Probe> {
public:
    /// Shared log, so several probes write into one sequence.
    std::vector<std::string>* log = nullptr;
    std::string tag = "p";

    void awake() override { put("awake"); }
    void start() override { put("start"); }
    void update(float) override { put("update"); }
    void on_enable() override { put("enable"); }
    void on_disable() override { put("disable"); }
    void on_destroy() override { put("destroy"); }
    void on_trigger_enter(Trigger& o) override { put("enter:" + o.object().name()); }
    void on_trigger_stay(Trigger& o) override { put("stay:" + o.object().name()); }
    void on_trigger_exit(Trigger& o) override { put("exit:" + o.object().name()); }

private:
    void put(const std::string& what) {
        if (log) log->push_back(tag + "." + what);
    }
};

}  // namespace nr::test
