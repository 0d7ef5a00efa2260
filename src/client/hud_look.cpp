/*
 * Composes HUD pictures out of flat boxes, pies and polygons in reference pixels, with y growing
 * upwards. Small helpers fill in one UiDraw each; the drawing functions append them to the
 * caller's list and keep nothing between calls. Shadows and backings are appended before what lies
 * on them, so the order of the pushes is part of the look.
 */
#include "client/hud_look.h"

#include <algorithm>
#include <cmath>

namespace rs::client {

namespace {
constexpr float kPi = 3.14159265358979f;

// Needs at least one point, since front() of an empty vector is undefined. Centre and size are the
// bounding box of the points, read before the points are moved away.
UiDraw poly(std::vector<glm::vec2> pts, glm::vec4 color) {
    UiDraw d;
    d.kind = UiKind::Poly;
    glm::vec2 lo = pts.front(), hi = lo;
    for (glm::vec2 p : pts) lo = glm::min(lo, p), hi = glm::max(hi, p);
    d.center = (lo + hi) * 0.5f;
    // A polygon with no height or width still gets an extent of 0.001, so its size is never zero.
    d.size = glm::max(hi - lo, glm::vec2(1e-3f));
    d.points = std::move(pts);
    d.color = color;
    return d;
}

UiDraw box(glm::vec2 centre, glm::vec2 size, glm::vec4 color) {
    UiDraw d;
    d.center = centre;
    d.size = size;
    d.color = color;
    return d;
}

UiDraw disc(glm::vec2 centre, float radius, glm::vec4 color) {
    UiDraw d = box(centre, glm::vec2(2.f * radius), color);
    d.kind = UiKind::Pie;
    return d;
}
}  // namespace

UiDraw roundedRect(glm::vec2 c, glm::vec2 size, float r, glm::vec4 color) {
    UiDraw d = box(c, size, color);
    d.radius = r;
    return d;
}

// Approximates the band by four-cornered pieces, up to 48 for the whole turn, or 7.5 degrees each.
// A share of 0.25 gives 12 pieces from 90 degrees down to 0. A share of 0 still appends one piece,
// with no area.
void ring(glm::vec2 c, float r0, float r1, float share, glm::vec4 color, std::vector<UiDraw>& out) {
    share = std::clamp(share, 0.f, 1.f);
    int steps = std::max(1, static_cast<int>(std::ceil(48.f * share)));
    for (int i = 0; i < steps; ++i) {
        // Subtracting from a quarter turn starts at the top and runs clockwise. One piece's end
        // uses the same formula as the next one's start, so they share an edge.
        float s = kPi * 0.5f - 2.f * kPi * share * static_cast<float>(i) / static_cast<float>(steps);
        float e = kPi * 0.5f - 2.f * kPi * share * static_cast<float>(i + 1) / static_cast<float>(steps);
        glm::vec2 ds(std::cos(s), std::sin(s)), de(std::cos(e), std::sin(e));
        out.push_back(poly({c + ds * r0, c + ds * r1, c + de * r1, c + de * r0}, color));
    }
}

void starOutline(glm::vec2 c, float outer, float width, glm::vec4 color, std::vector<UiDraw>& out) {
    constexpr int kCorners = 10;
    glm::vec2 p[kCorners], n[kCorners];
    for (int i = 0; i < kCorners; ++i) {
        float a = kPi * 0.5f + kPi * static_cast<float>(i) / 5.f;
        // Corner 0 is the top point and corners are 36 degrees apart; even ones are tips, odd ones
        // the notches between them.
        p[i] = c + glm::vec2(std::cos(a), std::sin(a)) * (i % 2 == 0 ? outer : outer * kStarInner);
    }
    // The corners run anticlockwise, so each edge's inward normal is its direction turned left.
    for (int i = 0; i < kCorners; ++i) {
        glm::vec2 d = glm::normalize(p[(i + 1) % kCorners] - p[i]);
        n[i] = {-d.y, d.x};
    }
    // Each edge and its copy moved `width` inwards bound one band; the copies meet at mitred corners.
    glm::vec2 q[kCorners];
    for (int i = 0; i < kCorners; ++i) {
        glm::vec2 a = n[(i + kCorners - 1) % kCorners], b = n[i];
        // Dividing by 1 + a.b puts the inner corner exactly `width` from both edges. For normals
        // (1,0) and (0,1) the shift is width times (1,1), about 1.41 widths long. The floor of
        // 0.05 stops the shift from running away where two edges almost fold back on each other.
        q[i] = p[i] + width * (a + b) / std::max(1.f + glm::dot(a, b), 0.05f);
    }
    for (int i = 0; i < kCorners; ++i) {
        int j = (i + 1) % kCorners;
        out.push_back(poly({p[i], p[j], q[j], q[i]}, color));
    }
}

void drawCrosshair(glm::vec2 c, float spread, float kick, std::vector<UiDraw>& out) {
    // The gap closes from 34 to 8 px while aiming; a shot throws it open for a moment.
    float gap = 8.f + 26.f * std::clamp(spread, 0.f, 1.f) + 30.f * std::clamp(kick, 0.f, 1.f);
    constexpr float kLen = 22.f, kWidth = 4.f;
    const glm::vec4 shadow{0.f, 0.f, 0.f, 0.55f}, ink{1.f, 1.f, 1.f, 0.95f};
    // The whole shadow pass comes before the ink, so no arm's shadow falls on another's white
    // line. Growing by 2 leaves a 1 px dark edge all round.
    for (glm::vec4 col : {shadow, ink}) {
        float grow = col == shadow ? 2.f : 0.f;
        for (glm::vec2 dir : {glm::vec2(1, 0), glm::vec2(-1, 0), glm::vec2(0, 1), glm::vec2(0, -1)}) {
            glm::vec2 mid = c + dir * (gap + kLen * 0.5f);
            glm::vec2 size =
                dir.x != 0.f ? glm::vec2(kLen + grow, kWidth + grow) : glm::vec2(kWidth + grow, kLen + grow);
            out.push_back(box(mid, size, col));
        }
        out.push_back(disc(c, 2.5f + grow * 0.5f, col == shadow ? shadow : glm::vec4(1.f, 0.3f, 0.2f, 1.f)));
    }
}

void drawScope(std::vector<UiDraw>& out) {
    const glm::vec2 c(960.f, 540.f);
    constexpr float kWindow = 440.f;
    const glm::vec4 black{0.f, 0.f, 0.f, 1.f};
    // The corners of the 1920x1080 screen lie about 1102 px from the centre, so an outer radius of
    // 1200 covers them even along the flat edges of the pieces.
    ring(c, kWindow, 1200.f, 1.f, black, out);
    // Reaches 1 px into the black so that no seam shows between them.
    ring(c, kWindow - 18.f, kWindow + 1.f, 1.f, {0.05f, 0.05f, 0.06f, 0.9f}, out);  // the tube's rim
    // Fine cross hairs with heavier outer posts, and a red dot.
    out.push_back(box(c, {2.f * kWindow, 2.f}, black));
    out.push_back(box(c, {2.f, 2.f * kWindow}, black));
    for (glm::vec2 dir : {glm::vec2(1, 0), glm::vec2(-1, 0), glm::vec2(0, 1), glm::vec2(0, -1)}) {
        // Each post is 200 px long, from 240 px out to the window's edge at 440; its middle is
        // therefore at 340.
        glm::vec2 mid = c + dir * (kWindow * 0.5f + 120.f);
        out.push_back(
            box(mid, dir.x != 0.f ? glm::vec2(kWindow - 240.f, 8.f) : glm::vec2(8.f, kWindow - 240.f), black));
    }
    // Marks below the centre only, 30 px apart, at y 510, 480, 450 and 420.
    for (int i = 1; i <= 4; ++i)
        out.push_back(box(c - glm::vec2(0.f, 30.f * static_cast<float>(i)), {18.f, 2.f}, black));
    out.push_back(disc(c, 4.f, {0.95f, 0.1f, 0.08f, 1.f}));
}

void drawFireButton(glm::vec2 c, float r, float dial, bool held, std::vector<UiDraw>& out) {
    out.push_back(disc(c + glm::vec2(0.f, -6.f), r + 4.f, {0.f, 0.f, 0.f, 0.25f}));  // drop shadow
    out.push_back(disc(c, r, held ? glm::vec4(0.95f, 0.35f, 0.15f, 0.75f) : glm::vec4(0.12f, 0.13f, 0.16f, 0.45f)));
    ring(c, r - 6.f, r, 1.f, {1.f, 1.f, 1.f, 0.8f}, out);
    // A target glyph: what the button does.
    ring(c, r * 0.34f, r * 0.34f + 6.f, 1.f, {1.f, 1.f, 1.f, 0.9f}, out);
    out.push_back(disc(c, 7.f, {1.f, 1.f, 1.f, 0.9f}));
    for (glm::vec2 dir : {glm::vec2(1, 0), glm::vec2(-1, 0), glm::vec2(0, 1), glm::vec2(0, -1)})
        out.push_back(box(c + dir * (r * 0.55f), dir.x != 0.f ? glm::vec2(r * 0.3f, 5.f) : glm::vec2(5.f, r * 0.3f),
                          {1.f, 1.f, 1.f, 0.9f}));
    // The dark track is 2 px wider than the coloured arc on both sides. With the dial at 0 neither
    // is drawn.
    if (dial > 0.f) {
        ring(c, r + 8.f, r + 24.f, 1.f, {0.f, 0.f, 0.f, 0.35f}, out);
        ring(c, r + 10.f, r + 22.f, dial, {1.f, 0.62f, 0.1f, 0.95f}, out);
    }
}

void drawHealthBar(glm::vec2 at, float share, std::vector<UiDraw>& out) {
    share = std::clamp(share, 0.f, 1.f);
    constexpr glm::vec2 kSize{220.f, 26.f};
    glm::vec2 c = at + glm::vec2(kSize.x * 0.5f + 50.f, 0.f);
    out.push_back(roundedRect(c, kSize + glm::vec2(8.f), 12.f, {0.f, 0.f, 0.f, 0.5f}));
    // Both limits are strict: exactly 0.5 is already yellow and exactly 0.25 already red.
    glm::vec4 col = share > 0.5f    ? glm::vec4(0.3f, 0.85f, 0.35f, 1.f)
                    : share > 0.25f ? glm::vec4(0.95f, 0.75f, 0.15f, 1.f)
                                    : glm::vec4(0.95f, 0.2f, 0.15f, 1.f);
    if (share > 0.f) {
        // The fill is never narrower than it is high, so its rounded ends keep their shape: a
        // share of 0.05 would be 11 px but is drawn 26 wide. An empty bar has no fill at all.
        glm::vec2 s(std::max(kSize.y, kSize.x * share), kSize.y);
        // The centre moves with the width to hold the left edge still; at half health the fill is
        // 110 wide and centred 55 left of the bar's middle.
        out.push_back(roundedRect({c.x - kSize.x * 0.5f + s.x * 0.5f, c.y}, s, 10.f, col));
        out.push_back(
            roundedRect({c.x - kSize.x * 0.5f + s.x * 0.5f, c.y + 5.f}, {s.x - 10.f, 6.f}, 3.f, {1.f, 1.f, 1.f, 0.3f}));
    }
    // A cross: this bar is health.
    glm::vec2 plus = at - glm::vec2(60.f, 0.f);
    out.push_back(disc(plus, 20.f, {0.9f, 0.2f, 0.2f, 0.95f}));
    out.push_back(box(plus, {22.f, 7.f}, {1.f, 1.f, 1.f, 1.f}));
    out.push_back(box(plus, {7.f, 22.f}, {1.f, 1.f, 1.f, 1.f}));
}

}  // namespace rs::client
