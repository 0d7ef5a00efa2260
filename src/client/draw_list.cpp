/*
 * Turns the live scenes into one frame's DrawList: camera, meshes, lights, decals and an ordered
 * run of 2D draws. DrawListBuilder::build drives it: it first compares animators, star rows and
 * guns with what it remembered, turning counters and ammo into start times, then walks the active
 * objects and poses each from the time since its start. That memory sits in maps keyed by object
 * address, each swept every frame of entries not met again. UI draws are collected in groups by
 * canvas order and joined at the end, with the focus ring last so that it lies on top.
 */
#include "client/draw_list.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/animator.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/light.h"
#include "engine/look.h"
#include "engine/log.h"
#include "engine/scene_manager.h"
#include "engine/ui.h"
#include "engine/ui_pointer.h"
#include "client/effects_look.h"
#include "client/gun_models.h"
#include "client/hud_look.h"
#include "client/layout.h"
#include "client/shop_pictures.h"
#include "client/scenery_look.h"
#include "client/sprites.h"
#include "kit/gun.h"
#include "scenes/scene_parts.h"

namespace rs::client {

namespace {

glm::vec4 toVec(const Color& c) { return {c.r, c.g, c.b, c.a}; }

UiDraw rect(glm::vec2 centre, glm::vec2 size, glm::vec4 color) {
    UiDraw d;
    d.center = centre;
    d.size = size;
    d.color = color;
    return d;
}

// The hit badges: up only for a moment after each hit, as their animation would show them.
bool isHitBadge(const GameObject* g) { return hasLook(g, LookKind::HitBadge); }

// Grows past full size, then settles: t in [0, kPopSeconds].
float popScale(float t) {
    // Climbs from 0.6 to 1.25 in the first 0.15 s, then falls in a straight line to 1 at
    // kPopSeconds. At t = 0.075 it gives 0.6 + 0.65 * 0.5 = 0.925. Past kPopSeconds u is held at
    // 1, so the result stays 1.
    constexpr float kRise = 0.15f;
    if (t < kRise) return 0.6f + 0.65f * (t / kRise);
    float u = std::min(1.f, (t - kRise) / (DrawListBuilder::kPopSeconds - kRise));
    return 1.25f - 0.25f * u;
}

// How the mark an effect leaves on a surface looks; addEffect scales a flat decal by the radius
// and multiplies the alpha by the effect's fade.
struct Decoration {
    glm::vec3 color;
    float alpha;
    float radius;  // metres
};

// Fills `d` and answers true, except for "nodecal", where `d` is left untouched. A kind not listed
// still leaves a mark, the small dark hole of the last branch.
bool decalFor(const std::string& kind, Decoration& d) {
    if (kind == "nodecal") return false;  // the surface keeps no mark
    if (kind == "concrete")
        d = {{0.22f, 0.21f, 0.2f}, 1.f, 0.045f};
    else if (kind == "wood")
        d = {{0.2f, 0.11f, 0.05f}, 1.f, 0.04f};
    else if (kind == "metal")
        d = {{0.28f, 0.3f, 0.34f}, 1.f, 0.035f};
    else if (kind == "blood")
        d = {{0.45f, 0.02f, 0.02f}, 0.9f, 0.08f};
    else if (kind == "water")
        d = {{0.75f, 0.85f, 1.f}, 0.6f, 0.12f};
    else if (kind == "glass")
        d = {{0.9f, 0.95f, 1.f}, 0.7f, 0.05f};
    else if (kind == "explosion")
        d = {{0.05f, 0.04f, 0.03f}, 0.6f, 1.2f};  // a scorch
    else
        d = {{0.04f, 0.04f, 0.04f}, 1.f, 0.03f};  // "normal", "melee" and the rest: a hole
    return true;
}

// The tag is tested before the look, so a grass object tagged "wood" is drawn as wood.
Surface surfaceOf(const GameObject* g) {
    if (g->tag == "wood") return Surface::Wood;
    if (g->tag == "concrete") return Surface::Concrete;
    if (g->tag == "metal") return Surface::Metal;
    if (hasLook(g, LookKind::Grass)) return Surface::Grass;
    return Surface::Plain;
}

// Indoors the hall's lamps are the light: from overhead, no sky, a dim haze.
Atmosphere atmosphereOf(SceneManager& scenes) {
    // Starts from the default outdoor values and changes them if an object in the active scene has
    // the hall look. The persistent scene is not searched, and an inactive hall object counts too.
    Atmosphere a;
    const auto& objects = scenes.active().objects();
    if (std::any_of(objects.begin(), objects.end(),
                    [](const auto& o) { return hasLook(o.get(), LookKind::HallDetails); })) {
        a.sun = glm::normalize(glm::vec3(0.25f, 0.9f, -0.35f));
        a.sunColor = {1.f, 0.93f, 0.8f};
        a.skyHorizon = {0.16f, 0.15f, 0.15f};
        a.fogDensity = 0.012f;
        a.sky = false;
    }
    return a;
}

// Finds the first enabled main camera on an active object, trying the active scene before the
// persistent one, so a level's own camera wins. `cam` is written on success and keeps its old
// value when the answer is null.
const GameObject* mainCameraObject(SceneManager& scenes, Camera*& cam) {
    for (Scene* s : {&scenes.active(), &scenes.persistent()})
        for (auto& o : s->objects()) {
            if (!o->activeInHierarchy()) continue;
            Camera* c = o->getComponent<Camera>();
            if (c && c->isMain && c->enabled()) {
                cam = c;
                return o.get();
            }
        }
    return nullptr;
}

// How a button's face shows what it would do under the pointer.
enum class ButtonState { Plain, Hovered, Pressed, Locked };

// Recolours a button's face for its state. Locked keeps a trace of the brightness: the weights add
// up to 1, so black becomes grey 0.25 and white grey 0.6. Hovered lifts 0.5 to 0.62 and is capped
// at 1.
glm::vec4 stateColour(glm::vec4 c, ButtonState state) {
    switch (state) {
        case ButtonState::Locked: {
            float lum = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
            return {glm::vec3(0.25f + lum * 0.35f), c.a * 0.85f};
        }
        case ButtonState::Pressed: return {glm::vec3(c) * 0.7f, c.a};
        case ButtonState::Hovered: return {glm::min(glm::vec3(c) * 1.12f + 0.06f, glm::vec3(1.f)), c.a};
        default: return c;
    }
}

// Intersects with a clip already set instead of replacing it. A filled picture is first cut to its
// share and later to its scrolling list's viewport, and both cuts must hold.
void clipTo(UiDraw& d, glm::vec2 lo, glm::vec2 hi) {
    d.clipLo = d.clipped ? glm::max(d.clipLo, lo) : lo;
    d.clipHi = d.clipped ? glm::min(d.clipHi, hi) : hi;
    d.clipped = true;
}

// The Canvas on the topmost ancestor decides; one further down the tree is ignored. Without one
// there the order is 0.
int canvasOrder(const GameObject* g) {
    const GameObject* root = g;
    while (root->parent()) root = root->parent();
    Canvas* c = root->getComponent<Canvas>();
    return c ? c->sortOrder : 0;
}

}  // namespace

// The eye, the view and the clip distances are not reset, so after a build without a camera they
// still hold older values; hasCamera tells a reader whether to use them.
void DrawList::clear() {
    hasCamera = false;
    opaque.clear();
    transparent.clear();
    viewModel.clear();
    decals.clear();
    lights.clear();
    ui.clear();
}

// The inverse pose brings the world into the camera's own space, where forward is +z; the flip
// then makes it -z, as GL expects. With an unturned camera at z = 5, a point at z = 8 lands at 3
// and then at -3, in front of the eye. The mirror also reverses the winding of triangles.
// Normalising keeps a drifted quaternion from scaling the view.
glm::mat4 viewFromPose(glm::vec3 position, const glm::quat& rotation) {
    glm::mat4 pose = glm::translate(glm::mat4(1.f), position) * glm::mat4_cast(glm::normalize(rotation));
    return glm::scale(glm::mat4(1.f), glm::vec3(1.f, 1.f, -1.f)) * glm::inverse(pose);
}

// Shared by addUiToGroup, which remembers when such a panel opened, and addUiObject, which dims
// the screen behind it.
bool DrawListBuilder::slidesIn(const GameObject* g) { return hasLook(g, LookKind::SlidingPanel); }

// Sorts out the sprites that need no picture: digits become text and badges a tinted disc. Any
// other name gets the default look, and addImage goes on to look for a drawing.
SpriteLook spriteLook(const std::string& sprite) {
    SpriteLook look;
    // Searching backwards from position 0 can match at the start alone, so this is a prefix test:
    // "digit_7" gives "7".
    if (sprite.rfind("digit_", 0) == 0) {
        look.digits = sprite.substr(6);
    } else if (sprite == "badge_gold") {
        look = {true, {1.f, 0.8f, 0.12f, 1.f}, ""};
    } else if (sprite == "badge_red") {
        look = {true, {0.9f, 0.16f, 0.12f, 1.f}, ""};
    } else if (sprite == "badge_blue") {
        look = {true, {0.15f, 0.45f, 0.95f, 1.f}, ""};
    } else if (sprite == "badge_plain") {
        look = {true, {0.22f, 0.22f, 0.26f, 0.9f}, ""};
    }
    return look;
}

// Triggers and plays are counters, so an event shows as a count higher than last frame's, and its
// time is noted here. Inactive objects are followed as well, so an event on a hidden one is dated
// when it happened, not when it next shows.
void DrawListBuilder::trackAnimators(SceneManager& scenes, double now) {
    for (auto& [k, st] : animators_) st.seen = false;
    for (auto& [k, st] : stars_) st.seen = false;
    for (Scene* s : {&scenes.persistent(), &scenes.active()})
        for (auto& o : s->objects()) {
            if (Animator* a = o->getComponent<Animator>()) {
                AnimState& st = animators_[a];
                // The map is keyed by address, and a new component can be given the address of a
                // dead one. The Ref tells them apart; it also differs on an entry just made by the
                // lookup, so this one line covers both cases.
                if (st.ref.get() != a) st = AnimState{Ref<Animator>(a), {}, {}, false};  // a new object here
                st.seen = true;
                for (const auto& [name, count] : a->triggers) {
                    // A trigger not met before starts at 0, so one that has already fired when its
                    // animator is first seen counts as started now. A count that drops is taken
                    // over without starting anything.
                    int& known = st.counts[name];
                    if (count > known) st.started[name] = now;
                    known = count;
                }
            }
            if (StarEffect* fx = o->getComponent<StarEffect>()) {
                StarState& st = stars_[fx];
                // -1e9 stands for "long ago": the age becomes huge and every timed effect is over.
                if (st.ref.get() != fx) st = StarState{Ref<StarEffect>(fx), 0, -1e9, false};
                st.seen = true;
                if (fx->plays > st.plays) st.started = now;
                st.plays = fx->plays;
            }
        }
    // Swept after both scenes were walked; an animator that has gone takes its start times with
    // it.
    std::erase_if(animators_, [](const auto& kv) { return !kv.second.seen; });
    std::erase_if(stars_, [](const auto& kv) { return !kv.second.seen; });
}

// Works out how the gun in hand is held: how far raised, how far into a reload, how long since the
// shot. A gun counts while it is active and hangs under the camera. One that is put away loses its
// entry below, so it comes back lowered and without a kick.
void DrawListBuilder::trackGun(SceneManager& scenes, const GameObject* camera, double now) {
    aim_ = Aim{};
    for (auto& [k, st] : guns_) st.seen = false;
    if (camera)
        for (Scene* s : {&scenes.active(), &scenes.persistent()})
            for (auto& o : s->objects()) {
                Gun* gun = o->getComponent<Gun>();
                if (!gun || !o->activeInHierarchy() || !o->transform.isChildOf(&camera->transform)) continue;
                GunState& st = guns_[gun];
                // Starting from the present ammo keeps a freshly drawn gun from seeming to have
                // fired, and `last` set to now makes its first step zero.
                if (st.ref.get() != gun) st = GunState{Ref<Gun>(gun), gun->currentammo, -1e9, 0.f, 0.f, now, false};
                st.seen = true;
                // Any drop in ammo is one shot, even if several rounds went in the same frame; a
                // reload raises the count and passes unnoticed.
                if (gun->currentammo < st.ammo) st.shotAt = now;  // a round left: the shot's frame
                st.ammo = gun->currentammo;
                // The part of a full raise this frame covers. Raising or lowering takes
                // kAimSeconds, while the reload pose moves at half that pace; turning back midway
                // reverses from where the gun is, with no jump.
                float step = static_cast<float>(now - st.last) / kAimSeconds;
                st.raised = std::clamp(st.raised + (gun->aiming ? step : -step), 0.f, 1.f);
                st.reload = std::clamp(st.reload + (gun->reloading ? step : -step) * 0.5f, 0.f, 1.f);
                st.last = now;
                // The first gun found fills aim_. The jump comes after the update above, so the
                // others keep their timing up to date.
                if (aim_.gun) continue;  // one gun in hand
                aim_.gun = Ref<Gun>(gun);
                // Written rs::Look because DrawListBuilder has a Look of its own, which would be
                // found first here.
                if (const rs::Look* look = o->getComponent<rs::Look>(); look && look->kind == LookKind::GunModel)
                    aim_.model = look->variant;
                aim_.raised = st.raised;
                aim_.shotAt = st.shotAt;
                aim_.reload = st.reload;
                // 1 in the shot's frame, falling evenly to 0 after kKickSeconds. For a gun that
                // has not fired, the -1e9 start clamps it to 0.
                aim_.kick = std::clamp(1.f - static_cast<float>(now - st.shotAt) / kKickSeconds, 0.f, 1.f);
                // Model 3 alone has a scope. A reload drops out of it at once, even while the gun
                // is still raised.
                aim_.scoped = aim_.model == 3 && st.raised > 0.85f && !gun->reloading;
            }
    std::erase_if(guns_, [](const auto& kv) { return !kv.second.seen; });
}

// Draws the pieces of the HUD that have a look of their own. True means the piece is finished and
// addUiObject stops there; false lets the usual image and text follow on top, as with the
// crosshair under the HUD root. Sizes and places come in with pop and slide already applied.
bool DrawListBuilder::addHudPiece(const GameObject* g, glm::vec2 centre, glm::vec2 size,
                                  std::vector<UiDraw>& out) const {
    const GameObject* parent = g->parent();
    if (hasLook(g, LookKind::Hud) && aim_.gun) {
        // Under every HUD piece, over the view.
        if (aim_.scoped)
            drawScope(out);
        else
            drawCrosshair({960.f, 540.f}, 1.f - aim_.raised, aim_.kick, out);
        return false;
    }
    if (!hasLook(parent, LookKind::Hud)) return false;
    if (hasLook(g, LookKind::FireButton)) {
        // A round button where the veil was, the auto-fire share around it.
        float dial = 0.f;
        // The share is read from the fill of the active dial child; with none active it stays 0.
        // That child draws nothing itself, since its own call returns early below.
        for (Transform* c : parent->transform.children())
            if (hasLook(c->gameObject(), LookKind::FireDial))
                if (Image* img = c->gameObject()->getComponent<Image>(); img && c->gameObject()->activeInHierarchy())
                    dial = img->fillAmount;
        auto* button = g->getComponent<Button>();
        bool held = (button && button == pressed_) || (aim_.gun && aim_.gun->aiming);
        // Three tenths of the shorter side, at most 140: a 300 by 500 area gives 90, a 600 by 600
        // one would give 180 and is held at 140.
        drawFireButton(centre, std::min(140.f, std::min(size.x, size.y) * 0.3f), dial, held, out);
        return true;
    }
    // The dial is drawn around the fire button.
    if (hasLook(g, LookKind::FireDial) || hasLook(g, LookKind::FireDialPart)) return true;
    // The object's own text is the source of the value: "75" fills 0.75 of the bar, and text that
    // is not a number reads as 0. The answer is false, so the text is then drawn over the bar.
    if (hasLook(g, LookKind::HealthBar)) {
        if (Text* t = g->getComponent<Text>())
            drawHealthBar(centre, std::strtof(t->text.c_str(), nullptr) / 100.f, out);
        return false;
    }
    return false;
}

// When the trigger last fired, or -1e9 if it has not or the animator is unknown. Callers subtract
// this from now and test the age against a short window, so the old date needs no special case.
// Valid once trackAnimators has run for the frame.
double DrawListBuilder::triggerStarted(const Animator* a, const std::string& trigger) const {
    auto it = animators_.find(a);
    if (it == animators_.end()) return -1e9;
    auto t = it->second.started.find(trigger);
    return t == it->second.started.end() ? -1e9 : t->second;
}

// Gathers what the object and its ancestors do to it this frame: scale, pivot, offset and alpha.
// Pops of nested animators multiply, and the outermost popping one sets the pivot. A hit badge
// outside its moment hides everything below it.
DrawListBuilder::Look DrawListBuilder::lookFor(const GameObject* g, double now) const {
    Look look;
    for (const GameObject* a = g; a; a = a->parent()) {
        const Animator* anim = a->getComponent<Animator>();
        if (!anim) continue;
        auto* rt = a->getComponent<RectTransform>();
        glm::vec2 pivot = rt ? rt->screenCenter() : glm::vec2(0.f);
        float shown = static_cast<float>(now - triggerStarted(anim, "showScore"));
        if (isHitBadge(a)) {
            // A badge whose trigger has not fired has an age of about 1e9 seconds, so it is hidden
            // by the second test.
            if (shown < 0.f || shown >= kBadgeSeconds) {
                look.hidden = true;
                return look;
            }
            // Full until 0.3 s are left, then fading: with 0.15 s to go the alpha is halved.
            look.alpha *= std::clamp((kBadgeSeconds - shown) / 0.3f, 0.f, 1.f);
        }
        if (shown >= 0.f && shown < kPopSeconds) {
            look.scale *= popScale(shown);
            look.pivot = pivot;
        }
    }
    // An opening panel rises, grows and fades in, everything on it along with it.
    for (const GameObject* a = g; a; a = a->parent()) {
        // The nearest tracked panel decides, and the loop ends there even if its slide is over, so
        // a panel inside another does not add both movements.
        auto it = panels_.find(a);
        if (it == panels_.end()) continue;
        float t = static_cast<float>(now - it->second.opened) / kSlideSeconds;
        if (t >= 1.f || t < 0.f) break;
        // At t = 0.5 this is 1 - 0.125 = 0.875: the scale is then 0.99, the alpha 0.875, and an
        // eighth of the rise is left.
        float e = 1.f - (1.f - t) * (1.f - t) * (1.f - t);  // eases out
        auto* rt = a->getComponent<RectTransform>();
        // A pop already under way keeps its own pivot; otherwise the panel and its contents grow
        // about the panel's centre and stay together.
        if (look.scale == 1.f && rt) look.pivot = rt->screenCenter();
        look.scale *= 0.92f + 0.08f * e;
        look.offset.y -= kSlideRise * (1.f - e);
        look.alpha *= e;
        break;
    }
    return look;
}

void DrawListBuilder::addStars(const GameObject* g, StarEffect& fx, double now, std::vector<UiDraw>& out) {
    // Without a rectangle of its own the row sits under the top of the parent panel.
    glm::vec2 centre(960.f, 700.f);
    // Used when neither the object nor its parent has a rectangle.
    float width = 300.f;
    if (auto* rt = g->getComponent<RectTransform>()) {
        centre = rt->screenCenter();
        width = rt->size.x;
    } else if (const GameObject* p = g->parent()) {
        if (auto* prt = p->getComponent<RectTransform>()) {
            // 0.32 of the panel's height above its middle, as y points up: 256 on a panel 800
            // tall. The row takes 0.3 of the panel's width, up to 330.
            centre = prt->screenCenter() + glm::vec2(0.f, prt->size.y * 0.5f - prt->size.y * 0.18f);
            width = std::min(prt->size.x * 0.3f, 330.f);
        }
    }
    auto it = stars_.find(&fx);
    double started = it == stars_.end() ? -1e9 : it->second.started;
    // A won level rains confetti over its panel.
    if (fx.starCount > 0)
        if (const GameObject* p = g->parent())
            if (auto* prt = p->getComponent<RectTransform>())
                addConfetti(prt->screenCenter(), prt->size, static_cast<float>(now - started), out);
    // Each star has a third of the width and fills 0.7 of it: a row 300 wide has stars of 70 at
    // -100, 0 and +100 from the centre.
    float star = width / 3.f * 0.7f;
    for (int i = 0; i < 3; ++i) {
        UiDraw d;
        d.kind = UiKind::Star;
        d.center = centre + glm::vec2((static_cast<float>(i) - 1.f) * width / 3.f, 0.f);
        bool earned = i < fx.starCount;
        // Each star starts kStarStagger after the one to its left. Until its turn an earned star
        // has a negative age and is drawn as an unearned rim.
        float t = static_cast<float>(now - started) - kStarStagger * static_cast<float>(i);
        float s = 1.f;
        if (earned && t < 0.f) earned = false;  // not popped in yet
        if (earned && t < kPopSeconds) s = popScale(t);
        if (!earned) {
            // A star not won shows only its rim, so the earned ones read at a glance.
            starOutline(d.center, star * 0.5f, std::max(3.f, star * 0.06f), {0.78f, 0.8f, 0.88f, 0.85f}, out);
            continue;
        }
        // Added before the star itself, so the sparkles lie beneath it.
        addSparkles(d.center, star * 0.5f, t, out);
        d.size = glm::vec2(star * s);
        d.color = {1.f, 0.82f, 0.1f, 1.f};
        out.push_back(d);
    }
}

// Where one UI object lands this frame and how its colours finish; the steps of addUiObject share it.
struct DrawListBuilder::UiPen {
    // These already include the pop, the slide and the newest hit's growth, unlike rt. Comparing
    // the two gives the scale for text.
    glm::vec2 centre, size;
    const RectTransform& rt;  // the object's own rectangle, before any pop or slide
    float alpha = 1.f;
    glm::vec3 tint{1.f};
    float tintAmount = 0.f;
    std::vector<UiDraw>& out;

    // Applies the tint and the inherited alpha. It must run once per colour, as a second pass
    // would fade the draw twice.
    glm::vec4 finish(glm::vec4 c) const { return glm::vec4(glm::mix(glm::vec3(c), tint, tintAmount), c.a * alpha); }
    // Leaves out what would not show: an empty pie, a nearly clear colour or a size of zero. It
    // does not call finish; either the caller does so first or addImage does it afterwards for all
    // its draws.
    void push(UiDraw d) const {
        if (d.kind == UiKind::Pie && d.fill <= 0.f) return;
        if (d.color.a > 0.002f && d.size.x > 0.f && d.size.y > 0.f) out.push_back(std::move(d));
    }
};

// Places one object and draws its parts from back to front: image, raw image, bars, text, banner,
// stars. Hidden objects draw nothing, and one without a rectangle can show only a star row.
void DrawListBuilder::addUiObject(const GameObject* g, double now, std::vector<UiDraw>& out) {
    auto* rt = g->getComponent<RectTransform>();
    Look look = lookFor(g, now);
    if (look.hidden) return;
    if (!rt) {
        if (StarEffect* fx = g->getComponent<StarEffect>(); fx && fx->enabled()) addStars(g, *fx, now, out);
        return;
    }
    glm::vec2 centre = rt->screenCenter(), size = rt->size;
    if (look.scale != 1.f) {
        // Moves the centre along with the scale, so a whole group grows as one: with the pivot at
        // 960 and a scale of 1.25, a centre at 1060 goes to 1085. The slide's offset is added
        // after this and is not scaled.
        centre = look.pivot + (centre - look.pivot) * look.scale;
        size *= look.scale;
    }
    centre += look.offset;
    if (addHudPiece(g, centre, size, out)) return;
    UiPen pen{centre, size, *rt, look.alpha, glm::vec3(1.f), 0.f, out};
    // Has to come before the drawing steps, since it changes the size and tint they read from the
    // pen.
    flashNewestHit(g, now, pen);
    // Just noted here. addFocusRing draws it once all the UI is in place, so that later objects
    // cannot cover it.
    if (g == focus) focusRing_ = {true, centre, size, look.alpha};

    // A panel over the screen dims what lies behind it, fading in with it.
    if (slidesIn(g) && (rt->size.x < kReferenceWidth || rt->size.y < kReferenceHeight))
        pen.push(rect({kReferenceWidth / 2, kReferenceHeight / 2}, {kReferenceWidth, kReferenceHeight},
                      {0.f, 0.f, 0.f, kPanelDim * look.alpha}));

    // Taken after the dimming rectangle was pushed, so the viewport clip below covers the object's
    // own draws and not the dimming.
    size_t first = out.size();
    if (Image* img = g->getComponent<Image>(); img && img->enabled()) addImage(g, *img, pen);
    if (RawImage* raw = g->getComponent<RawImage>(); raw && raw->enabled()) addRawImage(*raw, pen);
    addBars(g, pen);
    if (Text* t = g->getComponent<Text>(); t && t->enabled() && !t->text.empty()) addText(g, *t, pen);
    if (Animator* anim = g->getComponent<Animator>()) addBestShotBanner(*anim, now, pen);
    if (StarEffect* fx = g->getComponent<StarEffect>(); fx && fx->enabled()) addStars(g, *fx, now, out);
    // Inside a scrolling list only what lies in its viewport shows.
    glm::vec2 lo, hi;
    if (out.size() > first && ScrollRect::clipOf(g, lo, hi))
        for (size_t i = first; i < out.size(); ++i) clipTo(out[i], lo, hi);
}

// Enlarges and tints the pen if `g` is the newest entry of a list whose animator has just fired
// "hit".
void DrawListBuilder::flashNewestHit(const GameObject* g, double now, UiPen& pen) const {
    // The newest hit-list entry grows and glows when "hit" fires on the list.
    const GameObject* list = g->parent();
    const Animator* anim = list ? list->getComponent<Animator>() : nullptr;
    if (!anim) return;
    float t = static_cast<float>(now - triggerStarted(anim, "hit"));
    if (t < 0.f || t >= kPopSeconds) return;
    // Entries fill in child order, so the last child with real text is the newest; "-" marks an
    // empty place.
    const GameObject* newest = nullptr;
    for (Transform* c : list->transform.children()) {
        Text* txt = c->gameObject()->getComponent<Text>();
        if (txt && txt->text != "-" && !txt->text.empty()) newest = c->gameObject();
    }
    if (newest != g) return;
    // Runs from 1 down to 0: the entry starts at 1.5 times its size in full gold, and halfway
    // through is at 1.25 times and half tinted.
    float k = 1.f - t / kPopSeconds;
    pen.size *= 1.f + 0.5f * k;
    pen.tint = {1.f, 0.85f, 0.2f};
    pen.tintAmount = k;
}

// Picks between a drawn sprite and a plain shape, then applies the button state, tint and alpha to
// all that came out. The two helpers push unfinished colours for this reason.
void DrawListBuilder::addImage(const GameObject* g, const Image& img, const UiPen& pen) const {
    std::vector<UiDraw>& out = pen.out;
    Button* button = g->getComponent<Button>();
    SpriteLook sl = spriteLook(img.sprite);
    glm::vec4 c = toVec(img.color) * sl.tint;
    ButtonState state = ButtonState::Plain;
    // Order matters: a locked button stays grey under the pointer, and a pressed one does not also
    // light up as hovered.
    if (button && !button->interactable)
        state = ButtonState::Locked;
    else if (button && button == pressed_)
        state = ButtonState::Pressed;
    else if (button && button == hovered_)
        state = ButtonState::Hovered;
    // A filled image whose sides differ by less than 1 unit fills around like a clock; a longer
    // one fills from the left.
    bool dial = img.filled && std::abs(pen.size.x - pen.size.y) < 1.f;
    size_t imageFirst = out.size();
    bool drawn = false;
    if (sl.digits.empty() && !sl.round && !dial && !img.sprite.empty() && !isPlainSprite(img.sprite))
        drawn = addSpriteImage(img, c, pen);
    if (!drawn) addPlainImage(img, sl, dial, c, pen);
    // Covers every draw the image made, its track and shadow included. The lock badge comes after
    // the loop, so it keeps its white and carries the alpha itself.
    for (size_t i = imageFirst; i < out.size(); ++i) out[i].color = pen.finish(stateColour(out[i].color, state));
    if (state == ButtonState::Locked && img.sprite != "btn_locked" && img.sprite != "lock" && out.size() > imageFirst)
        drawLockBadge(pen.centre, pen.size, {1.f, 1.f, 1.f, pen.alpha}, out);
}

// Draws the sprite's picture and tells whether there was one; on false addImage falls back to
// addPlainImage. Colours are left for addImage to finish.
bool DrawListBuilder::addSpriteImage(const Image& img, glm::vec4 c, const UiPen& pen) const {
    std::vector<UiDraw>& out = pen.out;
    glm::vec2 centre = pen.centre, size = pen.size;
    size_t imageFirst = out.size();
    bool drawn = false;
    // A filled bar shows its empty track behind the share.
    if (img.filled) pen.push(rect(centre, size, {0.08f, 0.08f, 0.1f, 0.6f * c.a}));
    // A filled image does not use a model's picture, since its share is shown by clipping the
    // drawn sprite.
    std::string model = modelPictures && !img.filled ? ShopPictures::pictureFor(img.sprite) : std::string();
    if (!model.empty()) {
        // The model's own picture, in the sprite's proportions.
        float a = ShopPictures::aspectOf(model);
        UiDraw d;
        d.kind = UiKind::Picture;
        d.text = std::move(model);
        d.center = centre;
        // Fits the picture inside the box without stretching. With an aspect of 2, a 300 by 100
        // box gives 200 by 100 and a 100 by 100 box gives 100 by 50.
        d.size = size.x > size.y * a ? glm::vec2(size.y * a, size.y) : glm::vec2(size.x, size.x / a);
        // White keeps the picture's own colours; of the image's colour the alpha alone is used.
        d.color = {1.f, 1.f, 1.f, c.a};
        pen.push(d);
        drawn = true;
    } else {
        drawn = drawSprite(img.sprite, centre, size, c, out);
    }
    if (!drawn) {
        // Takes the track away again, because the plain fallback draws the bar in its own way.
        if (img.filled) out.resize(imageFirst);
        Log::warnOnce("sprite:" + img.sprite,
                      "no drawing for sprite \"" + img.sprite + "\"; it shows as a plain rectangle");
    } else if (img.filled) {
        // A filled picture shows its share from the left.
        float f = std::clamp(img.fillAmount, 0.f, 1.f);
        glm::vec2 lo = centre - size * 0.5f;
        // The first draw is the track and stays whole. The rest is cut on the right: at a share of
        // 0.25 a picture 200 wide keeps its left 50.
        for (size_t i = imageFirst + 1; i < out.size(); ++i) clipTo(out[i], lo, lo + glm::vec2(size.x * f, size.y));
        // With nothing filled the picture's draws are dropped and the track remains.
        if (f <= 0.f) out.resize(imageFirst + 1);
    }
    return drawn;
}

// The shapes that need no sprite drawing: digits, dials, bars, badges and plain rectangles. Each
// branch adjusts `d`, and the last line pushes it on top of whatever the branch pushed before.
void DrawListBuilder::addPlainImage(const Image& img, const SpriteLook& sl, bool dial, glm::vec4 c, const UiPen& pen) {
    glm::vec2 centre = pen.centre, size = pen.size;
    UiDraw d;
    d.center = centre;
    d.size = size;
    d.color = c;
    if (!sl.digits.empty()) {
        d.kind = UiKind::Text;
        d.text = sl.digits;
        // The font size comes from the unscaled rectangle and the pop goes into scale, so the size
        // stays put while the text grows. The floor on the divisor guards a rectangle of no width.
        d.fontSize = std::min(pen.rt.size.x, pen.rt.size.y) * 0.7f;
        d.scale = size.x / std::max(pen.rt.size.x, 1e-3f);
    } else if (dial) {
        d.kind = UiKind::Pie;  // a square dial fills around
        d.fill = std::clamp(img.fillAmount, 0.f, 1.f);
    } else if (img.filled) {
        float f = std::clamp(img.fillAmount, 0.f, 1.f);
        // Keeps the left edge in place: a bar 200 wide at 500 with a share of 0.25 gets its centre
        // at 425 and a width of 50, so it spans 400 to 450.
        d.center.x = centre.x - size.x * 0.5f + size.x * f * 0.5f;
        d.size.x = size.x * f;
        if (img.sprite == "top_bar") {
            // The clock's bar: a rounded track with its share.
            float r = size.y * 0.5f;
            // 4 units larger on every side and pushed first, so it shows as a border around the
            // fill. Its width does not follow the share.
            pen.push(roundedRect(centre, size + glm::vec2(8.f), r + 4.f, {0.f, 0.f, 0.f, 0.45f * c.a}));
            d.radius = r;
        }
    } else if (sl.round) {
        // A badge: a drop shadow, the disc, a light rim.
        float r = std::min(size.x, size.y) * 0.5f;
        UiDraw shadow = d;
        shadow.kind = UiKind::Pie;
        shadow.center += glm::vec2(0.f, -r * 0.08f);
        shadow.size *= 1.06f;
        shadow.color = {0.f, 0.f, 0.f, 0.35f * c.a};
        pen.push(shadow);
        d.kind = UiKind::Pie;
        pen.push(d);
        ring(centre, r * 0.86f, r * 0.94f, 1.f, {1.f, 1.f, 1.f, 0.75f * c.a}, pen.out);
        // Reuses `d` for a lighter disc at 0.7 of the size, which the final push lays over the
        // full one.
        d.kind = UiKind::Pie;
        d.size *= 0.7f;
        d.color = {glm::min(glm::vec3(c) * 1.15f + 0.05f, glm::vec3(1.f)), c.a};
    } else if (img.sprite.empty() && size.x >= 40.f && size.y >= 40.f && size.x < 1900.f) {
        // Small pieces and anything nearly as wide as the screen keep square corners. A 200 by 100
        // panel gets a radius of 20; a 300 by 200 one would get 40 and is held at 28.
        d.radius = std::min(28.f, std::min(size.x, size.y) * 0.2f);  // panels and buttons
    }
    pen.push(d);
}

// Finishes its colour here, as no later pass does it. A texture without the "crosspromo:" prefix
// is not passed on, so just its colour shows.
void DrawListBuilder::addRawImage(const RawImage& raw, const UiPen& pen) {
    UiDraw d;
    d.center = pen.centre;
    d.size = pen.size;
    d.color = pen.finish(toVec(raw.color));
    // A downloaded picture is drawn as itself.
    if (raw.texture.rfind("crosspromo:", 0) == 0) {
        d.kind = UiKind::Picture;
        d.text = raw.texture;
    }
    pen.push(d);
}

// Draws sliders and scrollbars from their values. `track` pushes the background and returns its
// geometry, and `along` turns two shares of that track into a centre and a size.
void DrawListBuilder::addBars(const GameObject* g, const UiPen& pen) {
    auto track = [&](bool topDown) {
        Track tr = Track::of(pen.centre, pen.size, topDown);
        pen.push(rect(pen.centre, pen.size, pen.finish({0.12f, 0.12f, 0.14f, 0.8f})));
        return tr;
    };
    auto along = [](const Track& tr, float from, float to) {
        glm::vec2 a = tr.at(from), b = tr.at(to);
        // Length along the axis plus thickness across it; swapping the axis's x and y gives the
        // cross direction. From x = 100 to 300 with axis (1, 0) and thickness 20 this is (200,
        // 20).
        glm::vec2 extent = glm::abs(b - a) + glm::abs(glm::vec2(tr.axis.y, tr.axis.x)) * tr.thickness;
        return std::pair{(a + b) * 0.5f, extent};
    };
    if (Slider* sl = g->getComponent<Slider>(); sl && sl->enabled()) {
        // The fill up to the value, then a round handle on it.
        float range = sl->maxValue - sl->minValue;
        // A slider whose two limits are equal counts as empty instead of dividing by zero. At 0
        // the fill has no length and push drops it, leaving the knob at the start.
        float t = std::clamp(range != 0.f ? (sl->value - sl->minValue) / range : 0.f, 0.f, 1.f);
        Track tr = track(false);
        auto [fc, fs] = along(tr, 0.f, t);
        pen.push(rect(fc, fs, pen.finish({1.f, 0.6f, 0.1f, sl->interactable ? 0.95f : 0.5f})));
        UiDraw knob = rect(tr.at(t), glm::vec2(tr.thickness * 1.6f), pen.finish({1.f, 1.f, 1.f, 0.95f}));
        knob.kind = UiKind::Pie;
        pen.push(knob);
    }
    if (Scrollbar* sb = g->getComponent<Scrollbar>(); sb && sb->enabled()) {
        // The handle is as long as the share of the list in view and travels the rest.
        Track tr = track(true);
        float share = std::clamp(sb->handleShare(), 0.f, 1.f), t = std::clamp(sb->value, 0.f, 1.f);
        // The start moves over what the handle leaves free, so it cannot run past the end: a share
        // of 0.25 covers 0.375 to 0.625 at value 0.5, and 0.75 to 1 at value 1.
        float from = (1.f - share) * t;
        auto [hc, hs] = along(tr, from, from + share);
        pen.push(rect(hc, hs, pen.finish({0.85f, 0.85f, 0.9f, sb->interactable ? 0.95f : 0.5f})));
    }
}

void DrawListBuilder::addText(const GameObject* g, const Text& t, const UiPen& pen) {
    UiDraw d;
    d.kind = UiKind::Text;
    d.center = pen.centre;
    d.size = pen.size;
    d.text = t.text;
    d.fontSize = static_cast<float>(t.fontSize);
    // Carries the pop or the hit's growth while the font size stays as set: a box 60 tall drawn at
    // 75 gives 1.25.
    d.scale = pen.size.y / std::max(pen.rt.size.y, 1e-3f);
    d.color = pen.finish(toVec(t.color));
    // Text is dimmed when it sits on a locked button or directly under one. If both hold, the two
    // factors multiply to 0.36.
    if (Button* button = g->getComponent<Button>(); button && !button->interactable) d.color.a *= 0.6f;
    if (const GameObject* p = g->parent())
        if (Button* pb = p->getComponent<Button>(); pb && !pb->interactable) d.color.a *= 0.6f;
    pen.push(d);
}

// Shows for 1.2 s after "HitHighest" fires: it pops in, and from 0.9 s on it fades, reaching half
// alpha at 1.05 s.
void DrawListBuilder::addBestShotBanner(const Animator& anim, double now, const UiPen& pen) const {
    // The tournament's best-shot banner.
    float t = static_cast<float>(now - triggerStarted(&anim, "HitHighest"));
    if (t < 0.f || t >= 1.2f) return;
    float s = t < kPopSeconds ? popScale(t) : 1.f;
    UiDraw d;
    d.kind = UiKind::Text;
    d.center = pen.centre;
    d.size = pen.size * s;
    d.color = pen.finish({1.f, 0.85f, 0.15f, std::min(1.f, (1.2f - t) / 0.3f)});
    d.text = "Amazing Shot!";
    d.fontSize = static_cast<float>(parts::type::Heading);
    d.scale = s;
    pen.push(d);
}

// The extra motion of a mesh in world space, to be multiplied in front of localToWorld. The
// nearest ancestor with a running motion decides, its recoil before its wobble, and with none the
// matrix is the identity. Since ancestors are searched, all the meshes of one stand move together.
glm::mat4 DrawListBuilder::wobbleFor(const GameObject* g, double now) const {
    for (const GameObject* a = g; a; a = a->parent()) {
        const Animator* anim = a->getComponent<Animator>();
        if (!anim) continue;
        // The cannon's shot: the barrel kicks back and eases home.
        float shot = static_cast<float>(now - triggerStarted(anim, "FireInTheHole"));
        if (shot >= 0.f && shot < kRecoilSeconds) {
            // Rises from 0 to 1 within 0.06 s, then falls evenly to 0 at kRecoilSeconds. The
            // barrel moves against the animated object's forward direction by this share of
            // kRecoilMetres.
            float k = shot < 0.06f ? shot / 0.06f : 1.f - (shot - 0.06f) / (kRecoilSeconds - 0.06f);
            return glm::translate(glm::mat4(1.f), -a->transform.forward() * (kRecoilMetres * k));
        }
        float t = static_cast<float>(now - triggerStarted(anim, "Hit"));
        if (t < 0.f || t >= kWobbleSeconds) continue;
        // A few swings about the stand's foot, dying away.
        float fade = 1.f - t / kWobbleSeconds;
        // Four full swings a second. The squared fade makes them die quickly: halfway through a
        // quarter of the angle is left.
        float degrees = kWobbleDegrees * std::sin(t * 2.f * 3.14159265f * 4.f) * fade * fade;
        glm::vec3 pivot = a->transform.position(), axis = a->transform.right();
        // Moves the pivot to the origin, turns, and moves it back, reading the product from the
        // right, so the foot of the stand stays still.
        glm::mat4 m = glm::translate(glm::mat4(1.f), pivot);
        m = glm::rotate(m, glm::radians(degrees), axis);
        return glm::translate(m, -pivot);
    }
    return glm::mat4(1.f);
}

// Sends one mesh to the list it belongs in. Special looks are asked first, and one that answers
// true has drawn the object, so the basic shape is left out.
void DrawListBuilder::addMeshes(const GameObject* g, const MeshRenderer& mr, bool underCamera, double now,
                                DrawList& out) const {
    glm::mat4 world = wobbleFor(g, now) * g->transform.localToWorld();
    glm::vec4 color = toVec(mr.color);
    float dissolve = 1.f;
    // A missing or non-finite value leaves the object whole at 1; clamping would not stop a NaN
    // from reaching the shader.
    if (auto it = mr.materialFloats.find(kDissolveParam); it != mr.materialFloats.end() && std::isfinite(it->second))
        dissolve = std::clamp(it->second, -1.f, 1.f);
    if (dissolve <= -1.f) return;            // dissolved away
    if (underCamera && aim_.scoped) return;  // the scope's view has no gun in it
    // The object holding the gun in hand is replaced by the detailed model. Other meshes under the
    // camera go on and are drawn as they are.
    if (underCamera && aim_.gun && aim_.gun == g->getComponent<Gun>()) {
        addGunModel(g, out);
        return;
    }
    if (!underCamera && cannonLook_.add(g, mr, world, out)) return;
    if (!underCamera && addSceneryModel(g, world, color, now, out)) return;
    // What hangs under the camera goes to the view model whatever its alpha; the rest is split by
    // whether it can be seen through.
    auto& list = underCamera ? out.viewModel : (color.a < 0.999f ? out.transparent : out.opaque);
    glm::vec3 s = mr.size;
    Surface surface = surfaceOf(g);
    auto add = [&](MeshShape shape, const glm::mat4& m) { list.push_back({shape, m, color, dissolve, surface}); };
    switch (mr.shape) {
        case MeshShape::Box: add(MeshShape::Box, glm::scale(world, s)); break;
        case MeshShape::Sphere: add(MeshShape::Sphere, glm::scale(world, glm::vec3(s.x))); break;
        case MeshShape::Cylinder: add(MeshShape::Cylinder, glm::scale(world, glm::vec3(s.x, s.y, s.x))); break;
        // A plane is flat, so its y scale stays 1; a zero there would make the matrix singular.
        case MeshShape::Plane: add(MeshShape::Plane, glm::scale(world, glm::vec3(s.x, 1.f, s.z))); break;
        case MeshShape::Capsule: {
            // Total height size.y: a tube between two half-sphere ends.
            float r = s.x, tube = std::max(0.f, s.y - 2.f * r);
            // With a radius of 0.5 and a height of 2 the tube is 1 long and the spheres sit at
            // -0.5 and +0.5. A height below the diameter gives a tube of 0 and both spheres in one
            // place.
            add(MeshShape::Cylinder, glm::scale(world, glm::vec3(r, tube, r)));
            for (float end : {-0.5f, 0.5f}) {
                glm::mat4 m = glm::translate(world, glm::vec3(0.f, end * tube, 0.f));
                add(MeshShape::Sphere, glm::scale(m, glm::vec3(r)));
            }
            break;
        }
    }
}

// Poses the held gun from aim_, which trackGun must have filled this frame. It builds on the
// holder's transform: the gun's own local position serves as the hip position, and its own
// rotation is not used.
void DrawListBuilder::addGunModel(const GameObject* g, DrawList& out) const {
    const GameObject* holder = g->parent();
    glm::mat4 base = holder ? holder->transform.localToWorld() : glm::mat4(1.f);
    // Aimed, the gun comes in under the eye; a shot throws it back and up; a reload dips and rolls it.
    static const glm::vec3 aimed[kGunModels] = {
        {0.f, -0.085f, 0.3f}, {0.f, -0.075f, 0.28f}, {0.f, -0.08f, 0.3f}, {0.f, -0.085f, 0.3f}};
    // The variant comes from scene data, so it is brought into the range of the table before
    // indexing.
    int model = std::clamp(aim_.model, 0, kGunModels - 1);
    // Both are curves over linear values. Raising starts and ends softly, 0.25 giving about 0.16,
    // and the squared kick drops fast, 0.5 giving 0.25.
    float r = aim_.raised * aim_.raised * (3.f - 2.f * aim_.raised), k = aim_.kick * aim_.kick;
    glm::vec3 at = glm::mix(g->transform.localPosition, aimed[model], r);
    at += glm::vec3(0.f, 0.015f * k - 0.12f * aim_.reload, -0.06f * k);
    glm::mat4 pose = glm::translate(base, at);
    pose = glm::rotate(pose, glm::radians(-4.f * (1.f - r)), glm::vec3(0.f, 1.f, 0.f));  // toed in at the hip
    pose =
        glm::rotate(pose, glm::radians(-(model == 0 ? 14.f : 8.f) * k + 25.f * aim_.reload), glm::vec3(1.f, 0.f, 0.f));
    // Each rotation multiplies on the right, so the roll turns about the axis left by the toe-in
    // and the pitch. Changing the order changes the pose.
    pose = glm::rotate(pose, glm::radians(35.f * aim_.reload), glm::vec3(0.f, 0.f, 1.f));
    for (const ModelPart& p : gunModel(model))
        out.viewModel.push_back({p.shape, pose * p.local, p.color, 1.f, p.surface});
    // The flash lasts for the first 0.4 of kKickSeconds; after that the gun is still settling but
    // without fire.
    if (aim_.kick < 0.6f) return;
    // The flash: a hot core and a crossed burst, turned a little each shot, and a light on the room.
    glm::vec3 muzzle = gunMuzzle(model);
    float size = model == 0 ? 0.06f : model == 3 ? 0.1f : 0.08f;
    // Taken from the time of the shot, so the angle holds for the whole flash and differs from
    // shot to shot. At 10.05 s, 73.365 leaves 0.365 and gives about 33 degrees. A quarter turn is
    // range enough, as the cross repeats after 90.
    float spin = static_cast<float>(std::fmod(aim_.shotAt * 7.3, 1.0)) * 90.f;
    glm::mat4 m = glm::rotate(glm::translate(pose, muzzle + glm::vec3(0.f, 0.f, size * 0.6f)), glm::radians(spin),
                              glm::vec3(0.f, 0.f, 1.f));
    glm::vec4 hot{1.f, 0.95f, 0.7f, 1.f}, flame{1.f, 0.62f, 0.15f, 1.f};
    MeshDraw core{MeshShape::Sphere, glm::scale(m, glm::vec3(size * 0.35f)), hot, 1.f, Surface::Plain, true};
    out.viewModel.push_back(core);
    for (float turn : {0.f, 90.f}) {
        glm::mat4 petal = glm::rotate(m, glm::radians(turn), glm::vec3(0.f, 0.f, 1.f));
        out.viewModel.push_back({MeshShape::Box, glm::scale(petal, glm::vec3(size, size * 0.12f, size * 1.4f)), flame,
                                 1.f, Surface::Plain, true});
    }
    // In world space, unlike the parts' own offsets. It is at its strongest in the shot's frame,
    // 2.5, and has dropped to about 1.5 when the flash ends.
    out.lights.push_back({glm::vec3(pose * glm::vec4(muzzle, 1.f)), {1.f, 0.7f, 0.35f}, 2.5f * aim_.kick, 7.f});
}

namespace {

// The shader takes so many; the ones nearest the eye matter most.
void keepNearestLights(std::vector<LightDraw>& lights, glm::vec3 eye) {
    // At or under the limit the lights keep their scene order and no sorting is done. Above it the
    // sort is stable, so lights at equal distance do not trade places and flicker at the cut.
    if (lights.size() <= kMaxLights) return;
    Log::warnOnce("client-lights", std::to_string(lights.size()) + " point lights; the " + std::to_string(kMaxLights) +
                                       " nearest the camera are drawn");
    std::stable_sort(lights.begin(), lights.end(), [eye](const LightDraw& a, const LightDraw& b) {
        return glm::distance(a.position, eye) < glm::distance(b.position, eye);
    });
    lights.resize(kMaxLights);
}

}  // namespace

// Draws a timed effect from its age and adds the mark it leaves. The age counts from the first
// frame the effect was drawn.
void DrawListBuilder::addEffect(const GameObject* g, Effect& fx, double now, DrawList& out) {
    DecalState& st = decals_[&fx];
    // True once for each effect, so its kind is reported in newEffects a single time; the Ref also
    // catches a new effect at a reused address.
    if (st.ref.get() != &fx) {
        st = DecalState{Ref<Effect>(&fx), now, false};
        newEffects.push_back(fx.kind);
    }
    st.seen = true;
    float age = static_cast<float>(now - st.born);
    glm::vec3 at = g->transform.position();
    // Depends on the position alone, so a resting effect gets the same scatter in every frame and
    // its pieces do not jump about.
    uint32_t seed = static_cast<uint32_t>(std::lround(at.x * 131.f + at.y * 977.f + at.z * 3571.f) * 2654435761u);
    if (fx.kind == "explosion")
        addExplosion(at, age, seed, out);
    else
        addImpactPuff(g->transform.localToWorld(), fx.kind, age, seed, out);
    Decoration d;
    if (!decalFor(fx.kind, d)) return;
    // A lifetime of 0 or less means the mark does not fade. Otherwise it stays at full strength
    // until kDecalFade seconds remain.
    float alpha = fx.lifetime > 0.f ? std::clamp((fx.lifetime - age) / kDecalFade, 0.f, 1.f) : 1.f;
    // Lifted off the surface along its normal (the effect's local y).
    glm::mat4 m = glm::translate(g->transform.localToWorld(), glm::vec3(0.f, 0.01f, 0.f));
    out.decals.push_back({glm::scale(m, glm::vec3(d.radius, 1.f, d.radius)), {d.color, d.alpha * alpha}});
}

// Collects UI draws in runs of equal canvas order. Orders 0, 0, 5, 0 give three groups and clear
// `sorted`; build's stable sort then puts the two groups of 0 first, in the order they were met.
void DrawListBuilder::addUiToGroup(GameObject* g, double now, UiGroups& ui) {
    // Noted before the object is drawn, so that lookFor finds the panel at age 0 in its very first
    // frame and it does not flash up at full size.
    if (slidesIn(g)) {
        PanelState& st = panels_[g];
        if (st.ref.get() != g) st = PanelState{Ref<GameObject>(g), now, false};
        st.seen = true;
    }
    int order = canvasOrder(g);
    if (ui.groups.empty() || ui.groups.back().first != order) {
        if (!ui.groups.empty() && order < ui.groups.back().first) ui.sorted = false;
        ui.groups.push_back({order, {}});
    }
    addUiObject(g, now, ui.groups.back().second);
}

// Spreads one active object over the lists. Each part checks its own component, so one object can
// give a mesh, a light, an effect and UI at once.
void DrawListBuilder::addObject(GameObject* g, const GameObject* camObj, double now, DrawList& out, UiGroups& ui) {
    addSceneryDetails(g, out);
    if (MeshRenderer* mr = g->getComponent<MeshRenderer>(); mr && mr->enabled())
        addMeshes(g, *mr, camObj && g->transform.isChildOf(&camObj->transform), now, out);
    if (Light* l = g->getComponent<Light>(); l && l->enabled() && l->intensity > 0.f && l->range > 0.f)
        out.lights.push_back({g->transform.position(), {l->color.r, l->color.g, l->color.b}, l->intensity, l->range});
    if (Effect* fx = g->getComponent<Effect>(); fx && fx->enabled()) addEffect(g, *fx, now, out);
    if (g->getComponent<RectTransform>() || g->getComponent<StarEffect>()) addUiToGroup(g, now, ui);
}

// Builds the whole frame. The tracking steps come first because the drawing steps read their start
// times and aim_. The maps are swept after the walk, when every live entry has been marked.
void DrawListBuilder::build(SceneManager& scenes, double now, DrawList& out) {
    out.clear();
    trackAnimators(scenes, now);
    cannonLook_.begin(now, [this](const Animator* a) { return triggerStarted(a, "FireInTheHole"); });
    // Looked up once a frame: which button the pointer holds down, and which the mouse is over.
    pressed_ = Input::pointerHeld() ? UiPointer::topmostAt(scenes, Input::pointerPosition()) : nullptr;
    hovered_ = hover && !Input::pointerHeld() ? UiPointer::topmostAt(scenes, *hover) : nullptr;
    // True for the one build in which the pointer comes to hold a different button, which includes
    // sliding onto it while held down. The fire button is left out.
    buttonPressed = pressed_ && pressed_ != lastPressed_ && !hasLook(pressed_->gameObject(), LookKind::FireButton);
    lastPressed_ = pressed_;
    // Holds the kinds that appeared in this build alone, so the caller must read it before the
    // next one.
    newEffects.clear();

    Camera* cam = nullptr;
    const GameObject* camObj = mainCameraObject(scenes, cam);
    if (camObj) {
        out.hasCamera = true;
        out.eye = camObj->transform.position();
        out.view = viewFromPose(out.eye, camObj->transform.rotation());
        out.fieldOfView = cam->fieldOfView;
        out.nearClip = cam->nearClip;
        out.farClip = cam->farClip;
    }
    // Needs the camera found above, as a gun counts as held when it hangs under it.
    trackGun(scenes, camObj, now);
    out.atmosphere = atmosphereOf(scenes);
    // A scoped gun implies a camera, so the angle was set afresh a few lines up and the division
    // does not build up over frames.
    if (aim_.scoped) out.fieldOfView /= kScopeZoom;

    for (auto& [k, st] : decals_) st.seen = false;
    for (auto& [k, st] : panels_) st.seen = false;
    UiGroups ui;
    // The persistent scene goes first, so at equal canvas order the active scene's UI is drawn
    // over it.
    for (Scene* s : {&scenes.persistent(), &scenes.active()})
        for (auto& o : s->objects())
            if (o->activeInHierarchy()) addObject(o.get(), camObj, now, out, ui);
    std::erase_if(decals_, [](const auto& kv) { return !kv.second.seen; });
    // A panel that was not shown this frame is forgotten, which makes it slide in again when it
    // reopens.
    std::erase_if(panels_, [](const auto& kv) { return !kv.second.seen; });
    keepNearestLights(out.lights, out.eye);
    if (!ui.sorted)
        std::stable_sort(ui.groups.begin(), ui.groups.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [order, items] : ui.groups)
        for (auto& d : items) out.ui.push_back(std::move(d));
    addFocusRing(now, out.ui);
}

void DrawListBuilder::addFocusRing(double now, std::vector<UiDraw>& out) {
    if (!focus || !focusRing_.seen) return;
    // Set again by addUiObject whenever the focused object is drawn. Clearing it here keeps an old
    // ring from staying up after the object is hidden.
    focusRing_.seen = false;
    // A bright double outline over everything, breathing a little so it catches the eye.
    float pulse = 0.5f + 0.5f * std::sin(static_cast<float>(now) * 6.f);
    glm::vec2 c = focusRing_.centre;
    struct Band {
        float gap, thick;
        glm::vec4 colour;
    };
    // A dark band outside the bright one keeps the ring clear on light panels too.
    const Band bands[] = {{kFocusGap + kFocusThickness + 3.f * pulse, 4.f, {0.f, 0.f, 0.f, 0.7f}},
                          {kFocusGap + 3.f * pulse, kFocusThickness, {1.f, 0.85f, 0.1f, 1.f}}};
    for (const Band& b : bands) {
        glm::vec2 half = focusRing_.size * 0.5f + glm::vec2(b.gap);
        glm::vec4 colour = b.colour;
        colour.a *= focusRing_.alpha;
        // Both bars are longer by the thickness, so they meet in full corners. A 100 by 40 object
        // with a gap of 10 and a thickness of 4 gets bars of 124 by 4 and 4 by 64.
        glm::vec2 w(half.x * 2.f + b.thick, b.thick), h(b.thick, half.y * 2.f + b.thick);
        out.push_back(rect(c + glm::vec2(0.f, half.y), w, colour));
        out.push_back(rect(c - glm::vec2(0.f, half.y), w, colour));
        out.push_back(rect(c + glm::vec2(half.x, 0.f), h, colour));
        out.push_back(rect(c - glm::vec2(half.x, 0.f), h, colour));
    }
    glm::vec2 lo, hi;
    // Clips the 8 rectangles just pushed, two bands of four sides each; the number must follow any
    // change to the loop above. The 20 units of slack leave room for the ring around an entry at
    // the edge of the viewport.
    if (ScrollRect::clipOf(focus, lo, hi))
        for (size_t i = out.size() - 8; i < out.size(); ++i) clipTo(out[i], lo - glm::vec2(20.f), hi + glm::vec2(20.f));
}

}  // namespace rs::client
