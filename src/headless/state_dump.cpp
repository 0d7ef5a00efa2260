#include "headless/state_dump.h"

#include <fstream>

#include "ads/analytics_record.h"
#include "ads/services.h"
#include "engine/application.h"
#include "engine/bindings.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/ui.h"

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
