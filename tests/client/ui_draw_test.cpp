// What the menu screens and the scenery draw, without a window: the named sprites, scrolling
// lists clipped to their viewport, button looks, the stands' wobble, the dissolve and the point
// lights; the mixer's music level on the music channel; links handed over as one argument.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "client/draw_list.h"
#include "client/link_opener.h"
#include "client/sound.h"
#include "client/sprites.h"
#include "client/text_wrap.h"
#include "core/keys.h"
#include "engine/animator.h"
#include "engine/application.h"
#include "engine/audio_mixer.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/light.h"
#include "engine/log.h"
#include "engine/look.h"
#include "engine/prefs_store.h"
#include "scenes/scene_parts.h"

namespace {

using namespace rs;
using namespace rs::client;

// Builds draw lists without a window and checks the geometry, colours and clipping they hold, then
// the music volume, link opening and text wrapping. The sprite tests call drawSprite straight; the
// Screen fixture sets up an engine with an empty scene, and its tests change objects, build the
// list again and compare. Time in the drawing is the number given to build, so an animation is
// checked at chosen moments without waiting. The builder keeps state between builds, so the order
// of triggers and builds matters. Log, input, mixer and link handler are process-wide, so tests
// reset them.
const char* kNamedSprites[] = {"coin", "gem", "lock", "star", "pause", "sound", "sound_on", "sound_off", "arrow_left",
                               "arrow_right", "header_cannon", "header_range", "header_tournament", "gun_revolver",
                               "gun_cq16", "gun_carbine", "gun_sniper", "btn_buy", "btn_equip", "btn_equipped",
                               "btn_selected", "btn_not_selected", "btn_locked", "loading_bar", "loading_frame",
                               // the menu's own
                               "menu_background", "panel_notice", "btn_play", "btn_gun_shop", "btn_cannon_shop",
                               "btn_free_coins", "btn_free_gems", "btn_settings", "btn_rate_us", "btn_more_games",
                               "btn_back", "btn_ok", "btn_cancel", "btn_gun_normal", "btn_gun_selected", "level_button",
                               "mode_cannon", "mode_range", "mode_tournament", "cannon_card_locked",
                               "cannon_card_unlocked", "btn_select", "stat_bar"};

// Every corner a draw covers (text boxes by their rectangle).
void bounds(const UiDraw& d, glm::vec2& lo, glm::vec2& hi) {
    if (d.kind == UiKind::Poly) {
        // Starts both corners at the first point, so a polygon must have at least one; starting
        // from zero would stretch the box to the origin.
        lo = hi = d.points.front();
        for (glm::vec2 p : d.points) lo = glm::min(lo, p), hi = glm::max(hi, p);
    } else {
        lo = d.center - d.size * 0.5f;
        hi = d.center + d.size * 0.5f;
    }
}

TEST(Sprites, EveryNamedSpriteDrawsInsideItsRectangle) {
    std::vector<std::string> names(std::begin(kNamedSprites), std::end(kNamedSprites));
    for (int i = 0; i < kCannonFinishes; ++i) names.push_back("cannon_" + std::to_string(i));
    // A wide rectangle and a tall one: the picture keeps its proportions and stays inside.
    for (glm::vec2 size : {glm::vec2(600, 200), glm::vec2(200, 400)})
        for (const std::string& name : names) {
            std::vector<UiDraw> out;
            glm::vec2 centre(800, 500);
            ASSERT_TRUE(drawSprite(name, centre, size, glm::vec4(1.f), out)) << name;
            // Names that may be a single draw; the rest must be built from at least two.
            bool plain = name.rfind("btn_", 0) == 0 || name == "star" || name.rfind("loading", 0) == 0 ||
                         name == "level_button" || name.find("bar") != std::string::npos;
            EXPECT_GE(out.size(), plain ? 1u : 2u) << name << " is more than a blot";
            for (const UiDraw& d : out) {
                glm::vec2 lo, hi;
                bounds(d, lo, hi);
                // One unit of slack on each side: the 600 by 200 rectangle around (800, 500)
                // allows x from 499 to 1101 and y from 399 to 601.
                EXPECT_GE(lo.x, centre.x - size.x * 0.5f - 1.f) << name;
                EXPECT_GE(lo.y, centre.y - size.y * 0.5f - 1.f) << name;
                EXPECT_LE(hi.x, centre.x + size.x * 0.5f + 1.f) << name;
                EXPECT_LE(hi.y, centre.y + size.y * 0.5f + 1.f) << name;
            }
        }
    std::vector<UiDraw> none;
    // An unknown name must return false and leave the list untouched, so that the caller can draw
    // something else in its place.
    EXPECT_FALSE(drawSprite("no_such_sprite", {0, 0}, {10, 10}, glm::vec4(1.f), none));
    EXPECT_TRUE(none.empty());
}

// Flattens the geometry into one list for comparison: a polygon's points, then the centre and size
// of every draw. Colours stay out, so two finishes of one shape give equal outlines.
std::vector<glm::vec2> outline(const std::vector<UiDraw>& draws) {
    std::vector<glm::vec2> pts;
    for (const UiDraw& d : draws) {
        if (d.kind == UiKind::Poly) pts.insert(pts.end(), d.points.begin(), d.points.end());
        pts.push_back(d.center);
        pts.push_back(d.size);
    }
    return pts;
}

std::vector<glm::vec4> colours(const std::vector<UiDraw>& draws) {
    std::vector<glm::vec4> c;
    for (const UiDraw& d : draws) c.push_back(d.color);
    return c;
}

TEST(Sprites, FourGunsFourShapesOneCannonInTwentyFinishes) {
    auto draw = [](const std::string& name) {
        std::vector<UiDraw> out;
        drawSprite(name, {960, 540}, {780, 300}, glm::vec4(1.f), out);
        return out;
    };
    // The points are stored as plain floats because a set needs an order, which vectors of float
    // have and glm vectors lack. Equal silhouettes would fall together and make the set smaller
    // than four.
    std::set<std::vector<float>> shapes;
    for (const char* gun : {"gun_revolver", "gun_cq16", "gun_carbine", "gun_sniper"}) {
        std::vector<float> flat;
        for (glm::vec2 p : outline(draw(gun))) flat.insert(flat.end(), {p.x, p.y});
        shapes.insert(flat);
    }
    EXPECT_EQ(shapes.size(), 4u) << "each gun has its own silhouette";

    auto first = draw("cannon_0");
    std::set<std::vector<float>> finishes;
    for (int i = 0; i < kCannonFinishes; ++i) {
        auto c = draw("cannon_" + std::to_string(i));
        EXPECT_EQ(outline(c), outline(first)) << "cannon_" << i << " has the same silhouette";
        std::vector<float> flat;
        // Alpha is left out, so finishes that differ only in transparency would count as one.
        for (glm::vec4 col : colours(c)) flat.insert(flat.end(), {col.r, col.g, col.b});
        finishes.insert(flat);
    }
    EXPECT_EQ(finishes.size(), static_cast<size_t>(kCannonFinishes)) << "and twenty different finishes";
    std::vector<UiDraw> out;
    // Finishes are numbered from 0, so with twenty of them 19 is the last and 20 must be refused.
    EXPECT_FALSE(drawSprite("cannon_20", {0, 0}, {10, 10}, glm::vec4(1.f), out));
}

TEST(Sprites, PicturesKeepTheirPaletteBarsTakeTheImageColour) {
    // Halves red and alpha and leaves green and blue. A bar's red of 0.8 must become 0.4, while a
    // coin's stays 0.8; the alpha of both is halved.
    glm::vec4 tint(0.5f, 1.f, 1.f, 0.5f);
    for (const char* name : {"coin", "stat_bar"}) {
        std::vector<UiDraw> plain, tinted;
        drawSprite(name, {0, 0}, {100, 100}, glm::vec4(1.f), plain);
        drawSprite(name, {0, 0}, {100, 100}, tint, tinted);
        // The loop below pairs draws by index, so a difference in count has to stop the test
        // first.
        ASSERT_EQ(plain.size(), tinted.size());
        bool bar = std::string(name) == "stat_bar";
        for (size_t i = 0; i < plain.size(); ++i) {
            EXPECT_FLOAT_EQ(tinted[i].color.r, plain[i].color.r * (bar ? 0.5f : 1.f)) << name;
            EXPECT_FLOAT_EQ(tinted[i].color.a, plain[i].color.a * 0.5f) << name << ": alpha always applies";
        }
    }
}

// ---- a small menu-like screen -----------------------------------------------------------------

class Screen : public ::testing::Test {
protected:
    // The log and the input outlive a test, so both are cleared before the engine is made. The
    // scene's builder does nothing: a test's screen holds the canvas and what the test itself
    // adds.
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
        Input::reset();
        engine = std::make_unique<Engine>();
        engine->scenes().registerBuilder("Test", [](Scene&) {});
        ASSERT_TRUE(engine->scenes().openNow("Test"));
        canvas = parts::uiRoot(scene(), "Canvas");
    }
    void TearDown() override { Input::reset(); }
    Scene& scene() { return engine->scenes().active(); }
    // Refills the one shared list and returns a reference to it. The next build replaces the
    // contents, so values to be compared across builds must be copied out first.
    const DrawList& build(double now = 0) {
        builder.build(engine->scenes(), now, list);
        return list;
    }
    // Picks draws whose middle lies within the given rectangle, edges included; a large draw that
    // merely overlaps it is not found. The pointers lead into the list and are good only until the
    // next build.
    std::vector<const UiDraw*> drawsIn(glm::vec2 centre, glm::vec2 size) const {
        std::vector<const UiDraw*> out;
        for (const UiDraw& d : list.ui) {
            glm::vec2 lo, hi;
            bounds(d, lo, hi);
            glm::vec2 c = (lo + hi) * 0.5f;
            if (std::abs(c.x - centre.x) <= size.x * 0.5f && std::abs(c.y - centre.y) <= size.y * 0.5f)
                out.push_back(&d);
        }
        return out;
    }

    std::unique_ptr<Engine> engine;
    GameObject* canvas = nullptr;
    // One builder serves the whole test, since it has to remember from one build to the next when
    // a wobble, recoil or slide began.
    DrawListBuilder builder;
    DrawList list;
};

TEST_F(Screen, ListEntriesAreClippedToTheViewportAndTheBarShowsItsHandle) {
    auto l = parts::scrollList(
        scene(), canvas,
        {.name = "Levels", .pos = {0, 0}, .size = {1000, 300}, .contentSize = {4000, 300}, .scrollbarName = ""});
    // Spaces the buttons 260 apart, from -1800 to 1840 in the content, far wider than the 1000 in
    // view. Those out of view are still in the draw list, which is why the count below expects
    // face and label for all 15.
    for (int i = 0; i < 15; ++i)
        parts::button(scene(), l.content,
                      {.name = "Level" + std::to_string(i + 1),
                       .pos = {-1800.f + 260.f * static_cast<float>(i), 0},
                       .label = "1",
                       .size = {200, 200},
                       .fontSize = 34});
    engine->frame(1.f / 60.f);  // the list places its content
    build();
    int clipped = 0;
    for (const UiDraw& d : list.ui)
        if (d.clipped) {
            ++clipped;
            // The viewport is 1000 by 300 around the screen's centre (960, 540): x from 460 to
            // 1460, y from 390 to 690.
            EXPECT_EQ(d.clipLo, glm::vec2(460, 390));
            EXPECT_EQ(d.clipHi, glm::vec2(1460, 690));
        }
    EXPECT_GE(clipped, 30) << "every button's face and label";

    // The bar: its track, and a handle a quarter of it long (1000 of 4000 in view) at the start.
    auto* barRt = l.scrollbar->gameObject()->getComponent<RectTransform>();
    glm::vec2 bc = barRt->screenCenter();
    // Moves the bar, builds again and returns a copy of the handle. The unclipped rectangles at
    // the bar's height are the track and, drawn after it, the handle, so the second is the one
    // wanted; on any other count the test fails and an empty draw comes back.
    auto handleAt = [&](float value) {
        l.scrollbar->setValue(value);
        build();
        std::vector<const UiDraw*> rects;
        for (const UiDraw& d : list.ui)
            if (!d.clipped && d.kind == UiKind::Rect && std::abs(d.center.y - bc.y) < 1.f) rects.push_back(&d);
        EXPECT_EQ(rects.size(), 2u);
        return rects.size() == 2 ? *rects[1] : UiDraw{};
    };
    UiDraw h = handleAt(0.f);
    EXPECT_NEAR(h.size.x, 250.f, 0.5f);
    // At value 0 the handle's left end meets the track's, which puts its centre half its length,
    // 125, in from the edge at -500. At value 1 the same holds on the right.
    EXPECT_NEAR(h.center.x, bc.x - 500.f + 125.f, 0.5f);
    h = handleAt(1.f);
    EXPECT_NEAR(h.center.x, bc.x + 500.f - 125.f, 0.5f);
}

TEST_F(Screen, ButtonsShowHoverPressAndLockedLooks) {
    Button* b = parts::button(scene(), canvas, {.name = "Play", .size = {300, 100}});
    b->gameObject()->getComponent<Image>()->color = {0.2f, 0.5f, 0.8f, 1};
    glm::vec2 c(960, 540);
    // Finds the button's face by its 300 width near the centre, which tells it from the label
    // drawn over the same spot. The colour is returned by value, so it survives the next build.
    auto face = [&] {
        build();
        auto in = drawsIn(c, {4, 4});
        for (const UiDraw* d : in)
            if (d->kind == UiKind::Rect && std::abs(d->size.x - 300.f) < 0.5f) return d->color;
        ADD_FAILURE() << "no face";
        return glm::vec4(0.f);
    };
    glm::vec4 plain = face();
    EXPECT_EQ(plain, glm::vec4(0.2f, 0.5f, 0.8f, 1.f));
    builder.hover = c;
    glm::vec4 hovered = face();
    EXPECT_GT(hovered.b, plain.b);
    builder.hover = glm::vec2(100, 100);  // elsewhere
    EXPECT_EQ(face(), plain);
    // The hover is taken away before the press, so that the darker colour can come only from the
    // pointer being down.
    builder.hover.reset();
    Input::setPointer(c, true);
    EXPECT_LT(face().b, plain.b) << "darker while pressed";
    Input::reset();

    // The comma makes the build run before the size is read. Without it the count would be that of
    // the list drawn while the button was pressed.
    size_t before = (build(), list.ui.size());
    b->interactable = false;
    glm::vec4 locked = face();
    // The face was given red 0.2 and blue 0.8, so equal channels show that its colour has been
    // taken away.
    EXPECT_FLOAT_EQ(locked.r, locked.b) << "grey";
    // A small lock in the top-right corner.
    EXPECT_GT(list.ui.size(), before + 3);
    // The button's top-right corner is at (1110, 590). The search covers x from 1060 to 1120 and y
    // from 540 to 600, so it takes in the corner but not the label in the middle.
    auto corner = drawsIn(c + glm::vec2(130, 30), {60, 60});
    EXPECT_GE(corner.size(), 3u);
}

TEST_F(Screen, PicturesByNameAndUnknownNamesAsPlainRectanglesLoggedOnce) {
    parts::image(scene(), canvas, {.name = "Gun", .pos = {-400, 0}, .size = {780, 300}, .sprite = "gun_sniper"});
    parts::image(scene(), canvas, {.name = "Odd", .pos = {400, 0}, .size = {200, 100}, .sprite = "no_such_picture"});
    parts::image(scene(), canvas, {.name = "Odd2", .pos = {400, 300}, .size = {200, 100}, .sprite = "no_such_picture"});
    // Two pictures share the unknown name and the list is built twice, so the name is met four
    // times; the log must still hold a single line about it.
    build();
    build();
    EXPECT_GT(drawsIn({560, 540}, {780, 300}).size(), 10u);
    // Positions are offsets from the canvas centre, so 400 to the right of 960 is 1360. One
    // rectangle of the picture's own size stands in for the unknown sprite.
    auto odd = drawsIn({1360, 540}, {200, 100});
    ASSERT_EQ(odd.size(), 1u);
    EXPECT_EQ(odd[0]->kind, UiKind::Rect);
    EXPECT_EQ(odd[0]->size, glm::vec2(200, 100));
    int lines = 0;
    for (const std::string& l : Log::lines()) lines += l.find("no_such_picture") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(Screen, FilledPictureShowsItsShareFromTheLeft) {
    Image* bar =
        parts::image(scene(), canvas, {.name = "Bar", .size = {1000, 40}, .sprite = "loading_bar", .filled = true});
    bar->fillAmount = 0.3f;
    build();
    ASSERT_GE(list.ui.size(), 2u);
    // The empty track first, whole, then the bar clipped to its share.
    EXPECT_FALSE(list.ui[0].clipped);
    EXPECT_EQ(list.ui[0].size, glm::vec2(1000, 40));
    // Starts after the track. A share of 0.3 of 1000 is 300, so the clip runs from the left edge
    // at 460 to 760; the height, 520 to 560, is not cut.
    for (size_t i = 1; i < list.ui.size(); ++i) {
        ASSERT_TRUE(list.ui[i].clipped);
        EXPECT_EQ(list.ui[i].clipLo, glm::vec2(460, 520));
        EXPECT_EQ(list.ui[i].clipHi, glm::vec2(760, 560));
    }
    // With nothing to show the bar's draws are left out altogether, not clipped to an empty
    // rectangle.
    bar->fillAmount = 0.f;
    EXPECT_EQ(build().ui.size(), 1u) << "only the track";
}

// ---- scenery -----------------------------------------------------------------------------------

TEST_F(Screen, StandWobblesAfterHitThenRests) {
    GameObject* cam = scene().createObject("MainCamera");
    cam->addComponent<Camera>()->isMain = true;
    GameObject* stand = parts::targetStand(scene(), nullptr, "Target", {0, 0, 10});
    auto* anim = stand->addComponent<Animator>();
    // The wall is a control that gets no trigger. It is made last and the checks below take the
    // last opaque draw for it, so anything solid added after it would break them.
    parts::SolidDef wall;
    wall.name = "Wall";
    wall.position = {3, 1, 10};
    parts::solid(scene(), nullptr, wall);
    // Takes the fourth column of each model matrix, the mesh's place in the world, in draw order.
    // A pure turn about a mesh's own centre would not show here.
    auto positions = [&](double now) {
        build(now);
        std::vector<glm::vec3> p;
        for (const MeshDraw& m : list.opaque) p.push_back(glm::vec3(m.model[3]));
        return p;
    };
    auto rest = positions(0);
    // The trigger carries no time of its own. The swing counts from the first build that sees it,
    // so the build at 1.0 is its zero and still shows the rest position.
    anim->setTrigger("Hit");
    auto shaken = positions(1.0);  // the trigger is seen here
    EXPECT_EQ(shaken, rest) << "the swing starts from rest";
    shaken = positions(1.0 + 0.06);
    ASSERT_EQ(shaken.size(), rest.size());
    int moved = 0;
    // Stops one short of the end to leave out the wall. Writing i + 1 < size also keeps an empty
    // list from wrapping around, as size - 1 would.
    for (size_t i = 0; i + 1 < rest.size(); ++i) moved += glm::distance(shaken[i], rest[i]) > 1e-3f;
    EXPECT_GT(moved, 10) << "the face and its rings swing";
    EXPECT_LT(glm::distance(shaken.back(), rest.back()), 1e-6f) << "the wall stands still";
    // Just past the end of the wobble each mesh must be back where it began, with no drift left
    // over.
    auto later = positions(1.0 + DrawListBuilder::kWobbleSeconds + 0.01);
    for (size_t i = 0; i < rest.size(); ++i) EXPECT_LT(glm::distance(later[i], rest[i]), 1e-5f);
}

TEST_F(Screen, OpeningPanelsSlideInOnlyInTheDrawing) {
    GameObject* pause =
        setLook(parts::panel(scene(), canvas, {.name = "PausePanel", .size = {900, 700}}), LookKind::SlidingPanel);
    parts::button(scene(), pause, {.name = "Resume", .pos = {0, 80}, .label = "Resume"});
    GameObject* menu = parts::panel(scene(), canvas, {.name = "MenuPanel", .pos = {0, -300}, .size = {800, 200}});
    struct Seen {
        glm::vec2 panel, button;
        float alpha = 0.f;
        bool drawn = false;
    };
    // Builds at the given time and tells the rectangles apart by size. The pause panel is over 600
    // wide with its centre above y 440, which shuts out the menu panel at 240; a width between 150
    // and 400 is taken for the button.
    auto seen = [&](double now) {
        build(now);
        Seen s;
        for (const UiDraw& d : list.ui) {
            if (d.kind != UiKind::Rect) continue;
            if (d.size.x > 600.f && d.center.y > -100.f + 540.f)
                s = {d.center, s.button, d.color.a, true};
            else if (d.size.x > 150.f && d.size.x < 400.f)
                s.button = d.center;
        }
        return s;
    };
    seen(0);
    pause->setActive(true);
    menu->setActive(true);
    // The slide's time counts from this build, the first after the panel was opened, so its alpha
    // must still be close to zero.
    Seen start = seen(1.0);
    EXPECT_LT(start.alpha, 0.01f) << "nothing of it shows on the frame it opens";
    Seen mid = seen(1.0 + DrawListBuilder::kSlideSeconds * 0.4);
    Seen rest = seen(1.0 + DrawListBuilder::kSlideSeconds + 0.01);
    ASSERT_TRUE(mid.drawn && rest.drawn);
    // Y grows upwards, so a smaller y means lower on the screen. The button must be offset along
    // with its panel, or it would hang in place while the panel moves.
    EXPECT_LT(mid.panel.y, rest.panel.y - 5.f) << "rising from below";
    EXPECT_LT(mid.button.y, rest.button.y - 5.f) << "its buttons with it";
    EXPECT_LT(mid.alpha, rest.alpha);
    EXPECT_EQ(rest.panel, glm::vec2(960.f, 540.f)) << "then where the layout puts it";
    // Shown again, it slides again; a panel not in the list is there at once.
    pause->setActive(false);
    // Draws a frame with the panel closed. After it is opened again the slide counts from 3.0;
    // counted from 1.0 it would long be over and the alpha below would not be near zero.
    seen(2.0);
    pause->setActive(true);
    EXPECT_LT(seen(3.0).alpha, 0.01f);
    // Looks through the list left by the last build. The menu panel's offset of -300 from the
    // centre puts it at y 540 - 300 = 240, and the match is exact.
    bool menuAtRest = false;
    for (const UiDraw& d : list.ui)
        menuAtRest |= d.size == glm::vec2(800.f, 200.f) && d.center == glm::vec2(960.f, 240.f);
    EXPECT_TRUE(menuAtRest);
    EXPECT_TRUE(pause->activeSelf()) << "the game sees it open all along";
}

TEST_F(Screen, CannonKicksBackOnItsShotThenReturns) {
    GameObject* cam = scene().createObject("MainCamera");
    cam->addComponent<Camera>()->isMain = true;
    parts::SolidDef barrel;
    barrel.name = "Canon";
    barrel.position = {0, 1, 5};
    GameObject* canon = parts::solid(scene(), nullptr, barrel);
    auto* anim = canon->addComponent<Animator>();
    // The cannon is the only solid in the scene, so the first opaque draw is its mesh. With at()
    // an empty list throws instead of reading past the end.
    auto z = [&](double now) {
        build(now);
        return list.opaque.at(0).model[3].z;
    };
    float rest = z(0);
    // As with the stand, the recoil starts at the build that first sees the trigger: still at rest
    // at 1.0, more than 0.2 back at 1.06, and home again once kRecoilSeconds have passed.
    anim->setTrigger("FireInTheHole");
    EXPECT_FLOAT_EQ(z(1.0), rest);  // the trigger is seen here
    EXPECT_LT(z(1.06), rest - 0.2f) << "kicked back, against its forward";
    EXPECT_FLOAT_EQ(z(1.0 + DrawListBuilder::kRecoilSeconds + 0.01), rest);
}

TEST_F(Screen, DissolveValueReachesTheShaderAndMinusOneIsGone) {
    parts::SolidDef crate;
    crate.name = "Crate";
    auto* mr = parts::solid(scene(), nullptr, crate)->getComponent<MeshRenderer>();
    // At -1 and below the mesh is not drawn at all, while -0.99 still is and passes through
    // unchanged. A value that is not a number counts as whole, so a bad parameter cannot make an
    // object vanish.
    struct Case {
        float value;
        size_t draws;
        float dissolve;
    } cases[] = {{1.f, 1, 1.f}, {0.25f, 1, 0.25f}, {-0.99f, 1, -0.99f}, {-1.f, 0, 0.f}, {-3.f, 0, 0.f}, {NAN, 1, 1.f}};
    // Has to come before the loop, which stores a value in the material: this is the one look at a
    // mesh that has none.
    ASSERT_EQ(build().opaque.size(), 1u);
    EXPECT_FLOAT_EQ(list.opaque[0].dissolve, 1.f) << "no value: whole";
    for (const Case& c : cases) {
        mr->materialFloats[kDissolveParam] = c.value;
        build();
        ASSERT_EQ(list.opaque.size(), c.draws) << c.value;
        // Where no draw is expected the list is empty, and reading its first entry would be out of
        // bounds.
        if (c.draws) {
            EXPECT_FLOAT_EQ(list.opaque[0].dissolve, c.dissolve) << c.value;
        }
    }
}

TEST_F(Screen, PointLightsNearestTheEyeUpToEight) {
    GameObject* cam = scene().createObject("MainCamera");
    cam->addComponent<Camera>()->isMain = true;
    for (int i = 0; i < 10; ++i) {
        GameObject* g = scene().createObject("Lamp" + std::to_string(i));
        // Puts the lamps at z from 10 down to 1 against their order of creation, so a list that
        // kept the first eight made would fail.
        g->transform.localPosition = {0, 2, static_cast<float>(10 - i)};  // Lamp9 nearest
        auto* l = g->addComponent<Light>();
        l->intensity = 0.5f + static_cast<float>(i) * 0.1f;
        l->color = {1, 0.8f, 0.6f, 1};
    }
    // Leaves nine lit lamps, one more than the eight the list holds, and the log line below counts
    // those nine.
    scene().find("Lamp0")->getComponent<Light>()->intensity = 0.f;  // dark: not drawn
    build();
    ASSERT_EQ(list.lights.size(), kMaxLights);
    EXPECT_FLOAT_EQ(list.lights[0].position.z, 1.f);
    // Lamp9's own value, 0.5 + 9 * 0.1, which shows that position and intensity come from the same
    // lamp.
    EXPECT_FLOAT_EQ(list.lights[0].intensity, 1.4f);
    EXPECT_EQ(list.lights[0].color, glm::vec3(1, 0.8f, 0.6f));
    for (const LightDraw& l : list.lights) EXPECT_LT(l.position.z, 9.5f) << "the two farthest lit ones are left out";
    EXPECT_TRUE(Log::contains("9 point lights"));
}

// ---- sound and links ---------------------------------------------------------------------------

TEST(Sound, MusicChannelFollowsTheMixersMusicLevel) {
    PrefsStore prefs(":memory:");
    // Both stored levels are one half, so a wrong use of either shows: the music channel must give
    // the full 0.8 at 0 dB in spite of the stored Music.
    prefs.setFloat(keys::Music, 0.5f);
    prefs.setFloat(keys::Sound, 0.5f);
    AudioMixer& mixer = AudioMixer::main();
    // The music level is 0.8 * 10^(dB / 20): -20 dB gives 0.8 * 0.1 = 0.08, and -80 dB gives
    // 0.00008, zero within the tolerance. Minus infinity and a value that is not a number must
    // both come out silent.
    struct Case {
        float dB;
        float music;
    } cases[] = {{0.f, 0.8f}, {-6.0206f, 0.4f}, {-20.f, 0.08f}, {-80.f, 0.f}, {-INFINITY, 0.f}, {NAN, 0.f}};
    for (const Case& c : cases) {
        ASSERT_TRUE(mixer.SetFloat("MusicVol", c.dB));
        EXPECT_NEAR(channelVolume("music_menu", 0.8f, prefs), c.music, 1e-4f) << c.dB << " dB";
        EXPECT_FLOAT_EQ(channelVolume("gun_shot", 0.8f, prefs), 0.4f) << "effects keep the store's Sound";
    }
    // The mixer is shared by the process, so the last level would carry over into other tests. The
    // check after it shows that a reset means full level.
    mixer.reset();
    EXPECT_FLOAT_EQ(channelVolume("music_menu", 0.8f, prefs), 0.8f);
}

TEST(Links, ShellMetacharactersReachTheHandlerAsOneArgument) {
    // A fake handler on PATH that writes each argument it gets on a line of its own.
    std::string dir = ::testing::TempDir() + "ringshot_links_" + std::to_string(::getpid());
    ::mkdir(dir.c_str(), 0755);
    std::string record = dir + "/argv.txt", marker = dir + "/pwned";
    {
        // The block closes the file before the script is used. That flushes its text, and Linux
        // refuses to execute a file that is still open for writing.
        std::ofstream s(dir + "/xdg-open");
        s << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '" << record << "'\n";
    }
    ::chmod((dir + "/xdg-open").c_str(), 0755);
    // Copied into a string because setenv may invalidate the pointer from getenv. The fake
    // handler's folder goes in front, so it is found before a real xdg-open.
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (dir + ":" + oldPath).c_str(), 1);

    // If a shell read this link, the semicolon, the backticks or the $( ) would run touch and
    // create the marker file. The quotes at the end would also upset any attempt to quote the
    // link.
    std::string tricky = "https://play.google.com/store/apps/details?id=a.b&x=1;touch " + marker + " `touch " + marker +
                         "` $(touch " + marker + ") | \"'";
    {
        LinkOpener opener;
        // The handler holds the opener by reference, so it has to be cleared before the block ends
        // and the opener is destroyed.
        Application::setLinkHandler([&](const std::string& url) { opener.open(url); });
        Application::openURL(tricky);
        for (const char* refused : {"-h", "file:///etc/passwd", "javascript:alert(1)", "https://x/\n-h"})
            EXPECT_FALSE(opener.open(refused)) << refused;
        // The handler runs as a process of its own, so its record may be unfinished until it has
        // been waited for.
        opener.waitAll();
        Application::setLinkHandler(nullptr);
    }
    ::setenv("PATH", oldPath.c_str(), 1);

    std::ifstream in(record);
    std::vector<std::string> args;
    for (std::string line; std::getline(in, line);) args.push_back(line);
    // One line proves two things: the link arrived unsplit and unchanged, and none of the refused
    // links reached the handler, since each would have added a line.
    EXPECT_EQ(args, std::vector<std::string>{tricky});
    struct stat st;
    EXPECT_NE(::stat(marker.c_str(), &st), 0) << "nothing in the link ran";
    EXPECT_EQ(Application::openedLinks().back(), tricky) << "and the link is recorded as before";
    Application::reset();
}

TEST(Links, OnlyWebAndStoreLinksGoToTheDesktop) {
    struct Case {
        const char* url;
        bool ok;
    };
    // The scheme is matched without regard to case and must be followed by "://", which
    // "market:details" lacks. Control characters such as a tab or 0x7f rule a link out even when
    // its scheme is allowed.
    for (const Case& c :
         {Case{"https://play.google.com/store/apps/details?id=a", true}, Case{"HTTP://example.org/", true},
          Case{"market://details?id=com.ringshot.game", true}, Case{"market:details", false},
          Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false}, Case{"-h", false}, Case{"", false},
          Case{"market://details?id=a\x7f", false}, Case{"https://x/\t-h", false}})
        EXPECT_EQ(LinkOpener::acceptable(c.url), c.ok) << c.url;
}

TEST(Links, AHandlerThatCannotStartIsLogged) {
    Log::clear();
    // Names a program that does not exist in place of the usual handler. The failure to start must
    // be known by the time open returns, since both the result and the log are checked at once.
    LinkOpener opener("ringshot-no-such-link-handler");
    EXPECT_FALSE(opener.open("https://example.org/"));
    EXPECT_TRUE(Log::contains("cannot start ringshot-no-such-link-handler"));
}

}  // namespace

namespace rs::client {
namespace {

TEST(TextWrap, ATooWideTextTakesTheLinesItsRectangleHolds) {
    // Measuring is passed in as a function, so wrapping can be tested without a font and the
    // widths in the table are simply character counts.
    auto chars = [](const std::string& s) { return static_cast<float>(s.size()); };  // one unit a character
    struct Case {
        const char* text;
        float width;
        int maxLines;
        std::vector<std::string> lines;
    };
    // In the second case "A game you may like," is 20 wide and the next word would make it 26,
    // over 24, so the line breaks there. A word wider than the rectangle gets a line of its own
    // and is not split. When the lines run out the last one may be too wide: "three four five" is
    // 15 against 9, and no text is lost.
    const Case cases[] = {
        {"fits on one", 20, 3, {"fits on one"}},
        {"A game you may like, shown by the test network.",
         24,
         3,
         {"A game you may like,", "shown by the test", "network."}},
        {"too wide but one line", 10, 1, {"too wide but one line"}},
        {"a verylongwordindeed b", 8, 3, {"a", "verylongwordindeed", "b"}},
        {"one two three four five", 9, 2, {"one two", "three four five"}},  // the rest joins the last line
    };
    for (const Case& c : cases) EXPECT_EQ(wrapLines(c.text, c.width, c.maxLines, chars), c.lines) << c.text;
}

}  // namespace
}  // namespace rs::client
