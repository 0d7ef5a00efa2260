// The dynamic resolution's rule: frame times in, the world's scale out.
#include "client/scale_control.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using rs::client::ScaleControl;

// Feeds made-up frame times to a fresh ScaleControl for each case and checks the scale it ends on.
// The first test replays fixed runs of times, so the scale has no effect on them; the second
// closes the loop by working out each frame's cost from the scale just read. The tables are in
// milliseconds, and kMs turns them into seconds, the unit of the budget (about 16.7 ms).
constexpr double kBudget = 1.0 / 60.0;
constexpr double kMs = 1e-3;

struct Stretch {
    double ms;
    int frames;
};

// From 0.7 a step of 0.05 takes 30 cheap frames, so full size is six steps away, 180 of the 600
// frames. At 11 ms the step is held: pixels grow with the square of the scale, and 11 * (0.75 /
// 0.7)^2 is about 12.6 ms.
TEST(ScaleControl, FrameTimesMoveTheScaleWithinItsRange) {
    struct Case {
        const char* name;
        std::vector<Stretch> runs;
        float scale;
    } cases[] = {
        {"a new controller starts at 0.7", {}, 0.7f},
        {"cheap frames: a step up a full window", {{5, 30}}, 0.75f},
        {"a window short of full: no step yet", {{5, 29}}, 0.7f},
        {"cheap for long: up to full size, no further", {{2, 600}}, 1.f},
        {"just under the line a step up would cross: held", {{11, 600}}, 0.7f},
        {"three slow frames are let pass", {{30, 3}}, 0.7f},
        {"the fourth brings it down at once, as far as the cost asks", {{30, 4}}, 0.4f},
        {"a little over: down a step or two", {{16, 4}}, 0.55f},
        {"never under 0.35", {{40, 300}}, 0.35f},
        {"three spikes a window among cheap frames neither shrink nor grow",
         {{40, 3}, {8, 27}, {40, 3}, {8, 27}},
         0.7f},
        {"one spike a window holds the scale", {{5, 29}, {16, 1}, {5, 29}, {16, 1}}, 0.7f},
        {"slow frames between the lines neither shrink nor grow", {{13.5, 600}}, 0.7f},
        {"grown, then a heavier scene: down, then up again once it is light", {{2, 300}, {25, 4}, {3, 60}}, 0.75f},
        {"what is not a time is left out", {{NAN, 10}, {-1, 10}, {INFINITY, 10}}, 0.7f},
    };
    for (const Case& c : cases) {
        ScaleControl control(kBudget);
        for (const Stretch& r : c.runs)
            for (int i = 0; i < r.frames; ++i) control.frame(r.ms * kMs);
        EXPECT_NEAR(control.scale(), c.scale, 1e-4) << c.name;
    }
}

// A scene whose frame costs a fixed part and a part by the world's pixels: the scale settles,
// stays put (no flicker), and the settled frame sits under the line that would bring it down.
TEST(ScaleControl, SettlesWithoutFlickerOnAFrameCostThatGrowsWithThePixels) {
    struct Case {
        double fixedMs, fullScreenMs;
        float settled;
    } cases[] = {{4, 16, 0.7f}, {2, 30, 0.55f}, {6, 8, 0.8f}, {1, 6, 1.f}, {10, 20, 0.4f}, {12, 20, 0.35f}};
    for (const Case& c : cases) {
        ScaleControl control(kBudget);
        std::vector<float> late;
        for (int i = 0; i < 1200; ++i) {
            float s = control.scale();
            // The scale was read before this frame, so a change shows in the next frame's cost.
            // With 2 + 30 ms the first frame costs 2 + 30 * 0.49 = 16.7 ms, and one at the settled
            // 0.55 about 11.1 ms.
            control.frame((c.fixedMs + c.fullScreenMs * s * s) * kMs);
            if (i >= 600) late.push_back(control.scale());
        }
        for (float s : late) ASSERT_EQ(s, late.front()) << c.fixedMs << " + " << c.fullScreenMs;
        EXPECT_NEAR(control.scale(), c.settled, 1e-4) << c.fixedMs << " + " << c.fullScreenMs;
    }
}

}  // namespace
