#pragma once
#include <memory>
#include <optional>

#include "content/assets.hpp"
#include "content/wave_forecast.hpp"
#include "platform/component.hpp"
#include "platform/object_ref.hpp"

namespace nr {

class ForecastJobs;
class Ingame_Manager;
class Label;
class Runner;

/// The wave forecast on the match screen: Forecast_Btn (shown between waves) plays the next wave
/// on copies of the board on worker threads; Forecast_Text then says how it went, in the language
/// shown. Building, selling or buying (any change of money, life or level while no wave runs),
/// leaving the match or the end of the wave clears it. The frames never wait for the copies.
class ForecastView : public ComponentOf<ForecastView> {
public:
    /// Copies a forecast plays.
    static constexpr int runs = 16;

    /// The match controller (scene).
    Ingame_Manager* ingame = nullptr;
    /// The frame loop, for the physics step phase (none: no time waiting).
    const Runner* runner = nullptr;
    /// Where the copies find the maps and pictures.
    Assets assets;
    /// The button that asks for a forecast.
    ObjectRef button;
    /// The strip the outcome shows on, and its label.
    ObjectRef panel;
    /// The outcome's label (Forecast_Text).
    Label* text = nullptr;
    /// Finish the copies inside the frame that asked (headless runs and scripts, whose frames
    /// take no wall time); a shown game leaves it off so its frames never wait.
    bool wait_in_frame = false;

    ForecastView();
    /// Stops the copies still playing.
    ~ForecastView() override;
    /// Copies of the view share nothing of its forecast.
    ForecastView(const ForecastView& other);
    ForecastView& operator=(const ForecastView&) = delete;

    /// Bound to Forecast_Btn: starts a forecast of the next wave (nothing while a wave runs).
    void Click_Forecast();
    /// Shows the outcome once the copies are done, clears it when the board changed.
    void update(float dt) override;
    /// The outcome of the last forecast, once its copies are done.
    const std::optional<ForecastSummary>& summary() const { return summary_; }

private:
    struct Fingerprint {
        int money = 0, life = 0, level = 0;
        friend bool operator==(const Fingerprint&, const Fingerprint&) = default;
    };
    Fingerprint fingerprint() const;
    void clear();
    void show(const TextLine& line);

    std::unique_ptr<ForecastJobs> jobs_;
    std::optional<ForecastSummary> summary_;
    Fingerprint asked_;
    bool active_ = false;
};

}  // namespace nr
