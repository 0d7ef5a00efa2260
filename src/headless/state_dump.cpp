#include "headless/state_dump.h"

#include <fstream>
#include <set>

#include "ads/analytics_record.h"
#include "ads/services.h"
#include "engine/application.h"
#include "engine/bindings.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "cannon/knock_counter.h"
#include "headless/cannon_aim.h"
#include "headless/pressables.h"
#include "shooting/raycastfire.h"
#include "engine/camera.h"

namespace rs {

namespace {
nlohmann::json prefsJson(PrefsStore& store) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, v] : store.all()) {
        switch (v.type) {
            case PrefValue::Type::Int: out[key] = v.i; break;
            case PrefValue::Type::Float: out[key] = static_cast<double>(v.f); break;
            case PrefValue::Type::String: out[key] = v.s; break;
        }
    }
    return out;
}

void collectTexts(Scene& scene, nlohmann::json& out) {
    for (auto& o : scene.objects())
        if (o->activeInHierarchy() && !o->isPendingDestroy())
            if (auto* t = o->getComponent<Text>(); t && t->enabled()) out[o->path()] = t->text;
}

nlohmann::json point(glm::vec2 p) { return {p.x, p.y}; }

// Where a press would land to reach each element: its centre, and for a slider or scroll bar the
// two ends of its track.
nlohmann::json pressableJson(SceneManager& sm) {
    nlohmann::json out = nlohmann::json::object();
    for (const Pressable& p : pressables(sm)) {
        nlohmann::json e = {{"at", point(p.obj->getComponent<RectTransform>()->screenCenter())}};
        if (p.slider || p.bar) {
            Track t = p.slider ? p.slider->track() : p.bar->track();
            e["from"] = point(t.at(0.f));
            e["to"] = point(t.at(1.f));
        }
        out[p.obj->path()] = e;
    }
    return out;
}

// For each tag of a collider still in play, where the nearest such object appears on the screen.
nlohmann::json tagsOnScreen(SceneManager& sm) {
    std::set<std::string> tags;
    for (auto& o : sm.active().objects())
        if (!o->tag.empty() && o->tag != "Untagged" && o->getComponent<Collider>()) tags.insert(o->tag);
    nlohmann::json out = nlohmann::json::object();
    for (const std::string& tag : tags)
        if (auto at = screenPointOfNearest(sm, tag)) out[tag] = point(*at);
    return out;
}

// What the gun's ray hits now and where that appears on the screen (shooting scenes).
nlohmann::json aimJson(SceneManager& sm) {
    raycastfire* gun = raycastfire::instance.get();
    GameObject* camera = sm.active().find("MainCamera");
    Camera* cam = camera ? camera->getComponent<Camera>() : nullptr;
    if (!gun || !cam) return nullptr;
    RaycastHit hit;
    if (!Engine::current().physics().raycast(gun->transform().position(), gun->transform().forward(), gun->range,
                                             gun->mask, hit))
        return nullptr;
    glm::vec3 p = cam->worldToScreenPoint(hit.point);
    return {{"tag", hit.collider->gameObject()->tag}, {"at", {p.x, p.y}}};
}

// The control the keys' or controller's focus ring is on, if it shows.
nlohmann::json focusJson(Engine& engine) {
    const GameObject* f = engine.focus().shownFocus();
    if (!f) return nullptr;
    auto* rt = f->getComponent<RectTransform>();
    nlohmann::json at = rt ? point(rt->screenCenter()) : nlohmann::json(nullptr);
    return {{"object", f->path()}, {"at", at}};
}

// The full-screen ad over the game, if one covers it now.
nlohmann::json fullScreenAdJson() {
    auto ad = services::fullScreenAd();
    if (!ad) return nullptr;
    return {{"network", ad->network}, {"format", ad->format}, {"secondsLeft", ad->secondsLeft}};
}

// The cannon stage's knock counts, or null outside the cannon mode.
nlohmann::json knocksJson() {
    KnockCounter* k = KnockCounter::instance.get();
    if (!k) return nullptr;
    return {{"counter", k->counter}, {"levelCounter", k->levelCounter}};
}

nlohmann::json servicesJson(SceneManager& sm) {
    nlohmann::json ads = ClassDB::fieldsJson(sm, "AdsManager");
    nlohmann::json fb = ClassDB::fieldsJson(sm, "FirebaseManager");
    return {{"AdsManager", ads}, {"FirebaseManager", fb}, {"world", services::worldRecord()}};
}
}  // namespace

nlohmann::json stateDocument(Engine& engine) {
    nlohmann::json texts = nlohmann::json::object();
    collectTexts(engine.scenes().persistent(), texts);
    collectTexts(engine.scenes().active(), texts);
    return {{"prefs", prefsJson(engine.prefs())},
            {"events", sentAnalyticsEvents()},
            {"eventProblems", analyticsNameProblems()},
            {"log", Log::lines()},
            {"scene", engine.scenes().active().name()},
            {"timeScale", Time::timeScale()},
            {"frames", Time::frameCount()},
            {"texts", texts},
            {"pressable", pressableJson(engine.scenes())},
            {"tagsOnScreen", tagsOnScreen(engine.scenes())},
            {"aim", aimJson(engine.scenes())},
            {"focus", focusJson(engine)},
            {"fullScreenAd", fullScreenAdJson()},
            {"knocks", knocksJson()},
            {"services", servicesJson(engine.scenes())}};
}

bool writeStateDocument(Engine& engine, const std::string& path) {
    std::ofstream out(path);
    if (!out) {
        Log::error("cannot write the state document to " + path);
        return false;
    }
    // A stored string or a log line need not be UTF-8 (a store file from elsewhere, a script's bytes):
    // such bytes are written as U+FFFD rather than ending the run.
    out << stateDocument(engine).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    return true;
}

}  // namespace rs
