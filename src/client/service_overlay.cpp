/*
 * Draws the test banners, consent form and full-screen ad over the game's UI, and routes presses
 * to the last two. Drawing and pressing take the button rectangles from the same functions, so
 * what is seen is what can be hit. Everything is in reference-screen units with y growing upwards.
 * What shows is read from the services on each call, and nothing is stored here.
 */
#include "client/service_overlay.h"

#include <cmath>

#include "ads/services.h"
#include "client/layout.h"

namespace rs::client {

namespace {
// A phone's density-independent pixel on the reference screen.
constexpr float kDp = 2.f;

void rect(std::vector<UiDraw>& ui, OverlayRect r, glm::vec4 color) {
    UiDraw d;
    d.center = r.center;
    d.size = r.size;
    d.color = color;
    ui.push_back(d);
}

void text(std::vector<UiDraw>& ui, glm::vec2 at, glm::vec2 size, const std::string& s, float fontSize,
          glm::vec4 color = {1, 1, 1, 1}) {
    UiDraw d;
    d.kind = UiKind::Text;
    d.center = at;
    d.size = size;
    d.text = s;
    d.fontSize = fontSize;
    d.color = color;
    ui.push_back(d);
}
}  // namespace

// The size is settled first, and later tests win: the "audience" network gets 600 x 500 whatever
// its format. Centres then lie half a size in from the edges, so the banner sits flush. A plain
// 640 x 100 banner in slot 2 is centred at x 320, 50 below the top. Unknown slots fall to the top
// centre.
OverlayRect bannerRect(const std::string& network, const std::string& format, int slot) {
    glm::vec2 size{320 * kDp, 50 * kDp};
    if (format == "adaptive") size = {kReferenceWidth, 60 * kDp};
    if (format == "mrec") size = {300 * kDp, 250 * kDp};
    if (network == "audience") size = {300 * kDp, 250 * kDp};
    float W = kReferenceWidth, H = kReferenceHeight;
    float left = size.x / 2, right = W - size.x / 2, top = H - size.y / 2, bottom = size.y / 2;
    switch (slot) {
        case 1: return {{W / 2, bottom}, size};  // bottom
        case 2: return {{left, top}, size};      // top-left
        case 3: return {{right, top}, size};     // top-right
        case 4: return {{left, bottom}, size};   // bottom-left
        case 5: return {{right, bottom}, size};  // bottom-right
        case 6: return {{W / 2, H / 2}, size};   // centre
        default: return {{W / 2, top}, size};    // top
    }
}

// Centred 90 in from the top and right edges with a half-size of 55, it leaves a gap of 35 on both
// sides.
OverlayRect closeButtonRect() { return {{kReferenceWidth - 90, kReferenceHeight - 90}, {110, 110}}; }
OverlayRect consentButtonRect() { return {{kReferenceWidth / 2, 330}, {420, 100}}; }

// Entries are appended back to front: banners, then the consent form, then the ad, each panel
// before its text. The order matters to a renderer that paints the list in sequence.
void addServiceOverlay(std::vector<UiDraw>& ui) {
    for (const auto& b : services::banners()) {
        OverlayRect r = bannerRect(b.network, b.format, b.slot);
        rect(ui, r, {0.93f, 0.93f, 0.9f, 1});
        text(ui, r.center, r.size, "Test ad: " + b.network + " " + b.format, 30, {0.1f, 0.1f, 0.1f, 1});
    }
    if (services::consentFormShowing()) {
        // A half-transparent black sheet dims the whole screen behind the form.
        rect(ui, {{kReferenceWidth / 2, kReferenceHeight / 2}, {kReferenceWidth, kReferenceHeight}}, {0, 0, 0, 0.5f});
        rect(ui, {{kReferenceWidth / 2, kReferenceHeight / 2}, {1100, 620}}, {0.97f, 0.97f, 0.97f, 1});
        text(ui, {kReferenceWidth / 2, 740}, {1000, 80}, "Your privacy", 52, {0.1f, 0.1f, 0.1f, 1});
        text(ui, {kReferenceWidth / 2, 560}, {1000, 160}, "Test consent form: this game asks to show personalised ads.",
             32, {0.2f, 0.2f, 0.2f, 1});
        OverlayRect b = consentButtonRect();
        rect(ui, b, {0.2f, 0.5f, 0.85f, 1});
        text(ui, b.center, b.size, "Consent", 36);
    }
    if (auto ad = services::fullScreenAd()) {
        rect(ui, {{kReferenceWidth / 2, kReferenceHeight / 2}, {kReferenceWidth, kReferenceHeight}},
             {0.08f, 0.08f, 0.12f, 1});
        text(ui, {kReferenceWidth / 2, 640}, {1200, 140}, "Test ad", 110);
        text(ui, {kReferenceWidth / 2, 500}, {1200, 80}, ad->network + " " + ad->format, 48, {0.8f, 0.8f, 0.9f, 1});
        // Rounded up, so 4.2 seconds reads as 5 and 0 appears only once the time has run out.
        int left = static_cast<int>(std::ceil(ad->secondsLeft));
        std::string closes = ad->format == "rewarded" ? "Reward in " : "Closes in ";
        text(ui, {kReferenceWidth / 2, 380}, {1200, 70}, closes + std::to_string(left) + " s", 40,
             {0.9f, 0.8f, 0.3f, 1});
        OverlayRect c = closeButtonRect();
        rect(ui, c, {0.3f, 0.3f, 0.35f, 1});
        text(ui, c.center, c.size, "X", 60);
    }
}

// True means the press was used up and must not reach the game beneath. The ad is tested before
// the form because it is drawn over it; with both showing, the form gets no press until the ad is
// gone. Banners take no presses, so one landing on them returns false.
bool serviceOverlayPress(glm::vec2 reference) {
    if (services::fullScreenAd()) {
        // The ad covers everything: a press elsewhere goes nowhere.
        if (closeButtonRect().contains(reference)) services::closeFullScreenAd();
        return true;
    }
    if (services::consentFormShowing()) {
        if (consentButtonRect().contains(reference)) services::dismissConsentForm();
        return true;
    }
    return false;
}

}  // namespace rs::client
