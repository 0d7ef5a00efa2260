// Dynamic resolution: the share of the window's size the 3D world is drawn at, moved by the
// frames' measured cost to hold the display's frame budget. No GL here; the client feeds it.
#pragma once
#include <vector>

namespace rs::client {

// The rule, in shares of the frame budget. A frame's cost is taken to grow with the world's
// pixels (the scale squared): that overstates what a step up costs, so a step up never lands
// above the line that brings the scale down again, and the two lines apart keep it from flickering.
struct ScaleRule {
    // The scale in twentieths: 0.35 to 1. At 0.35 the world's own pixels cost a software
    // rasteriser about what the full-size passes over them (the stretch, the UI) do.
    int minSteps = 7, maxSteps = 20;
    int startSteps = 14;        // 0.7, where a new controller begins
    int window = 30;            // frames weighed together
    int spikes = 3;             // this many slow frames in a window are let pass before it shrinks
    float shrinkAbove = 0.85f;  // more slow frames than that over this share: down at once
    float shrinkTo = 0.7f;      // down to where the window's slow frames would cost this share
    float growBelow = 0.75f;    // a full window whose slowest frame, one step up, would stay under this: up
    static constexpr float kStep = 0.05f;
    float minScale() const { return static_cast<float>(minSteps) * kStep; }
    float maxScale() const { return static_cast<float>(maxSteps) * kStep; }
};

class ScaleControl {
public:
    explicit ScaleControl(double budgetSeconds = 1.0 / 60.0, ScaleRule rule = {});
    // One frame's busy time (not counting the wait for the next frame); the scale for the next.
    float frame(double seconds);
    float scale() const { return static_cast<float>(steps_) * ScaleRule::kStep; }
    void setBudget(double seconds) { budget_ = seconds; }
    double budget() const { return budget_; }

private:
    // The window's slowest frame once `letPass` slower ones are left out.
    double slowFrame(int letPass) const;
    void moveTo(int steps);

    ScaleRule rule_;
    double budget_;
    int steps_;
    int over_ = 0;  // frames in the window over shrinkAbove
    std::vector<double> window_;
};

}  // namespace rs::client
