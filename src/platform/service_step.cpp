/*
 * Runs the services' share of a frame and clears the clients between runs, remembering the last
 * background state so that the ad client hears only of changes.
 */
#include "platform/service_step.h"

#include "engine/application.h"
#include "platform/ad_network_client.h"
#include "platform/consent_client.h"
#include "platform/remote_config_client.h"
#include "platform/service_clock.h"
#include "platform/service_world.h"

namespace rs {

namespace {
bool g_background = false;
}

bool stepServices(double realSeconds) {
    Application::setOnline(ServiceWorld::get().net());
    bool background = Application::inBackground();
    if (background != g_background) {
        g_background = background;
        AdNetworkClient::admob().appStateChanged(!background);
    }
    ServiceClock::get().advance(realSeconds);
    return !AdNetworkClient::cover().has_value();
}

void resetServiceClients() {
    ServiceClock::get().clear();
    AdNetworkClient::resetAll();
    RemoteConfigClient::get().reset();
    ConsentClient::get().reset();
    // Read afresh so that the first step of a new run reports no change unless one has happened
    // since.
    g_background = Application::inBackground();
}

}  // namespace rs
