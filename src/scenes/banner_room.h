// Room for the adaptive banner across the top of the screen: the strip kept for it and the
// backdrop whose AdaptiveBannerUI moves the top row of a screen below it while it is in use.
#pragma once
#include <algorithm>
#include <glm/vec2.hpp>
#include <vector>

namespace rs {

class AdaptiveBannerUI;
class GameObject;
class Scene;

// The adaptive banner's height on the reference screen: 60 dp, 2 reference pixels a dp.
inline constexpr float kAdaptiveBannerHeight = 120.f;
// The banner's rectangle from the canvas centre: the top edge, the full width.
inline constexpr glm::vec2 kAdaptiveBannerPos{0.f, 540.f - kAdaptiveBannerHeight / 2};
inline constexpr glm::vec2 kAdaptiveBannerSize{1920.f, kAdaptiveBannerHeight};

// The medium rectangle: 300 x 250 dp in the top-left corner, shown beside the pause, result and
// settings panels.
inline constexpr glm::vec2 kMediumRectSize{600.f, 500.f};
// The x of a panel of that width that opens with the medium rectangle up: right of its column.
constexpr float besideMediumRect(float width) { return std::max(0.f, kMediumRectSize.x + 20.f + width / 2 - 960.f); }

// The strip that reserves the banner's room (`BannerAdBar`), hidden until a bar step shows it.
GameObject* bannerStrip(Scene& scene, GameObject* canvas);

// An element out of the banner's way: while the banner is in use it moves `by` from its place.
struct BannerMove {
    GameObject* obj = nullptr;
    glm::vec2 by{0.f, -kAdaptiveBannerHeight};
};

// The backdrop behind the banner (`BannerBackdrop`, always active, its image on only while the
// elements are moved). Each element's place becomes its anchor, so a reset puts it back there.
AdaptiveBannerUI* bannerBackdrop(Scene& scene, GameObject* canvas, const std::vector<BannerMove>& moves);

}  // namespace rs
