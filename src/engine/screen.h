// The screen the game sees: the 1920 x 1080 reference in pixels, origin bottom left, y up. The
// client maps the window onto it, so touches and cameras agree whatever the window size.
#pragma once

namespace rs {

struct Screen {
    static constexpr int width = 1920;
    static constexpr int height = 1080;
};

}  // namespace rs
