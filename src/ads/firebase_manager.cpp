#include "ads/firebase_manager.h"

#include "ads/single_instance.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "platform/analytics_client.h"

namespace rs {

Ref<FirebaseManager> FirebaseManager::Instance;
std::atomic<bool> FirebaseManager::isInitialized{false};
std::atomic<bool> FirebaseManager::isVariablesFetched{false};

void FirebaseManager::resetStatics() {
    Instance.reset();
    isInitialized = false;
    isVariablesFetched = false;
}

void FirebaseManager::awake() { keepFirstInstance(Instance, this); }

void FirebaseManager::onDestroy() {
    if (Instance.get() == this) Instance.reset();
}

void FirebaseManager::LogCustomEvent(const std::string& modeName, const std::string& levelStatus, int levelNo) {
    LogCustomEvent(modeName + "_" + levelStatus + "_" + std::to_string(levelNo));
}

void FirebaseManager::LogCustomEvent(const std::string& eventName) {
    Log::info(eventName);
    AnalyticsClient::get().logEvent(eventName);
}

}  // namespace rs
