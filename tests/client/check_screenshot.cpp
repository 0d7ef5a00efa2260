// Checks a client screenshot: not blank, text where a text should be, a panel where a panel
// should be. Regions are in 1920x1080 reference pixels (origin bottom left), as the UI lays out.
//   check_screenshot FILE [--min-colours N] [--text X Y W H] [--panel X Y W H --against OTHER]
//                         [--busy X Y W H]... [--flat X Y W H]... [--marks X Y W H]... [--black X Y W H]...
//                         [--darker X Y W H  X2 Y2 W2 H2]...
// --busy: a picture is there (many colours, not the background); --flat: nothing drawn (what a
// list clips away): each row one colour, as a background that changes only with height (the sky); --marks: a few bright marks (a crosshair); --black: nearly all
// black (a scope's mask); --darker: the first region is clearly darker than the second (a shadow
// beside the lit ground).
//                         [--changed X Y W H --against OTHER]  (the scene moved there)
#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <set>
#include <string>
#include <vector>

namespace {

struct Image {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;  // top row first
    const unsigned char* at(int x, int y) const {
        return &rgb[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3];
    }
};

bool load(const std::string& path, Image& img) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
    png.format = PNG_FORMAT_RGB;
    img.w = static_cast<int>(png.width);
    img.h = static_cast<int>(png.height);
    img.rgb.resize(PNG_IMAGE_SIZE(png));
    bool ok = png_image_finish_read(&png, nullptr, img.rgb.data(), 0, nullptr) != 0;
    png_image_free(&png);
    return ok;
}

// A reference rectangle in image pixels, through the same 16:9 letterbox the client uses.
struct Box {
    int x0, y0, x1, y1;
};
Box toImage(const Image& img, double cx, double cy, double w, double h) {
    double vw = img.w, vh = img.h;
    if (img.w * 9.0 > img.h * 16.0)
        vw = img.h * 16.0 / 9.0;
    else
        vh = img.w * 9.0 / 16.0;
    double ox = (img.w - vw) / 2, oy = (img.h - vh) / 2, s = vw / 1920.0;
    auto px = [&](double x) { return static_cast<int>(std::lround(ox + x * s)); };
    auto py = [&](double y) { return static_cast<int>(std::lround(oy + (1080.0 - y) * s)); };
    Box b{px(cx - w / 2), py(cy + h / 2), px(cx + w / 2), py(cy - h / 2)};
    b.x0 = std::max(0, b.x0), b.y0 = std::max(0, b.y0), b.x1 = std::min(img.w, b.x1), b.y1 = std::min(img.h, b.y1);
    return b;
}

int coloursIn(const Image& img, const Box& b) {
    std::set<int> c;
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) {
            const unsigned char* q = img.at(x, y);
            c.insert((q[0] >> 3) << 10 | (q[1] >> 3) << 5 | q[2] >> 3);
        }
    return static_cast<int>(c.size());
}

// The largest step of any channel from the row's first pixel, over the rows of the box.
int rowSpread(const Image& img, const Box& b) {
    int worst = 0;
    for (int y = b.y0; y < b.y1; ++y) {
        const unsigned char* first = img.at(b.x0, y);
        for (int x = b.x0; x < b.x1; ++x)
            for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(img.at(x, y)[k] - first[k]));
    }
    return worst;
}

double luma(const unsigned char* p) { return 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2]; }

template <class F>
double share(const Image& img, const Box& b, F pred) {
    long n = 0, hit = 0;
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x, ++n) hit += pred(img.at(x, y));
    return n ? static_cast<double>(hit) / static_cast<double>(n) : 0.0;
}

double meanLuma(const Image& img, const Box& b) {
    double sum = 0;
    long n = 0;
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x, ++n) sum += luma(img.at(x, y));
    return n ? sum / static_cast<double>(n) : 0.0;
}

int failures = 0;
void check(bool ok, const std::string& what) {
    std::cout << (ok ? "ok   " : "FAIL ") << what << "\n";
    if (!ok) ++failures;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: check_screenshot FILE [--min-colours N] [--text X Y W H] [--panel X Y W H --against OTHER]"
                     " [--busy X Y W H] [--flat X Y W H] [--changed X Y W H --against OTHER]\n";
        return 2;
    }
    Image img;
    if (!load(argv[1], img)) {
        std::cerr << "cannot read " << argv[1] << "\n";
        return 2;
    }
    std::cout << argv[1] << ": " << img.w << "x" << img.h << "\n";
    int minColours = 32;
    bool text = false, panel = false, changed = false;
    double t[4] = {}, p[4] = {}, c[4] = {};
    std::string against;
    struct Region {
        bool busy;
        double r[4];
    };
    std::vector<Region> regions;
    enum class Kind { Marks, Black, Darker };
    struct Probe {
        Kind kind;
        double r[8];
    };
    std::vector<Probe> probes;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        auto num = [&](double& v) {
            if (i + 1 >= argc) std::exit(2);
            v = std::atof(argv[++i]);
        };
        if (a == "--min-colours") {
            double v = 0;
            num(v);
            minColours = static_cast<int>(v);
        } else if (a == "--text") {
            text = true;
            for (double& v : t) num(v);
        } else if (a == "--panel") {
            panel = true;
            for (double& v : p) num(v);
        } else if (a == "--busy" || a == "--flat") {
            Region r{a == "--busy", {}};
            for (double& v : r.r) num(v);
            regions.push_back(r);
        } else if (a == "--marks" || a == "--black" || a == "--darker") {
            Probe pr{a == "--marks" ? Kind::Marks : a == "--black" ? Kind::Black : Kind::Darker, {}};
            for (int k = 0; k < (pr.kind == Kind::Darker ? 8 : 4); ++k) num(pr.r[k]);
            probes.push_back(pr);
        } else if (a == "--changed") {
            changed = true;
            for (double& v : c) num(v);
        } else if (a == "--against" && i + 1 < argc) {
            against = argv[++i];
        } else {
            std::cerr << "unknown argument " << a << "\n";
            return 2;
        }
    }

    // Not blank: many colours (5 bits a channel, so noise-free flat fills count once).
    std::set<int> colours;
    for (size_t k = 0; k + 2 < img.rgb.size(); k += 3)
        colours.insert((img.rgb[k] >> 3) << 10 | (img.rgb[k + 1] >> 3) << 5 | img.rgb[k + 2] >> 3);
    check(static_cast<int>(colours.size()) >= minColours,
          std::to_string(colours.size()) + " distinct colours (at least " + std::to_string(minColours) + ")");

    if (text) {
        Box b = toImage(img, t[0], t[1], t[2], t[3]);
        double bright = share(img, b, [](const unsigned char* q) { return luma(q) > 200; });
        check(bright > 0.01 && bright < 0.6,
              "text region has glyph pixels: " + std::to_string(bright * 100) + "% bright");
    }
    if (panel) {
        Image other;
        if (against.empty() || !load(against, other) || other.w != img.w || other.h != img.h) {
            std::cerr << "--panel needs --against a screenshot of the same size without the panel\n";
            return 2;
        }
        Box b = toImage(img, p[0], p[1], p[2], p[3]);
        auto dark = [](const unsigned char* q) { return q[0] < 90 && q[1] < 90 && q[2] < 100; };
        double here = share(img, b, dark), there = share(other, b, dark);
        check(here > 0.55, "panel region is mostly the panel's dark fill: " + std::to_string(here * 100) + "%");
        check(here - there > 0.2, "and differs from the scene without it: " + std::to_string(there * 100) + "% there");
        // The panel's left and right edges are where the layout puts them.
        for (int side : {-1, 1}) {
            double edge = p[0] + side * p[2] / 2;
            Box inside = toImage(img, edge - side * 12, p[1], 16, p[3] * 0.5);
            Box outside = toImage(img, edge + side * 12, p[1], 16, p[3] * 0.5);
            double in = meanLuma(img, inside), out = meanLuma(img, outside);
            check(out - in > 15, std::string(side < 0 ? "left" : "right") + " edge: inside " + std::to_string(in) +
                                     ", outside " + std::to_string(out));
        }
    }
    for (const Region& r : regions) {
        Box b = toImage(img, r.r[0], r.r[1], r.r[2], r.r[3]);
        std::string where = std::to_string(static_cast<int>(r.r[0])) + "," + std::to_string(static_cast<int>(r.r[1]));
        if (r.busy) {
            int n = coloursIn(img, b);
            check(n >= 3, "a picture at " + where + ": " + std::to_string(n) + " colours");
        } else {
            int spread = rowSpread(img, b);
            check(spread <= 10, "nothing drawn at " + where + ": rows vary by " + std::to_string(spread));
        }
    }
    for (const Probe& pr : probes) {
        Box b = toImage(img, pr.r[0], pr.r[1], pr.r[2], pr.r[3]);
        std::string where = std::to_string(static_cast<int>(pr.r[0])) + "," + std::to_string(static_cast<int>(pr.r[1]));
        if (pr.kind == Kind::Marks) {
            double bright = share(img, b, [](const unsigned char* q) { return luma(q) > 215; });
            check(bright > 0.02 && bright < 0.6,
                  "bright marks at " + where + ": " + std::to_string(bright * 100) + "%");
        } else if (pr.kind == Kind::Black) {
            double black = share(img, b, [](const unsigned char* q) { return luma(q) < 16; });
            check(black > 0.9, "black at " + where + ": " + std::to_string(black * 100) + "%");
        } else {
            double dark = meanLuma(img, b), lit = meanLuma(img, toImage(img, pr.r[4], pr.r[5], pr.r[6], pr.r[7]));
            check(dark < lit * 0.85 && lit - dark > 12, "darker at " + where + ": " + std::to_string(dark) +
                                                            " against " + std::to_string(lit) + " beside it");
        }
    }
    if (changed) {
        Image other;
        if (against.empty() || !load(against, other) || other.w != img.w || other.h != img.h) {
            std::cerr << "--changed needs --against a screenshot of the same size\n";
            return 2;
        }
        Box b = toImage(img, c[0], c[1], c[2], c[3]);
        long n = 0, moved = 0;
        for (int y = b.y0; y < b.y1; ++y)
            for (int x = b.x0; x < b.x1; ++x, ++n) {
                const unsigned char *q = img.at(x, y), *r = other.at(x, y);
                moved += std::abs(q[0] - r[0]) + std::abs(q[1] - r[1]) + std::abs(q[2] - r[2]) > 40;
            }
        double f = n ? static_cast<double>(moved) / static_cast<double>(n) : 0.0;
        check(f > 0.01, "region changed against the other screenshot: " + std::to_string(f * 100) + "% of its pixels");
    }
    return failures ? 1 : 0;
}
