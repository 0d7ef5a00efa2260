// Build-time tool: draws the game's icon (a target under a gun sight) as PNG at each size the
// desktop asks for and as SVG, from one list of shapes.
//   ringshot_icons OUT_DIR   writes OUT_DIR/<n>x<n>/apps/ringshot.png and OUT_DIR/scalable/apps/ringshot.svg
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "client/png_writer.h"

namespace {

// There is no alpha here: shapes are opaque, and the transparency of an edge pixel comes from
// sample coverage in render().
struct Colour {
    uint8_t r, g, b;
};

// In units of the icon's side (0..1), drawn in order, the last on top.
struct Shape {
    // iconShapes() fills this struct by position, so the order of the fields is part of its use;
    // circles pass 0 for w and h.
    enum class Kind { RoundRect, Circle } kind;
    float x, y;  // RoundRect: top left corner; Circle: centre
    float w, h;  // RoundRect only
    float r;     // corner radius or circle radius
    Colour colour;
};

constexpr Colour kNight{0x1d, 0x3b, 0x53}, kWhite{0xf4, 0xf1, 0xea}, kRed{0xd6, 0x3a, 0x2f}, kGold{0xf2, 0xc1, 0x4e};

// Order matters in this list: both the PNG and the SVG output paint later entries over earlier
// ones.
std::vector<Shape> iconShapes() {
    std::vector<Shape> s;
    s.push_back({Shape::Kind::RoundRect, 0.04f, 0.04f, 0.92f, 0.92f, 0.18f, kNight});
    // The radii must fall, since each disc covers the middle of the one before and leaves a ring
    // of it visible. Even entries are white, odd ones red, so the 0.10 disc in the middle is
    // white.
    const float rings[] = {0.38f, 0.31f, 0.24f, 0.17f, 0.10f};
    for (size_t i = 0; i < std::size(rings); ++i)
        s.push_back({Shape::Kind::Circle, 0.5f, 0.5f, 0, 0, rings[i], i % 2 == 0 ? kWhite : kRed});
    // The sight's four arms, leaving the bull's-eye clear.
    const float arm = 0.20f, thick = 0.035f;
    // This arm runs from y 0.08 to 0.28, which is 0.22 from the centre and so well outside the
    // 0.10 disc. A corner radius of half the thickness makes its ends round.
    s.push_back({Shape::Kind::RoundRect, 0.5f - thick / 2, 0.08f, thick, arm, thick / 2, kGold});
    s.push_back({Shape::Kind::RoundRect, 0.5f - thick / 2, 0.92f - arm, thick, arm, thick / 2, kGold});
    s.push_back({Shape::Kind::RoundRect, 0.08f, 0.5f - thick / 2, arm, thick, thick / 2, kGold});
    s.push_back({Shape::Kind::RoundRect, 0.92f - arm, 0.5f - thick / 2, arm, thick, thick / 2, kGold});
    s.push_back({Shape::Kind::Circle, 0.5f, 0.5f, 0, 0, 0.035f, kGold});
    return s;
}

// For the background plate the inner edge is at 0.04 + 0.18 = 0.22. The point (0.05, 0.05) has dx
// = dy = 0.17, and 0.0578 exceeds 0.0324, so the corner is cut; (0.05, 0.5) has dy = 0 and is
// inside.
bool inside(const Shape& s, float px, float py) {
    if (s.kind == Shape::Kind::Circle) return std::hypot(px - s.x, py - s.y) <= s.r;
    // Distance to the rectangle shrunk by the corner radius.
    float dx = std::max({s.x + s.r - px, 0.f, px - (s.x + s.w - s.r)});
    float dy = std::max({s.y + s.r - py, 0.f, py - (s.y + s.h - s.r)});
    return dx * dx + dy * dy <= s.r * s.r;
}

// 4x4 samples a pixel; the colour of the topmost shape under each.
std::vector<uint8_t> render(const std::vector<Shape>& shapes, int size) {
    constexpr int kSamples = 4;
    // Widened to size_t before multiplying, so the product is not computed in int. The buffer is
    // row by row from the top, four bytes a pixel.
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float sum[3] = {0, 0, 0}, covered = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit at the centres of a 4 by 4 grid, at 0.125, 0.375, 0.625 and
                    // 0.875 of the pixel, then scaled to the 0..1 units of the shapes.
                    float px =
                        (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples) / static_cast<float>(size);
                    float py =
                        (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples) / static_cast<float>(size);
                    // Searching from the back finds the shape drawn last, which is the visible
                    // one.
                    auto top =
                        std::find_if(shapes.rbegin(), shapes.rend(), [&](const Shape& s) { return inside(s, px, py); });
                    if (top == shapes.rend()) continue;
                    sum[0] += top->colour.r;
                    sum[1] += top->colour.g;
                    sum[2] += top->colour.b;
                    covered += 1;
                }
            }
            uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4];
            // The sum is divided by the covered samples, not by all 16, so an edge keeps its full
            // colour and only alpha falls. With 8 white samples red is 1952 / 8 = 244 and alpha is
            // 127.5, rounded to 128. The test on covered avoids 0 / 0.
            for (int c = 0; c < 3; ++c) p[c] = covered > 0 ? static_cast<uint8_t>(std::lround(sum[c] / covered)) : 0;
            p[3] = static_cast<uint8_t>(std::lround(255.f * covered / (kSamples * kSamples)));
        }
    }
    return rgba;
}

std::string svg(const std::vector<Shape>& shapes) {
    // Scales the 0..1 units to the 256 unit viewBox: 0.04 becomes 10.24.
    auto num = [](float v) {
        char t[32];
        std::snprintf(t, sizeof t, "%g", static_cast<double>(v * 256.f));
        return std::string(t);
    };
    auto hex = [](Colour c) {
        // Seven characters and the terminator fill the buffer exactly; kNight gives "#1d3b53".
        char t[8];
        std::snprintf(t, sizeof t, "#%02x%02x%02x", c.r, c.g, c.b);
        return std::string(t);
    };
    std::string out =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n";
    // SVG paints in document order, so the list's own order gives the same stacking as in
    // render(). With rx alone given, ry takes the same value.
    for (const Shape& s : shapes) {
        if (s.kind == Shape::Kind::Circle)
            out += "  <circle cx=\"" + num(s.x) + "\" cy=\"" + num(s.y) + "\" r=\"" + num(s.r) + "\" fill=\"" +
                   hex(s.colour) + "\"/>\n";
        else
            out += "  <rect x=\"" + num(s.x) + "\" y=\"" + num(s.y) + "\" width=\"" + num(s.w) + "\" height=\"" +
                   num(s.h) + "\" rx=\"" + num(s.r) + "\" fill=\"" + hex(s.colour) + "\"/>\n";
    }
    return out + "</svg>\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path out = argv[1];
    const std::vector<Shape> shapes = iconShapes();
    for (int size : {48, 64, 128, 256}) {
        const std::string side = std::to_string(size);
        const fs::path dir = out / (side + "x" + side) / "apps";
        // Folders that already exist are not an error, so the tool can run again over earlier
        // output.
        fs::create_directories(dir);
        std::string error;
        if (!rs::client::writePngRgba((dir / "ringshot.png").string(), size, size, render(shapes, size), error)) {
            std::fprintf(stderr, "ringshot_icons: %s\n", error.c_str());
            return 1;
        }
    }
    const fs::path scalable = out / "scalable" / "apps";
    fs::create_directories(scalable);
    std::ofstream f(scalable / "ringshot.svg");
    f << svg(shapes);
    // Closed before the test, because buffered text may fail to reach the disk only at this point.
    // A file that did not open is caught by the same test.
    f.close();
    if (!f) {
        std::fprintf(stderr, "ringshot_icons: cannot write %s\n", (scalable / "ringshot.svg").c_str());
        return 1;
    }
    return 0;
}
