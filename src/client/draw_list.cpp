#include "client/draw_list.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/animator.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/scene_manager.h"
#include "engine/ui.h"
#include "engine/ui_pointer.h"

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
bool isHitBadge(const GameObject* g) { return g->name == "HitScoreGO" || g->name == "HitScoreGO2"; }

// Grows past full size, then settles: t in [0, kPopSeconds].
float popScale(float t) {
    constexpr float kRise = 0.15f;
    if (t < kRise) return 0.6f + 0.65f * (t / kRise);
    float u = std::min(1.f, (t - kRise) / (DrawListBuilder::kPopSeconds - kRise));
    return 1.25f - 0.25f * u;
}

struct Decoration {
    glm::vec3 color;
    float alpha;
    float radius;  // metres
};

bool decalFor(const std::string& kind, Decoration& d) {
    if (kind == "nodecal") return false;  // the surface keeps no mark
    if (kind == "concrete") d = {{0.22f, 0.21f, 0.2f}, 1.f, 0.045f};
    else if (kind == "wood") d = {{0.2f, 0.11f, 0.05f}, 1.f, 0.04f};
    else if (kind == "metal") d = {{0.28f, 0.3f, 0.34f}, 1.f, 0.035f};
    else if (kind == "blood") d = {{0.45f, 0.02f, 0.02f}, 0.9f, 0.08f};
    else if (kind == "water") d = {{0.75f, 0.85f, 1.f}, 0.6f, 0.12f};
    else if (kind == "glass") d = {{0.9f, 0.95f, 1.f}, 0.7f, 0.05f};
    else d = {{0.04f, 0.04f, 0.04f}, 1.f, 0.03f};  // "normal", "melee" and the rest: a hole
    return true;
}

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

int canvasOrder(const GameObject* g) {
    const GameObject* root = g;
    while (root->parent()) root = root->parent();
    Canvas* c = root->getComponent<Canvas>();
    return c ? c->sortOrder : 0;
}

}  // namespace

void DrawList::clear() {
    hasCamera = false;
    opaque.clear();
    transparent.clear();
    viewModel.clear();
    decals.clear();
    ui.clear();
}

glm::mat4 viewFromPose(glm::vec3 position, const glm::quat& rotation) {
    glm::mat4 pose = glm::translate(glm::mat4(1.f), position) * glm::mat4_cast(glm::normalize(rotation));
    return glm::scale(glm::mat4(1.f), glm::vec3(1.f, 1.f, -1.f)) * glm::inverse(pose);
}

SpriteLook spriteLook(const std::string& sprite) {
    SpriteLook look;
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

void DrawListBuilder::trackAnimators(SceneManager& scenes, double now) {
    for (auto& [k, st] : animators_) st.seen = false;
    for (auto& [k, st] : stars_) st.seen = false;
    for (Scene* s : {&scenes.persistent(), &scenes.active()})
        for (auto& o : s->objects()) {
            if (Animator* a = o->getComponent<Animator>()) {
                AnimState& st = animators_[a];
                if (st.ref.get() != a) st = AnimState{Ref<Animator>(a), {}, {}, false};  // a new object here
                st.seen = true;
                for (const auto& [name, count] : a->triggers) {
                    int& known = st.counts[name];
                    if (count > known) st.started[name] = now;
                    known = count;
                }
            }
            if (StarEffect* fx = o->getComponent<StarEffect>()) {
                StarState& st = stars_[fx];
                if (st.ref.get() != fx) st = StarState{Ref<StarEffect>(fx), 0, -1e9, false};
                st.seen = true;
                if (fx->plays > st.plays) st.started = now;
                st.plays = fx->plays;
            }
        }
    std::erase_if(animators_, [](const auto& kv) { return !kv.second.seen; });
    std::erase_if(stars_, [](const auto& kv) { return !kv.second.seen; });
}

double DrawListBuilder::triggerStarted(const Animator* a, const std::string& trigger) const {
    auto it = animators_.find(a);
    if (it == animators_.end()) return -1e9;
    auto t = it->second.started.find(trigger);
    return t == it->second.started.end() ? -1e9 : t->second;
}

namespace {
struct Tint {
    glm::vec3 color{1.f};
    float amount = 0.f;
};
}  // namespace

DrawListBuilder::Look DrawListBuilder::lookFor(const GameObject* g, double now) const {
    Look look;
    for (const GameObject* a = g; a; a = a->parent()) {
        const Animator* anim = a->getComponent<Animator>();
        if (!anim) continue;
        auto* rt = a->getComponent<RectTransform>();
        glm::vec2 pivot = rt ? rt->screenCenter() : glm::vec2(0.f);
        float shown = static_cast<float>(now - triggerStarted(anim, "showScore"));
        if (isHitBadge(a)) {
            if (shown < 0.f || shown >= kBadgeSeconds) {
                look.hidden = true;
                return look;
            }
            look.alpha *= std::clamp((kBadgeSeconds - shown) / 0.3f, 0.f, 1.f);
        }
        if (shown >= 0.f && shown < kPopSeconds) {
            look.scale *= popScale(shown);
            look.pivot = pivot;
        }
    }
    return look;
}

void DrawListBuilder::addStars(const GameObject* g, StarEffect& fx, double now, std::vector<UiDraw>& out) {
    // Without a rectangle of its own the row sits under the top of the parent panel.
    glm::vec2 centre(960.f, 700.f);
    float width = 300.f;
    if (auto* rt = g->getComponent<RectTransform>()) {
        centre = rt->screenCenter();
        width = rt->size.x;
    } else if (const GameObject* p = g->parent()) {
        if (auto* prt = p->getComponent<RectTransform>()) {
            centre = prt->screenCenter() + glm::vec2(0.f, prt->size.y * 0.5f - prt->size.y * 0.18f);
            width = std::min(prt->size.x * 0.3f, 330.f);
        }
    }
    auto it = stars_.find(&fx);
    double started = it == stars_.end() ? -1e9 : it->second.started;
    float star = width / 3.f * 0.7f;
    for (int i = 0; i < 3; ++i) {
        UiDraw d;
        d.kind = UiKind::Star;
        d.center = centre + glm::vec2((static_cast<float>(i) - 1.f) * width / 3.f, 0.f);
        bool earned = i < fx.starCount;
        float t = static_cast<float>(now - started) - kStarStagger * static_cast<float>(i);
        float s = 1.f;
        if (earned && t < 0.f) earned = false;  // not popped in yet
        if (earned && t < kPopSeconds) s = popScale(t);
        d.size = glm::vec2(star * s);
        d.color = earned ? glm::vec4(1.f, 0.82f, 0.1f, 1.f) : glm::vec4(0.3f, 0.3f, 0.36f, 0.9f);
        out.push_back(d);
    }
}

void DrawListBuilder::addUiObject(const GameObject* g, SceneManager& scenes, double now, std::vector<UiDraw>& out) {
    auto* rt = g->getComponent<RectTransform>();
    Look look = lookFor(g, now);
    if (look.hidden) return;
    if (!rt) {
        if (StarEffect* fx = g->getComponent<StarEffect>(); fx && fx->enabled()) addStars(g, *fx, now, out);
        return;
    }
    glm::vec2 centre = rt->screenCenter(), size = rt->size;
    if (look.scale != 1.f) {
        centre = look.pivot + (centre - look.pivot) * look.scale;
        size *= look.scale;
    }
    Tint tint;
    // The newest hit-list entry grows and glows when "hit" fires on the list.
    if (const GameObject* list = g->parent()) {
        if (const Animator* anim = list->getComponent<Animator>()) {
            float t = static_cast<float>(now - triggerStarted(anim, "hit"));
            if (t >= 0.f && t < kPopSeconds) {
                const GameObject* newest = nullptr;
                for (Transform* c : list->transform.children()) {
                    Text* txt = c->gameObject()->getComponent<Text>();
                    if (txt && txt->text != "-" && !txt->text.empty()) newest = c->gameObject();
                }
                if (newest == g) {
                    float k = 1.f - t / kPopSeconds;
                    size *= 1.f + 0.5f * k;
                    tint = {{1.f, 0.85f, 0.2f}, k};
                }
            }
        }
    }
    auto finish = [&](glm::vec4 c) {
        c = glm::vec4(glm::mix(glm::vec3(c), tint.color, tint.amount), c.a * look.alpha);
        return c;
    };
    auto push = [&](UiDraw d) {
        if (d.kind == UiKind::Pie && d.fill <= 0.f) return;
        if (d.color.a > 0.002f && d.size.x > 0.f && d.size.y > 0.f) out.push_back(std::move(d));
    };

    Button* button = g->getComponent<Button>();
    if (Image* img = g->getComponent<Image>(); img && img->enabled()) {
        SpriteLook sl = spriteLook(img->sprite);
        glm::vec4 c = toVec(img->color) * sl.tint;
        if (button && !button->interactable) {
            float lum = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
            c = glm::vec4(glm::vec3(0.25f + lum * 0.35f), c.a * 0.85f);
        } else if (button && Input::pointerHeld() && UiPointer::topmostAt(scenes, Input::pointerPosition()) == button) {
            c = glm::vec4(glm::vec3(c) * 0.7f, c.a);
        }
        UiDraw d;
        d.center = centre;
        d.size = size;
        d.color = finish(c);
        if (!sl.digits.empty()) {
            d.kind = UiKind::Text;
            d.text = sl.digits;
            d.fontSize = std::min(rt->size.x, rt->size.y) * 0.7f;
            d.scale = size.x / std::max(rt->size.x, 1e-3f);
        } else if (img->filled && std::abs(size.x - size.y) < 1.f) {
            d.kind = UiKind::Pie;  // a square dial fills around
            d.fill = std::clamp(img->fillAmount, 0.f, 1.f);
        } else if (img->filled) {
            float f = std::clamp(img->fillAmount, 0.f, 1.f);
            d.center.x = centre.x - size.x * 0.5f + size.x * f * 0.5f;
            d.size.x = size.x * f;
        } else if (sl.round) {
            d.kind = UiKind::Pie;
        }
        push(d);
    }
    if (RawImage* raw = g->getComponent<RawImage>(); raw && raw->enabled()) {
        UiDraw d;
        d.center = centre;
        d.size = size;
        d.color = finish(toVec(raw->color));
        // A downloaded picture is drawn as itself.
        if (raw->texture.rfind("crosspromo:", 0) == 0) {
            d.kind = UiKind::Picture;
            d.text = raw->texture;
        }
        push(d);
    }
    auto bar = [&](float t, float handleShare, glm::vec4 fillColor) {
        t = std::clamp(t, 0.f, 1.f);
        bool vertical = size.y > size.x;
        float len = vertical ? size.y : size.x, thick = vertical ? size.x : size.y;
        glm::vec2 axis = vertical ? glm::vec2(0, 1) : glm::vec2(1, 0);
        glm::vec2 start = centre - axis * (len * 0.5f);
        push(rect(centre, size, finish({0.12f, 0.12f, 0.14f, 0.8f})));
        if (handleShare <= 0.f) {
            // Slider: the fill up to the value, then a handle at it.
            glm::vec2 fillSize = vertical ? glm::vec2(thick, len * t) : glm::vec2(len * t, thick);
            push(rect(start + axis * (len * t * 0.5f), fillSize, finish(fillColor)));
            push(rect(start + axis * (len * t), glm::vec2(thick * 1.5f), finish({1.f, 1.f, 1.f, 0.95f})));
        } else {
            float h = len * handleShare;
            glm::vec2 hs = vertical ? glm::vec2(thick, h) : glm::vec2(h, thick);
            push(rect(start + axis * (h * 0.5f + (len - h) * t), hs, finish(fillColor)));
        }
    };
    if (Slider* sl = g->getComponent<Slider>(); sl && sl->enabled()) {
        float range = sl->maxValue - sl->minValue;
        bar(range != 0.f ? (sl->value - sl->minValue) / range : 0.f, 0.f, {1.f, 0.6f, 0.1f, 0.95f});
    }
    if (Scrollbar* sb = g->getComponent<Scrollbar>(); sb && sb->enabled()) bar(sb->value, 0.2f, {0.85f, 0.85f, 0.9f, 0.95f});
    if (Text* t = g->getComponent<Text>(); t && t->enabled() && !t->text.empty()) {
        UiDraw d;
        d.kind = UiKind::Text;
        d.center = centre;
        d.size = size;
        d.text = t->text;
        d.fontSize = static_cast<float>(t->fontSize);
        d.scale = size.y / std::max(rt->size.y, 1e-3f);
        d.color = finish(toVec(t->color));
        if (button && !button->interactable) d.color.a *= 0.6f;
        if (const GameObject* p = g->parent())
            if (Button* pb = p->getComponent<Button>(); pb && !pb->interactable) d.color.a *= 0.6f;
        push(d);
    }
    if (Animator* anim = g->getComponent<Animator>()) {
        // The tournament's best-shot banner.
        float t = static_cast<float>(now - triggerStarted(anim, "HitHighest"));
        if (t >= 0.f && t < 1.2f) {
            float s = t < kPopSeconds ? popScale(t) : 1.f;
            push({UiKind::Text, centre, size * s, finish({1.f, 0.85f, 0.15f, std::min(1.f, (1.2f - t) / 0.3f)}), 1.f,
                  "Amazing Shot!", 56.f, s});
        }
    }
    if (StarEffect* fx = g->getComponent<StarEffect>(); fx && fx->enabled()) addStars(g, *fx, now, out);
}

void DrawListBuilder::addMeshes(const GameObject* g, const MeshRenderer& mr, bool underCamera, DrawList& out) const {
    glm::mat4 world = g->transform.localToWorld();
    glm::vec4 color = toVec(mr.color);
    auto& list = underCamera ? out.viewModel : (color.a < 0.999f ? out.transparent : out.opaque);
    glm::vec3 s = mr.size;
    switch (mr.shape) {
        case MeshShape::Box: list.push_back({MeshShape::Box, glm::scale(world, s), color}); break;
        case MeshShape::Sphere: list.push_back({MeshShape::Sphere, glm::scale(world, glm::vec3(s.x)), color}); break;
        case MeshShape::Cylinder:
            list.push_back({MeshShape::Cylinder, glm::scale(world, glm::vec3(s.x, s.y, s.x)), color});
            break;
        case MeshShape::Plane: list.push_back({MeshShape::Plane, glm::scale(world, glm::vec3(s.x, 1.f, s.z)), color}); break;
        case MeshShape::Capsule: {
            // Total height size.y: a tube between two half-sphere ends.
            float r = s.x, tube = std::max(0.f, s.y - 2.f * r);
            list.push_back({MeshShape::Cylinder, glm::scale(world, glm::vec3(r, tube, r)), color});
            for (float end : {-0.5f, 0.5f}) {
                glm::mat4 m = glm::translate(world, glm::vec3(0.f, end * tube, 0.f));
                list.push_back({MeshShape::Sphere, glm::scale(m, glm::vec3(r)), color});
            }
            break;
        }
    }
}

void DrawListBuilder::build(SceneManager& scenes, double now, DrawList& out) {
    out.clear();
    trackAnimators(scenes, now);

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

    for (auto& [k, st] : decals_) st.seen = false;
    std::vector<std::pair<int, std::vector<UiDraw>>> uiGroups;
    bool sorted = true;
    for (Scene* s : {&scenes.persistent(), &scenes.active()})
        for (auto& o : s->objects()) {
            GameObject* g = o.get();
            if (!g->activeInHierarchy()) continue;
            if (MeshRenderer* mr = g->getComponent<MeshRenderer>(); mr && mr->enabled())
                addMeshes(g, *mr, camObj && g->transform.isChildOf(&camObj->transform), out);
            if (Effect* fx = g->getComponent<Effect>(); fx && fx->enabled()) {
                DecalState& st = decals_[fx];
                if (st.ref.get() != fx) st = DecalState{Ref<Effect>(fx), now, false};
                st.seen = true;
                Decoration d;
                if (decalFor(fx->kind, d)) {
                    float age = static_cast<float>(now - st.born);
                    float alpha = fx->lifetime > 0.f ? std::clamp((fx->lifetime - age) / kDecalFade, 0.f, 1.f) : 1.f;
                    // Lifted off the surface along its normal (the effect's local y).
                    glm::mat4 m = glm::translate(g->transform.localToWorld(), glm::vec3(0.f, 0.01f, 0.f));
                    out.decals.push_back({glm::scale(m, glm::vec3(d.radius, 1.f, d.radius)), {d.color, d.alpha * alpha}});
                }
            }
            if (g->getComponent<RectTransform>() || g->getComponent<StarEffect>()) {
                int order = canvasOrder(g);
                if (uiGroups.empty() || uiGroups.back().first != order) {
                    if (!uiGroups.empty() && order < uiGroups.back().first) sorted = false;
                    uiGroups.push_back({order, {}});
                }
                addUiObject(g, scenes, now, uiGroups.back().second);
            }
        }
    std::erase_if(decals_, [](const auto& kv) { return !kv.second.seen; });
    if (!sorted)
        std::stable_sort(uiGroups.begin(), uiGroups.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [order, items] : uiGroups)
        for (auto& d : items) out.ui.push_back(std::move(d));
}

}  // namespace rs::client
