// The services' layer over the game in the window: banners at their sizes and places, a
// full-screen test ad with its countdown and close button, the consent form as a dialog.
#pragma once
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "client/draw_list.h"

namespace rs::client {

struct OverlayRect {
    glm::vec2 center{0.f}, size{0.f};
    bool contains(glm::vec2 p) const {
        return p.x >= center.x - size.x / 2 && p.x <= center.x + size.x / 2 && p.y >= center.y - size.y / 2 &&
               p.y <= center.y + size.y / 2;
    }
};

// Where a banner of that network and format sits, for a banner position (AdPosition's number).
OverlayRect bannerRect(const std::string& network, const std::string& format, int slot);
OverlayRect closeButtonRect();
OverlayRect consentButtonRect();

void addServiceOverlay(std::vector<UiDraw>& ui);
// A press at a reference pixel; true when the overlay took it.
bool serviceOverlayPress(glm::vec2 reference);

}  // namespace rs::client
