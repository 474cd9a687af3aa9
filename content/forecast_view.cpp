#include "content/forecast_view.hpp"

#include "content/forecast_jobs.hpp"
#include "game/match/ingame_manager.hpp"
#include "platform/label.hpp"
#include "platform/local_text.hpp"
#include "platform/scene_object.hpp"

namespace nr {

namespace {

bool shown(ObjectRef r) {
    const SceneObject* o = r.get();
    return o && o->active_in_hierarchy();
}

}  // namespace

ForecastView::ForecastView() = default;
ForecastView::~ForecastView() = default;

ForecastView::ForecastView(const ForecastView& other)
    : ComponentOf<ForecastView>(other),
      ingame(other.ingame),
      runner(other.runner),
      assets(other.assets),
      button(other.button),
      panel(other.panel),
      text(other.text),
      wait_in_frame(other.wait_in_frame) {}

ForecastView::Fingerprint ForecastView::fingerprint() const {
    return ingame ? Fingerprint{ingame->Money, ingame->Life, ingame->Current_Level} : Fingerprint{};
}

void ForecastView::Click_Forecast() {
    if (!ingame || ingame->attack) return;
    // A new board, or the same one asked again: the copies start afresh either way.
    jobs_.reset();
    summary_.reset();
    jobs_ = std::make_unique<ForecastJobs>(assets, snapshot_board(scene(), runner), runs);
    if (wait_in_frame) jobs_->wait();
    asked_ = fingerprint();
    active_ = true;
    show({"forecast.running", {}});
}

void ForecastView::clear() {
    jobs_.reset();
    summary_.reset();
    active_ = false;
    show({});
}

void ForecastView::show(const TextLine& line) {
    // Shown through the text table, so a language switch changes it at once.
    if (text && !line.key.empty()) {
        const LocalText* now = text->object().get_component<LocalText>();
        if (!now || now->key != line.key || now->args != line.args) show_text(text, line.key, line.args);
    }
    set_active(panel, !line.key.empty());
}

void ForecastView::update(float /*dt*/) {
    const bool in_match = ingame && shown(ingame->Ingame);
    set_active(button, in_match && !ingame->attack);
    if (!active_) return;
    // The board the forecast was made for is gone: bought, built, sold, the wave over, or left.
    if (!in_match || (!ingame->attack && fingerprint() != asked_)) {
        clear();
        return;
    }
    if (jobs_ && jobs_->ready()) {
        summary_ = summarize(jobs_->board().level, jobs_->results());
        jobs_.reset();
    }
    show(summary_ ? forecast_words(*summary_) : TextLine{"forecast.running", {}});
}

}  // namespace nr
