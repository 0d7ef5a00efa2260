#include "client/scale_control.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace rs::client {

ScaleControl::ScaleControl(double budgetSeconds, ScaleRule rule)
    : rule_(rule), budget_(budgetSeconds), steps_(std::clamp(rule.startSteps, rule.minSteps, rule.maxSteps)) {
    window_.reserve(static_cast<size_t>(std::max(rule_.window, 1)));
}

double ScaleControl::slowFrame(int letPass) const {
    std::vector<double> sorted = window_;
    size_t k = std::min(sorted.size() - 1, static_cast<size_t>(std::max(letPass, 0)));
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(k), sorted.end(), std::greater<>());
    return sorted[k];
}

void ScaleControl::moveTo(int steps) {
    steps_ = std::clamp(steps, rule_.minSteps, rule_.maxSteps);
    window_.clear();
    over_ = 0;
}

float ScaleControl::frame(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0 || budget_ <= 0.0) return scale();
    window_.push_back(seconds);
    if (seconds > rule_.shrinkAbove * budget_) ++over_;
    // Too many slow frames: down now, without waiting for the window to fill.
    if (over_ > rule_.spikes) {
        double slow = slowFrame(rule_.spikes);
        double fit = static_cast<double>(steps_) * std::sqrt(rule_.shrinkTo * budget_ / slow);
        moveTo(std::min(steps_ - 1, static_cast<int>(std::floor(fit))));
        return scale();
    }
    if (static_cast<int>(window_.size()) < rule_.window) return scale();
    // Up only when even the slowest frame would fit: a few spikes a window hold the scale, so the
    // frames past the budget stay rarer than those the shrink lets pass.
    double up = static_cast<double>(steps_ + 1) / static_cast<double>(steps_);
    if (steps_ < rule_.maxSteps && slowFrame(0) * up * up < rule_.growBelow * budget_)
        moveTo(steps_ + 1);
    else
        moveTo(steps_);  // a fresh window
    return scale();
}

}  // namespace rs::client
