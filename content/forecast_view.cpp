#include "content/forecast_view.hpp"

#include "content/forecast_jobs.hpp"
#include "game/data/language.hpp"
#include "game/match/ingame_manager.hpp"
#include "platform/label.hpp"
#include "platform/scene.hpp"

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
      language(other.language),
      runner(other.runner),
      assets(other.assets),
      button(other.button),
      panel(other.panel),
      text(other.text),
      caption(other.caption),
      wait_in_frame(other.wait_in_frame) {}

bool ForecastView::korean() const { return language && language->korean_shown(); }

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
    show(korean() ? "예측 중..." : "Forecasting...");
}

void ForecastView::clear() {
    jobs_.reset();
    summary_.reset();
    active_ = false;
    show("");
}

void ForecastView::show(const std::string& line) {
    if (text && text->text != line) text->text = line;
    set_active(panel, !line.empty());
}

void ForecastView::update(float /*dt*/) {
    const bool in_match = ingame && shown(ingame->Ingame);
    set_active(button, in_match && !ingame->attack);
    if (caption) {
        const char* want = korean() ? "예측" : "ODDS";
        if (caption->text != want) caption->text = want;
    }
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
    if (summary_) show(forecast_text(*summary_, korean()));
    else show(korean() ? "예측 중..." : "Forecasting...");
}

}  // namespace nr
