/*
 * Draws the UI's named icons, buttons, cards and headers from flat shapes instead of image files.
 * drawSprite looks the name up in a table built on first use, makes a Pen fitted to the image's
 * rectangle and runs the entry's drawing function on it. The Pen turns coordinates measured in box
 * heights into the caller's and appends UiDraw items to the caller's list. The drawings count on
 * that order, later shapes covering earlier ones, so moving a call changes the picture. Larger
 * pictures reuse smaller ones through Pen::sub or by passing a position and a scale.
 */
#include "client/sprites.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>

namespace rs::client {

namespace {

constexpr float kPi = 3.14159265358979f;

using V = glm::vec2;
using C = glm::vec4;

C rgb(float r, float g, float b, float a = 1.f) { return {r, g, b, a}; }
// Factors above 1 lighten, with each channel capped: 0.9 at 1.35 would be 1.215 and becomes 1.
// Alpha is left as it is.
C shade(C c, float k) { return {std::min(1.f, c.r * k), std::min(1.f, c.g * k), std::min(1.f, c.b * k), c.a}; }

// Draws in a box of the sprite's own proportions, fitted into the image's rectangle. Units are the
// box's height: y runs -0.5..0.5, x -aspect/2..aspect/2, y up.
class Pen {
public:
    Pen(glm::vec2 centre, glm::vec2 size, float aspect, glm::vec4 tint, std::vector<UiDraw>& out)
        : c_(centre), tint_(tint), out_(out) {
        // aspect <= 0: the rectangle's own proportions (button looks stretch with their button).
        float a = aspect > 0.f ? aspect : size.x / std::max(size.y, 1e-3f);
        // The largest box of these proportions that fits. In a 200 by 100 rectangle an aspect of 1
        // gives u_ = 100, a centred square with 50 free on each side; an aspect of 0 or less gives
        // a = 2 and fills the rectangle. The 1e-3 floors keep an empty rectangle from dividing by
        // zero.
        u_ = std::min(size.y, size.x / std::max(a, 1e-3f));
        half_ = a * 0.5f;
    }
    float halfWidth() const { return half_; }
    // A pen `height` high (in this pen's units) and `aspect` times as wide, centred at (x, y).
    Pen sub(float x, float y, float height, float aspect = 1.f) const {
        // Position and size are scaled by this pen's unit, and the new pen writes to the same list
        // with the same tint. On a pen with u_ = 200, sub(0, 0.27, 0.36) gives a box 72 high whose
        // centre lies 54 above the middle.
        return Pen(at({x, y}), glm::vec2(height * aspect, height) * u_, aspect, tint_, out_);
    }

    void poly(std::initializer_list<V> pts, C col) { poly(std::vector<V>(pts), col); }
    // Needs at least one point, since the bounds start from the first.
    void poly(const std::vector<V>& pts, C col) {
        UiDraw d;
        d.kind = UiKind::Poly;
        for (V p : pts) d.points.push_back(at(p));
        d.color = col * tint_;
        // center and size are filled with the bounding box of the points, already in the caller's
        // coordinates.
        glm::vec2 lo = d.points.front(), hi = lo;
        for (V p : d.points) lo = glm::min(lo, p), hi = glm::max(hi, p);
        d.center = (lo + hi) * 0.5f;
        d.size = hi - lo;
        out_.push_back(std::move(d));
    }
    void rect(float x0, float y0, float x1, float y1, C col) {
        UiDraw d;
        d.center = at({(x0 + x1) * 0.5f, (y0 + y1) * 0.5f});
        // The absolute values let the corners come in either order, which arrow uses when it
        // mirrors its shaft.
        d.size = glm::vec2(std::abs(x1 - x0), std::abs(y1 - y0)) * u_;
        d.color = col * tint_;
        out_.push_back(d);
    }
    void roundRect(float x0, float y0, float x1, float y1, float r, C col) {
        // The radius is held to half the shorter side, so a radius of 0.5 on a bar 1 high gives
        // fully round ends. Here the corners have to come in order, x0 below x1 and y0 below y1,
        // or the radius turns negative.
        r = std::min({r, (x1 - x0) * 0.5f, (y1 - y0) * 0.5f});
        std::vector<V> pts;
        const V corners[4] = {{x1 - r, y1 - r}, {x0 + r, y1 - r}, {x0 + r, y0 + r}, {x1 - r, y0 + r}};
        for (int k = 0; k < 4; ++k)
            for (int i = 0; i <= 5; ++i) {
                // Each corner sweeps a quarter turn in six points, starting at the upper right and
                // going counter-clockwise: k = 1 runs from 90 to 180 degrees. The straight sides
                // need no points of their own, as they join one corner's last point to the next
                // one's first.
                float a = kPi * 0.5f * (static_cast<float>(k) + static_cast<float>(i) / 5.f);
                pts.push_back(corners[k] + V(std::cos(a), std::sin(a)) * r);
            }
        poly(pts, col);
    }
    void disc(float x, float y, float r, C col) {
        UiDraw d;
        d.kind = UiKind::Pie;
        d.center = at({x, y});
        // r is a radius, while size takes the full width, hence the 2.
        d.size = glm::vec2(2.f * r * u_);
        d.color = col * tint_;
        out_.push_back(d);
    }
    // A band between radii r0 and r1 from angle a0 to a1 (radians, counter-clockwise from +x).
    void ring(float x, float y, float r0, float r1, C col, float a0 = 0.f, float a1 = 2.f * kPi) {
        // About one segment for every 15 degrees, and no fewer than 4. The coin's shine spans 72
        // degrees, which gives 4.8 and so 5 segments.
        int steps = std::max(4, static_cast<int>(std::ceil(24.f * (a1 - a0) / (2.f * kPi))));
        for (int i = 0; i < steps; ++i) {
            float s = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps);
            float e = a0 + (a1 - a0) * static_cast<float>(i + 1) / static_cast<float>(steps);
            V ds(std::cos(s), std::sin(s)), de(std::cos(e), std::sin(e)), o(x, y);
            // A ring has a hole, so it is sent as separate four-cornered pieces. Neighbours share
            // an edge without overlapping, which keeps a translucent ring from showing darker
            // joints.
            poly({o + ds * r0, o + ds * r1, o + de * r1, o + de * r0}, col);
        }
    }
    void line(V a, V b, float w, C col) {
        V d = b - a;
        float len = glm::length(d);
        // A line of no length has no direction, and the division below would be by zero.
        if (len <= 0.f) return;
        // At right angles to the line and half its width long. The ends are cut square at a and b,
        // so strokes that should meet have to overlap.
        V n = V(-d.y, d.x) / len * (w * 0.5f);
        poly({a + n, b + n, b - n, a - n}, col);
    }
    void star(float x, float y, float r, C col) {
        UiDraw d;
        d.kind = UiKind::Star;
        d.center = at({x, y});
        d.size = glm::vec2(2.f * r * u_);
        d.color = col * tint_;
        out_.push_back(d);
    }
    void text(const std::string& s, float x, float y, float w, float h, C col) {
        UiDraw d;
        d.kind = UiKind::Text;
        d.center = at({x, y});
        d.size = glm::vec2(w, h) * u_;
        d.text = s;
        // The letters take 0.8 of the box height: h = 0.5 on a pen with u_ = 100 gives a box 50
        // high and a font size of 40.
        d.fontSize = h * u_ * 0.8f;
        d.color = col * tint_;
        out_.push_back(d);
    }

private:
    // The one step from pen units to the caller's coordinates; sizes need the factor u_ but not
    // the shift.
    glm::vec2 at(V p) const { return c_ + p * u_; }
    glm::vec2 c_;
    float u_ = 1.f, half_ = 0.5f;
    glm::vec4 tint_;
    // A reference to the caller's list, so that list has to outlive the pen and every pen made
    // from it by sub.
    std::vector<UiDraw>& out_;
};

// ---- icons ------------------------------------------------------------------------------------

void coin(Pen& p) {
    C gold = rgb(1.f, 0.78f, 0.16f), deep = rgb(0.8f, 0.52f, 0.05f);
    // The gold face sits 0.015 higher than this disc, so the rim shows 0.055 wide at the bottom
    // and 0.025 at the top, like a thick edge.
    p.disc(0, 0, 0.48f, deep);
    p.disc(0, 0.015f, 0.44f, gold);
    p.ring(0, 0.015f, 0.32f, 0.36f, deep);
    p.star(0, 0.015f, 0.2f, deep);
    // An arc from 99 to 171 degrees puts the light on the upper left.
    p.ring(0, 0.015f, 0.38f, 0.42f, rgb(1.f, 0.95f, 0.6f, 0.8f), kPi * 0.55f, kPi * 0.95f);  // the shine
}

void gem(Pen& p) {
    C light = rgb(0.6f, 0.92f, 1.f), mid = rgb(0.25f, 0.65f, 0.98f), deep = rgb(0.1f, 0.35f, 0.8f);
    p.poly({{-0.24f, 0.32f}, {0.24f, 0.32f}, {0.46f, 0.1f}, {-0.46f, 0.1f}}, light);  // the crown
    p.poly({{-0.46f, 0.1f}, {0.46f, 0.1f}, {0.f, -0.44f}}, mid);                      // the pavilion
    // Drawn over the pavilion with the same lowest point, so it reads as a darker facet in the
    // middle.
    p.poly({{-0.14f, 0.1f}, {0.14f, 0.1f}, {0.f, -0.44f}}, deep);
    p.poly({{-0.12f, 0.32f}, {0.12f, 0.32f}, {0.f, 0.1f}}, rgb(0.85f, 0.98f, 1.f));
}

void lock(Pen& p, C body = rgb(0.96f, 0.74f, 0.2f)) {
    C steel = rgb(0.78f, 0.8f, 0.84f);
    // The upper half of a ring makes the bow. The two rectangles below have the ring's own radii
    // as their x limits, 0.17 and 0.26, so they carry it straight down into the body.
    p.ring(0, 0.1f, 0.17f, 0.26f, steel, 0.f, kPi);
    p.rect(-0.26f, -0.02f, -0.17f, 0.1f, steel);
    p.rect(0.17f, -0.02f, 0.26f, 0.1f, steel);
    // This darker plate reaches 0.04 lower than the body drawn over it and so leaves a shaded
    // lower edge.
    p.roundRect(-0.36f, -0.46f, 0.36f, 0.04f, 0.07f, shade(body, 0.75f));
    p.roundRect(-0.34f, -0.42f, 0.34f, 0.04f, 0.06f, body);
    p.disc(0, -0.15f, 0.075f, rgb(0.15f, 0.1f, 0.05f));
    p.poly({{-0.035f, -0.17f}, {0.035f, -0.17f}, {0.05f, -0.32f}, {-0.05f, -0.32f}}, rgb(0.15f, 0.1f, 0.05f));
}

void pause(Pen& p) {
    p.roundRect(-0.3f, -0.38f, -0.08f, 0.38f, 0.05f, rgb(1, 1, 1));
    p.roundRect(0.08f, -0.38f, 0.3f, 0.38f, 0.05f, rgb(1, 1, 1));
}

void sound(Pen& p, bool on) {
    C white = rgb(1, 1, 1);
    p.rect(-0.4f, -0.12f, -0.22f, 0.12f, white);
    p.poly({{-0.22f, 0.12f}, {0.f, 0.32f}, {0.f, -0.32f}, {-0.22f, -0.12f}}, white);
    if (on) {
        // Two arcs of 90 degrees, opening to the right around nearly the same point as the
        // speaker's mouth.
        p.ring(0.02f, 0, 0.16f, 0.22f, white, -kPi / 4, kPi / 4);
        p.ring(0.02f, 0, 0.3f, 0.36f, white, -kPi / 4, kPi / 4);
    } else {
        C red = rgb(0.95f, 0.25f, 0.2f);
        p.line({0.1f, -0.18f}, {0.4f, 0.18f}, 0.07f, red);
        p.line({0.1f, 0.18f}, {0.4f, -0.18f}, 0.07f, red);
    }
}

void arrow(Pen& p, bool right) {
    // Mirrors the x coordinates. For the left arrow the points of the head run the other way round
    // and the shaft's x0 is greater than its x1.
    float s = right ? 1.f : -1.f;
    C white = rgb(1, 1, 1);
    p.disc(0, 0, 0.48f, rgb(0.f, 0.f, 0.f, 0.35f));
    p.poly({{s * 0.34f, 0.f}, {s * 0.0f, 0.3f}, {s * 0.0f, -0.3f}}, white);
    p.rect(s * -0.3f, -0.1f, s * 0.02f, 0.1f, white);
}

void check(Pen& p, float x, float y, float r, C col) {
    p.line({x - r, y}, {x - r * 0.3f, y - r * 0.7f}, r * 0.35f, col);
    // The long stroke starts a little before the short one ends, which closes the corner between
    // two square-cut lines.
    p.line({x - r * 0.42f, y - r * 0.6f}, {x + r, y + r * 0.8f}, r * 0.35f, col);
}

// ---- mode headers: a banner with the mode's pictogram at each end ------------------------------

void targetRings(Pen& p, float x, float y, float r) {
    const C colours[] = {rgb(0.95f, 0.95f, 0.95f), rgb(0.1f, 0.1f, 0.1f), rgb(0.15f, 0.45f, 0.9f),
                         rgb(0.9f, 0.15f, 0.1f), rgb(1.f, 0.84f, 0.1f)};
    // Outermost first, each disc 0.19 of r smaller and covering the middle of the last: the radii
    // are 1, 0.81, 0.62, 0.43 and 0.24 times r.
    for (int i = 0; i < 5; ++i) p.disc(x, y, r * (1.f - 0.19f * static_cast<float>(i)), colours[i]);
}

void trophy(Pen& p, float x, float y, float r) {
    C gold = rgb(1.f, 0.8f, 0.2f), deep = rgb(0.8f, 0.55f, 0.08f);
    // Only the outer half of each ring is drawn, as a handle. The cup comes afterwards and covers
    // the inner ends.
    p.ring(x - r * 0.55f, y + r * 0.35f, r * 0.2f, r * 0.3f, deep, kPi * 0.5f, kPi * 1.5f);
    p.ring(x + r * 0.55f, y + r * 0.35f, r * 0.2f, r * 0.3f, deep, -kPi * 0.5f, kPi * 0.5f);
    p.poly({{x - r * 0.6f, y + r * 0.7f},
            {x + r * 0.6f, y + r * 0.7f},
            {x + r * 0.35f, y - r * 0.1f},
            {x - r * 0.35f, y - r * 0.1f}},
           gold);
    p.rect(x - r * 0.1f, y - r * 0.5f, x + r * 0.1f, y - r * 0.1f, deep);
    p.rect(x - r * 0.45f, y - r * 0.75f, x + r * 0.45f, y - r * 0.5f, gold);
}

void cannonShape(Pen& p, float x, float y, float k, C barrel, C band, C wood, C wheel);

void header(Pen& p, C banner, const std::function<void(Pen&, float x)>& picture) {
    // With the aspect of 4 in the table w is 2, so the two pictures stand at x = -1.45 and 1.45.
    // Both calls draw the same picture, which is not mirrored on the right.
    float w = p.halfWidth();
    p.roundRect(-w, -0.5f, w, 0.5f, 0.18f, shade(banner, 0.6f));
    p.roundRect(-w + 0.04f, -0.44f, w - 0.04f, 0.46f, 0.15f, banner);
    p.rect(-w + 0.2f, 0.18f, w - 0.2f, 0.3f, shade(banner, 1.3f));  // the sheen
    picture(p, -w + 0.55f);
    picture(p, w - 0.55f);
}

// ---- guns: side views, muzzle to the right ------------------------------------------------------

const C kSteel = rgb(0.32f, 0.34f, 0.37f), kDark = rgb(0.13f, 0.14f, 0.15f), kWood = rgb(0.55f, 0.33f, 0.16f);

// Laid out for an aspect of 2.6, where x runs from -1.3 to 1.3. The cylinder goes over the barrel
// and the flutes over the cylinder, so that order has to stay.
void revolver(Pen& p) {
    C blued = rgb(0.42f, 0.45f, 0.5f);
    p.rect(0.f, 0.1f, 1.05f, 0.22f, blued);                                                 // barrel
    p.rect(0.f, 0.02f, 0.65f, 0.1f, kSteel);                                                // under-lug
    p.rect(0.98f, 0.22f, 1.03f, 0.28f, kDark);                                              // front sight
    p.roundRect(-0.3f, -0.04f, 0.05f, 0.28f, 0.05f, kSteel);                                // cylinder
    for (float fx : {-0.22f, -0.12f, -0.02f}) p.rect(fx, 0.0f, fx + 0.04f, 0.24f, kDark);   // flutes
    p.poly({{-0.62f, 0.28f}, {-0.3f, 0.28f}, {-0.3f, -0.04f}, {-0.62f, 0.02f}}, blued);     // frame
    p.poly({{-0.62f, 0.28f}, {-0.7f, 0.36f}, {-0.76f, 0.32f}, {-0.66f, 0.2f}}, kDark);      // hammer
    // From pi to 2 pi is the lower half of the ring, so the guard hangs below the frame.
    p.ring(-0.38f, -0.06f, 0.1f, 0.14f, kDark, kPi, 2.f * kPi);                             // trigger guard
    p.line({-0.38f, -0.02f}, {-0.42f, -0.14f}, 0.04f, kDark);                               // trigger
    p.poly({{-0.62f, 0.04f}, {-0.45f, -0.02f}, {-0.62f, -0.48f}, {-0.9f, -0.42f}}, kWood);  // grip
    p.disc(-0.66f, -0.2f, 0.035f, rgb(0.85f, 0.75f, 0.4f));
}

void cq16(Pen& p) {
    C body = rgb(0.2f, 0.21f, 0.23f);
    p.poly({{-0.45f, 0.16f}, {-0.45f, -0.06f}, {-1.22f, -0.18f}, {-1.28f, 0.14f}}, body);  // stock
    p.rect(-1.3f, -0.2f, -1.22f, 0.16f, kDark);                                            // butt plate
    p.rect(-0.45f, 0.f, 0.45f, 0.2f, kSteel);                                              // upper receiver
    p.rect(-0.35f, -0.1f, 0.25f, 0.02f, body);                                             // lower receiver
    p.rect(-0.25f, 0.28f, 0.22f, 0.33f, kDark);                                            // carry handle
    p.rect(-0.25f, 0.2f, -0.18f, 0.3f, kDark);
    p.rect(0.15f, 0.2f, 0.22f, 0.3f, kDark);
    p.roundRect(0.45f, -0.02f, 0.95f, 0.18f, 0.04f, body);  // handguard
    for (int i = 0; i < 5; ++i) {
        // The ribs start at 0.5, 0.59 and so on to 0.86; the last ends at 0.9, still inside the
        // handguard, which ends at 0.95.
        float rx = 0.5f + 0.09f * static_cast<float>(i);
        p.rect(rx, 0.02f, rx + 0.04f, 0.14f, kDark);
    }
    p.rect(0.95f, 0.06f, 1.3f, 0.12f, kDark);                                            // barrel
    p.rect(1.2f, 0.03f, 1.3f, 0.15f, kDark);                                             // flash hider
    p.poly({{0.84f, 0.18f}, {0.9f, 0.18f}, {0.9f, 0.34f}, {0.86f, 0.34f}}, kDark);       // front sight
    p.poly({{0.02f, -0.1f}, {0.2f, -0.1f}, {0.3f, -0.47f}, {0.12f, -0.49f}}, kDark);     // curved magazine
    p.poly({{-0.3f, -0.1f}, {-0.14f, -0.1f}, {-0.22f, -0.42f}, {-0.38f, -0.4f}}, body);  // pistol grip
    p.ring(-0.06f, -0.12f, 0.07f, 0.1f, kDark, kPi, 2.f * kPi);
}

void carbine(Pen& p) {
    C wood = kWood, grain = shade(kWood, 0.8f);
    p.poly({{-0.3f, 0.1f}, {-0.5f, 0.02f}, {-1.25f, -0.22f}, {-1.28f, 0.08f}, {-0.5f, 0.12f}}, wood);  // butt stock
    // Shares two corners with the stock and reaches below the fore-end, joining both in a darker
    // shade.
    p.poly({{-0.5f, 0.02f}, {-0.3f, 0.1f}, {-0.25f, -0.08f}, {-0.45f, -0.16f}}, grain);                // wrist
    p.rect(-0.3f, -0.02f, 0.75f, 0.1f, wood);                                                          // fore-end
    p.rect(-0.32f, 0.1f, 0.25f, 0.2f, kSteel);                                                         // receiver
    p.rect(0.25f, 0.1f, 1.3f, 0.16f, kDark);                                                           // barrel
    p.rect(0.55f, 0.02f, 0.62f, 0.1f, kSteel);                                                         // barrel band
    p.rect(1.22f, 0.16f, 1.26f, 0.24f, kDark);                                                         // front sight
    p.rect(-0.22f, 0.2f, -0.12f, 0.26f, kDark);                                                        // rear sight
    p.rect(0.f, -0.26f, 0.16f, -0.02f, kDark);                                                         // box magazine
    p.ring(-0.16f, -0.04f, 0.08f, 0.11f, kDark, kPi, 2.f * kPi);
    p.rect(-1.3f, -0.24f, -1.25f, 0.1f, kDark);
}

void sniper(Pen& p) {
    C body = rgb(0.3f, 0.34f, 0.24f), scopeC = rgb(0.1f, 0.1f, 0.11f);
    p.poly({{-0.3f, 0.14f}, {-0.3f, -0.04f}, {-1.2f, -0.2f}, {-1.28f, 0.1f}}, body);  // stock
    // A translucent dark patch over the stock, not a real opening: the background does not show
    // through it.
    p.poly({{-0.75f, -0.02f}, {-0.5f, 0.02f}, {-0.55f, -0.1f}, {-0.75f, -0.14f}},
           rgb(0.f, 0.f, 0.f, 0.4f));                                                      // thumb hole
    p.poly({{-0.3f, -0.04f}, {-0.12f, -0.04f}, {-0.2f, -0.38f}, {-0.36f, -0.36f}}, body);  // grip
    p.rect(-0.3f, -0.04f, 0.3f, 0.14f, kSteel);                                            // action
    p.rect(0.3f, -0.02f, 0.7f, 0.12f, body);                                               // fore-end
    p.rect(0.3f, 0.04f, 1.3f, 0.09f, kDark);                                               // long barrel
    p.rect(1.18f, 0.02f, 1.3f, 0.11f, kDark);                                              // muzzle brake
    p.line({-0.05f, 0.1f}, {-0.1f, 0.24f}, 0.04f, kDark);                                  // bolt
    p.disc(-0.1f, 0.25f, 0.04f, kDark);
    p.rect(-0.22f, 0.14f, -0.16f, 0.24f, kDark);  // scope mounts
    p.rect(0.12f, 0.14f, 0.18f, 0.24f, kDark);
    p.roundRect(-0.4f, 0.22f, 0.42f, 0.32f, 0.04f, scopeC);                         // scope tube
    p.poly({{0.42f, 0.2f}, {0.6f, 0.18f}, {0.6f, 0.36f}, {0.42f, 0.34f}}, scopeC);  // objective bell
    p.rect(-0.48f, 0.2f, -0.4f, 0.34f, scopeC);                                     // eyepiece
    p.rect(-0.02f, 0.32f, 0.06f, 0.38f, scopeC);                                    // turret
    // Both legs start under the fore-end, close together, and spread to y = -0.45, which keeps
    // them inside the box.
    p.line({0.62f, -0.02f}, {0.78f, -0.45f}, 0.035f, kDark);                        // bipod
    p.line({0.66f, -0.02f}, {0.55f, -0.45f}, 0.035f, kDark);
}

// ---- cannons ----------------------------------------------------------------------------------

// Barrel raised towards the upper right on a wheeled carriage; k is its scale.
void cannonShape(Pen& p, float x, float y, float k, C barrel, C band, C wood, C wheel) {
    // Scales by k and then moves to (x, y), so the whole cannon can be placed and sized by its
    // callers.
    auto P = [&](float px, float py) { return V(x + px * k, y + py * k); };
    p.poly({P(-0.55f, -0.3f), P(0.35f, -0.3f), P(0.2f, -0.05f), P(-0.5f, 0.05f)}, wood);  // carriage
    // The barrel, tapering to the muzzle, tilted up by about 15 degrees.
    float ca = std::cos(0.26f), sa = std::sin(0.26f);
    // Turns a point given along the barrel and then shifts it to where the barrel rests on the
    // carriage. The muzzle end B(0.65, 0) comes to about (0.53, 0.22) before k, x and y are
    // applied.
    auto B = [&](float bx, float by) { return P(-0.1f + bx * ca - by * sa, 0.05f + bx * sa + by * ca); };
    // Half as thick as 0.16 at the breech and 0.1 at the muzzle; the bands below keep 0.16 along
    // the whole length and so stand out further towards the muzzle.
    p.poly({B(-0.45f, -0.16f), B(0.65f, -0.1f), B(0.65f, 0.1f), B(-0.45f, 0.16f)}, barrel);
    p.poly({B(-0.45f, 0.06f), B(0.65f, 0.04f), B(0.65f, 0.08f), B(-0.45f, 0.12f)}, shade(barrel, 1.35f));  // sheen
    for (float bx : {-0.3f, 0.1f, 0.55f})
        p.poly({B(bx, -0.16f), B(bx + 0.07f, -0.16f), B(bx + 0.07f, 0.16f), B(bx, 0.16f)}, band);
    p.poly({B(0.65f, -0.13f), B(0.73f, -0.13f), B(0.73f, 0.13f), B(0.65f, 0.13f)}, band);  // muzzle ring
    // B has already applied the place and scale, so only the radius below still needs k.
    V knob = B(-0.52f, 0.f);
    p.disc(knob.x, knob.y, 0.07f * k, band);  // cascabel
    // Wheel: rim, spokes, hub.
    V w = P(-0.05f, -0.28f);
    // Wheel sizes are fractions of r, which carries the scale k itself.
    float r = 0.27f * k;
    p.disc(w.x, w.y, r, shade(wheel, 0.6f));
    p.ring(w.x, w.y, r * 0.78f, r, wheel);
    for (int i = 0; i < 6; ++i) {
        float a = kPi * static_cast<float>(i) / 3.f;
        // The spokes reach 0.8 of r, just past the rim's inner edge at 0.78, so no gap shows
        // between them.
        p.line(w, w + V(std::cos(a), std::sin(a)) * (r * 0.8f), r * 0.12f, wheel);
    }
    p.disc(w.x, w.y, r * 0.22f, band);
}

void cannon(Pen& p, int finish) {
    const CannonFinish& f = cannonFinish(finish);
    // Raised by 0.1 so the wheel fits: its lowest point is -0.28 - 0.27 = -0.55 in the shape and
    // -0.45 in the box. The wheel takes a darker shade of the finish's wood.
    cannonShape(p, 0.f, 0.1f, 1.f, f.barrel, f.trim, f.wood, shade(f.wood, 0.75f));
}

// ---- shop buttons and the loading bar -------------------------------------------------------------

void buttonLook(Pen& p, C face, const std::string& word, bool checked) {
    float w = p.halfWidth();
    // The darker shape is the full button; the face above it stops at -0.42 and leaves a lower
    // edge of 0.08.
    p.roundRect(-w, -0.5f, w, 0.5f, 0.2f, shade(face, 0.6f));
    p.roundRect(-w, -0.42f, w, 0.5f, 0.2f, face);
    p.roundRect(-w + 0.08f, 0.06f, w - 0.08f, 0.42f, 0.14f, shade(face, 1.18f));
    // A check mark before the word, when the button is wide enough for both.
    bool marked = checked && w > 0.9f;
    // marked needs w above 0.9, a button more than 1.8 times as wide as high. On a narrower one
    // the word stays in the middle without a mark.
    if (marked) check(p, -w + 0.35f, 0.02f, 0.18f, rgb(1, 1, 1));
    float textX = marked ? 0.25f : 0.f;
    // The box narrows by twice the shift, so its right edge stays put. With w = 2 a marked word
    // spans -1.35 to 1.85 and the mark ends at -1.47, clear of it.
    if (!word.empty()) p.text(word, textX, 0.02f, 2.f * w - 0.3f - 2.f * textX, 0.5f, rgb(1, 1, 1));
}

// A cannon not owned: a buy face with a padlock on its left; the scene writes the price right of it.
void lockedButton(Pen& p) {
    float w = p.halfWidth();
    buttonLook(p, rgb(0.2f, 0.68f, 0.28f), "", false);
    // The padlock sits halfway to the left edge, though no further out than 1.1, and shrinks on
    // very narrow buttons: w = 0.5 gives x = -0.25 and a height of 0.5.
    Pen icon = p.sub(-std::min(1.1f, w * 0.5f), 0.02f, std::min(0.55f, w));
    lock(icon, rgb(1.f, 0.85f, 0.3f));
}

void loadingBar(Pen& p, bool frame) {
    float w = p.halfWidth();
    // The frame is a dark capsule over the full height; the bar below is 0.84 high, so the frame
    // shows above and below it when both get the same rectangle.
    if (frame) {
        p.roundRect(-w, -0.5f, w, 0.5f, 0.5f, rgb(0.08f, 0.08f, 0.12f, 0.9f));
        return;
    }
    p.roundRect(-w, -0.42f, w, 0.42f, 0.42f, rgb(0.9f, 0.9f, 0.9f));
    p.roundRect(-w + 0.1f, 0.02f, w - 0.1f, 0.3f, 0.14f, rgb(1.f, 1.f, 1.f, 0.6f));
}

// ---- menu screens -----------------------------------------------------------------------------

void background(Pen& p) {
    float w = p.halfWidth();
    // Sky in bands, lighter towards the horizon, then a grass floor with a far range of targets.
    for (int i = 0; i < 8; ++i) {
        // Each band is 0.076 high but only 0.075 above the last, and the small overlap hides
        // seams. k goes from 0 at the horizon to 1 at the top, where the last band ends at 0.501.
        float y0 = -0.1f + 0.075f * static_cast<float>(i), k = static_cast<float>(i) / 7.f;
        p.rect(-w, y0, w, y0 + 0.076f, rgb(0.45f - 0.2f * k, 0.62f - 0.2f * k, 0.85f - 0.15f * k));
    }
    p.rect(-w, -0.5f, w, -0.1f, rgb(0.28f, 0.45f, 0.22f));
    // A darker strip over the top of the grass marks the horizon.
    p.rect(-w, -0.14f, w, -0.1f, rgb(0.22f, 0.36f, 0.18f));
    // One target in the middle of each of seven equal slots. The slots are 2w / 7 wide, and the
    // cap of w / 8 on the radius keeps neighbours from touching on a narrow screen.
    for (int i = 0; i < 7; ++i)
        targetRings(p, -w + 2.f * w * (static_cast<float>(i) + 0.5f) / 7.f, -0.05f, std::min(0.05f, w / 8.f));
}

void panelNotice(Pen& p) {
    float w = p.halfWidth();
    // The gold plate is the border: the dark one drawn over it is 0.02 smaller on each side.
    p.roundRect(-w, -0.5f, w, 0.5f, 0.08f, rgb(0.95f, 0.72f, 0.2f, 0.95f));
    p.roundRect(-w + 0.02f, -0.48f, w - 0.02f, 0.48f, 0.07f, rgb(0.08f, 0.1f, 0.2f, 0.96f));
}

// A button face with a picture at its left (its label sits in the middle).
void iconButton(Pen& p, C face, const std::function<void(Pen&)>& icon) {
    buttonLook(p, face, "", false);
    float w = p.halfWidth();
    // The test is a width below 1.6 heights.
    if (w < 0.8f) {  // a square button: the picture is the whole face
        // On a very narrow button the width decides: w = 0.3 gives a picture of 0.51 in a face 0.6
        // wide.
        Pen q = p.sub(0.f, 0.03f, std::min(0.7f, 1.7f * w));
        icon(q);
        return;
    }
    // The picture keeps its place near the left edge however wide the button is: with w = 2 it
    // spans -1.89 to -1.27.
    Pen q = p.sub(-w + 0.42f, 0.03f, 0.62f);
    icon(q);
}

void playIcon(Pen& p) { p.poly({{-0.25f, 0.35f}, {0.38f, 0.f}, {-0.25f, -0.35f}}, rgb(1, 1, 1)); }

void gearIcon(Pen& p) {
    C white = rgb(1, 1, 1);
    for (int i = 0; i < 8; ++i) {
        float a = kPi * static_cast<float>(i) / 4.f;
        V d(std::cos(a), std::sin(a));
        // Eight teeth, 45 degrees apart. Their inner ends lie under the ring drawn next, which
        // leaves the hole in the middle open.
        p.line(d * 0.2f, d * 0.44f, 0.14f, white);
    }
    p.ring(0, 0, 0.12f, 0.34f, white);
}

void gridIcon(Pen& p) {
    for (int i = 0; i < 4; ++i) {
        // The low bit of i picks the column and the high bit the row: i = 1 is the lower right
        // square, i = 2 the upper left.
        float x = i % 2 ? 0.2f : -0.2f, y = i / 2 ? 0.2f : -0.2f;
        p.roundRect(x - 0.16f, y - 0.16f, x + 0.16f, y + 0.16f, 0.05f, rgb(1, 1, 1));
    }
}

void backIcon(Pen& p) {
    C white = rgb(1, 1, 1);
    p.poly({{-0.36f, 0.f}, {-0.02f, 0.3f}, {-0.02f, -0.3f}}, white);
    p.rect(-0.06f, -0.1f, 0.34f, 0.1f, white);
}

void modeCard(Pen& p, C face, const std::function<void(Pen&)>& picture) {
    float w = p.halfWidth();
    p.roundRect(-w, -0.5f, w, 0.5f, 0.1f, shade(face, 0.55f));
    p.roundRect(-w + 0.03f, -0.47f, w - 0.03f, 0.47f, 0.08f, face);
    p.roundRect(-w + 0.06f, 0.1f, w - 0.06f, 0.44f, 0.06f, shade(face, 1.25f));
    // The picture spans 0.09 to 0.45 in height, over the lighter panel, and the lower part of the
    // card stays free.
    Pen q = p.sub(0.f, 0.27f, 0.36f);
    picture(q);
}

void card(Pen& p, bool locked) {
    float w = p.halfWidth();
    // The gold rim of the selected cannon is the scene's own frame, drawn behind one card.
    C frame = locked ? rgb(0.3f, 0.3f, 0.34f) : rgb(0.5f, 0.6f, 0.76f);
    p.roundRect(-w, -0.5f, w, 0.5f, 0.1f, frame);
    p.roundRect(-w + 0.04f, -0.46f, w - 0.04f, 0.46f, 0.08f, locked ? rgb(0.16f, 0.16f, 0.2f) : rgb(0.2f, 0.3f, 0.5f));
    if (locked) {
        // Placed from the right edge, so the lock stays in the upper corner at any card width.
        Pen q = p.sub(w - 0.2f, 0.3f, 0.3f);
        lock(q);
    }
}

void plainBar(Pen& p, float radius) {
    float w = p.halfWidth();
    // White, so that the tint multiplied into it becomes the bar's colour.
    p.roundRect(-w, -0.5f, w, 0.5f, radius, rgb(1, 1, 1));
}

using Drawing = std::function<void(Pen&)>;
// One row of the table: the proportions the Pen is made with and the function that draws on it.
// Rows that give only two values keep tinted false.
struct Entry {
    float aspect;  // <= 0: stretch with the rectangle
    Drawing draw;
    // Plain shapes take the image colour; pictures keep their own palette and take only its alpha.
    bool tinted = false;
};

const std::map<std::string, Entry>& drawings() {
    // Built once, on the first call, and shared by later ones, so the drawing functions must not
    // keep anything between calls.
    static const std::map<std::string, Entry> table = [] {
        std::map<std::string, Entry> t = {
            {"coin", {1.f, coin}},
            {"gem", {1.f, gem}},
            {"lock", {1.f, [](Pen& p) { lock(p); }}},
            {"star", {1.f, [](Pen& p) { p.star(0, 0, 0.5f, rgb(1.f, 0.82f, 0.1f)); }}},
            {"pause", {1.f, pause}},
            {"sound", {1.f, [](Pen& p) { sound(p, true); }}},
            {"sound_on", {1.f, [](Pen& p) { sound(p, true); }}},
            {"sound_off", {1.f, [](Pen& p) { sound(p, false); }}},
            {"arrow_left", {1.f, [](Pen& p) { arrow(p, false); }}},
            {"arrow_right", {1.f, [](Pen& p) { arrow(p, true); }}},
            {"header_cannon",
             {4.f,
              [](Pen& p) {
                  header(p, rgb(0.7f, 0.25f, 0.15f), [](Pen& q, float x) {
                      cannonShape(q, x, 0.02f, 0.55f, rgb(0.2f, 0.2f, 0.22f), rgb(0.9f, 0.72f, 0.35f),
                                  rgb(0.5f, 0.32f, 0.16f), rgb(0.35f, 0.22f, 0.1f));
                  });
              }}},
            {"header_range",
             {4.f,
              [](Pen& p) {
                  header(p, rgb(0.15f, 0.4f, 0.75f), [](Pen& q, float x) { targetRings(q, x, 0, 0.34f); });
              }}},
            {"header_tournament",
             {4.f, [](Pen& p) { header(p, rgb(0.2f, 0.55f, 0.25f), [](Pen& q, float x) { trophy(q, x, 0, 0.4f); }); }}},
            {"gun_revolver", {2.6f, revolver}},
            {"gun_cq16", {2.6f, cq16}},
            {"gun_carbine", {2.6f, carbine}},
            {"gun_sniper", {2.6f, sniper}},
            {"btn_buy", {-1.f, [](Pen& p) { buttonLook(p, rgb(0.2f, 0.68f, 0.28f), "BUY", false); }}},
            {"btn_equip", {-1.f, [](Pen& p) { buttonLook(p, rgb(0.18f, 0.48f, 0.9f), "EQUIP", false); }}},
            {"btn_equipped", {-1.f, [](Pen& p) { buttonLook(p, rgb(0.45f, 0.55f, 0.45f), "EQUIPPED", true); }}},
            {"btn_selected", {-1.f, [](Pen& p) { buttonLook(p, rgb(0.95f, 0.66f, 0.12f), "SELECTED", true); }}},
            {"btn_not_selected", {-1.f, [](Pen& p) { buttonLook(p, rgb(0.3f, 0.38f, 0.5f), "SELECT", false); }}},
            {"btn_locked", {-1.f, lockedButton}},
            {"btn_select", {-1.f, [](Pen& p) { buttonLook(p, rgb(0.3f, 0.38f, 0.5f), "SELECT", false); }}},
            {"loading_bar", {-1.f, [](Pen& p) { loadingBar(p, false); }, true}},
            {"loading_frame", {-1.f, [](Pen& p) { loadingBar(p, true); }}},
            {"stat_bar", {-1.f, [](Pen& p) { plainBar(p, 0.5f); }, true}},
            {"menu_background", {-1.f, background}},
            {"panel_notice", {-1.f, panelNotice}},
            {"btn_play", {-1.f, [](Pen& p) { iconButton(p, rgb(0.2f, 0.7f, 0.3f), playIcon); }}},
            {"btn_gun_shop",
             {-1.f,
              [](Pen& p) {
                  iconButton(p, rgb(0.9f, 0.5f, 0.15f), [](Pen& q) {
                      // The icon's pen is square, so the gun gets a box of its own proportions
                      // inside it: 0.36 high and 0.36 * 2.6 = 0.94 wide, which just fits.
                      Pen g = q.sub(0.f, 0.f, 0.36f, 2.6f);
                      revolver(g);
                  });
              }}},
            {"btn_cannon_shop",
             {-1.f,
              [](Pen& p) {
                  iconButton(p, rgb(0.7f, 0.25f, 0.18f), [](Pen& q) {
                      cannonShape(q, 0.f, 0.08f, 0.6f, rgb(0.2f, 0.2f, 0.22f), rgb(0.9f, 0.72f, 0.35f),
                                  rgb(0.5f, 0.32f, 0.16f), rgb(0.35f, 0.22f, 0.1f));
                  });
              }}},
            {"btn_free_coins", {-1.f, [](Pen& p) { iconButton(p, rgb(0.85f, 0.6f, 0.1f), coin); }}},
            {"btn_free_gems", {-1.f, [](Pen& p) { iconButton(p, rgb(0.45f, 0.3f, 0.8f), gem); }}},
            {"btn_settings", {-1.f, [](Pen& p) { iconButton(p, rgb(0.35f, 0.4f, 0.5f), gearIcon); }}},
            {"btn_rate_us",
             {-1.f,
              [](Pen& p) {
                  iconButton(p, rgb(0.2f, 0.5f, 0.85f), [](Pen& q) { q.star(0, 0, 0.45f, rgb(1.f, 0.85f, 0.2f)); });
              }}},
            {"btn_more_games", {-1.f, [](Pen& p) { iconButton(p, rgb(0.2f, 0.6f, 0.65f), gridIcon); }}},
            {"btn_back", {-1.f, [](Pen& p) { iconButton(p, rgb(0.35f, 0.4f, 0.5f), backIcon); }}},
            {"btn_ok", {-1.f, [](Pen& p) { buttonLook(p, rgb(0.2f, 0.68f, 0.28f), "", false); }}},
            {"btn_cancel", {-1.f, [](Pen& p) { buttonLook(p, rgb(0.8f, 0.22f, 0.2f), "", false); }}},
            {"btn_gun_normal", {-1.f, [](Pen& p) { buttonLook(p, rgb(0.3f, 0.38f, 0.5f), "", false); }}},
            {"btn_gun_selected", {-1.f, [](Pen& p) { buttonLook(p, rgb(0.95f, 0.66f, 0.12f), "", false); }}},
            {"level_button", {-1.f, [](Pen& p) { buttonLook(p, rgb(0.2f, 0.5f, 0.9f), "", false); }}},
            {"mode_cannon",
             {-1.f,
              [](Pen& p) {
                  modeCard(p, rgb(0.7f, 0.25f, 0.15f), [](Pen& q) {
                      cannonShape(q, 0.f, 0.1f, 1.f, rgb(0.2f, 0.2f, 0.22f), rgb(0.9f, 0.72f, 0.35f),
                                  rgb(0.5f, 0.32f, 0.16f), rgb(0.35f, 0.22f, 0.1f));
                  });
              }}},
            {"mode_range",
             {-1.f, [](Pen& p) { modeCard(p, rgb(0.15f, 0.4f, 0.75f), [](Pen& q) { targetRings(q, 0, 0, 0.48f); }); }}},
            {"mode_tournament",
             {-1.f, [](Pen& p) { modeCard(p, rgb(0.2f, 0.55f, 0.25f), [](Pen& q) { trophy(q, 0, 0, 0.55f); }); }}},
            {"cannon_card_locked", {-1.f, [](Pen& p) { card(p, true); }}},
            {"cannon_card_unlocked", {-1.f, [](Pen& p) { card(p, false); }}},
        };
        // One entry for each finish, under the names that ShopPictures::pictureFor accepts. i is
        // captured by value because the functions outlive the loop. The 1.6 here and the 2.6 of
        // the guns are repeated in shop_pictures.cpp and have to change together.
        for (int i = 0; i < kCannonFinishes; ++i)
            t["cannon_" + std::to_string(i)] = {1.6f, [i](Pen& p) { cannon(p, i); }};
        return t;
    }();
    return table;
}

}  // namespace

// Neither name is in the table, so drawSprite returns false for both.
bool isPlainSprite(const std::string& name) { return name == "top_bar" || name == "pin"; }

// Appends the drawing of a named sprite to out. For an unknown name it returns false and leaves
// out untouched, so the caller can draw something else.
bool drawSprite(const std::string& name, glm::vec2 centre, glm::vec2 size, glm::vec4 tint, std::vector<UiDraw>& out) {
    const auto& table = drawings();
    auto it = table.find(name);
    if (it == table.end()) return false;
    // A tint of half-transparent red makes a tinted bar red, but a coin only half transparent.
    glm::vec4 t = it->second.tinted ? tint : glm::vec4(1.f, 1.f, 1.f, tint.a);
    Pen pen(centre, size, it->second.aspect, t, out);
    it->second.draw(pen);
    return true;
}

void drawLockBadge(glm::vec2 centre, glm::vec2 size, glm::vec4 tint, std::vector<UiDraw>& out) {
    // 42 percent of the shorter side, held between 18 and 64: a side of 100 gives 42, a side of 30
    // gives 18 and a side of 200 gives 64.
    float s = std::clamp(std::min(size.x, size.y) * 0.42f, 18.f, 64.f);
    // Set in from the upper right corner by 0.45 of the badge. As its radius is 0.5, it sticks out
    // by 0.05: with s = 42 that is 2.1 past each edge.
    glm::vec2 at = centre + size * 0.5f - glm::vec2(s * 0.45f);
    Pen disc(at, {s, s}, 1.f, tint, out);
    disc.disc(0, 0, 0.5f, rgb(0.f, 0.f, 0.f, 0.55f));
    // The lock gets 0.8 of the disc's width and is drawn second, so the dark disc sets it off from
    // the picture behind. Unlike in drawSprite, the tint's colour reaches the shapes here.
    Pen icon(at, glm::vec2(s * 0.8f), 1.f, tint, out);
    lock(icon);
}

}  // namespace rs::client
