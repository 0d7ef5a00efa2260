/*
 * Thin entry points through which the rest of the program reaches the simulated services: world
 * settings, clients, analytics and the views the window draws. Most calls forward to a singleton.
 * A run is attached after its world has been set up, since attach reads the network state from it,
 * and the report later reads the event file kept beside the preference store.
 */
#include "ads/services.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "ads/get_image_from_url.h"
#include "ads/reward_dispatch.h"
#include "engine/application.h"
#include "engine/engine.h"
#include "platform/ad_network_client.h"
#include "platform/analytics_client.h"
#include "platform/analytics_report.h"
#include "platform/consent_client.h"
#include "platform/http_image.h"
#include "platform/service_clock.h"
#include "platform/service_step.h"
#include "platform/service_world.h"

namespace rs::services {

void resetWorld(bool online) { ServiceWorld::get().reset(online); }
bool loadWorld(const std::string& file, std::string& error) { return ServiceWorld::get().load(file, error); }
bool setWorld(const std::string& path, const std::string& value, std::string& error) {
    return ServiceWorld::get().set(path, value, error);
}

void setNet(bool online) {
    std::string ignored;
    // The world and Application each hold an online state, so both are set here to keep them in
    // step.
    ServiceWorld::get().set("net", online ? "true" : "false", ignored);
    Application::setOnline(online);
}

std::string worldValues() {
    // Compact output on one line; the replace handler substitutes invalid UTF-8 bytes, where the
    // default handler would throw.
    return ServiceWorld::get().values().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
bool loadWorldText(const std::string& text, std::string& error) {
    return ServiceWorld::get().loadText(text, "of the replay", error);
}

nlohmann::json worldRecord() {
    nlohmann::json r = ServiceWorld::get().record();
    r["linksOpened"] = Application::openedLinks();
    return r;
}

void attach(Engine& engine) {
    // Clients and reward receivers left from an earlier run are cleared before the hook lets this
    // engine's frames step the services.
    resetServiceClients();
    clearRewardReceivers();
    Application::setOnline(ServiceWorld::get().net());
    engine.serviceHook = [](float seconds) { return stepServices(seconds); };
}

std::string analyticsPathFor(const std::string& prefsPath) {
    if (prefsPath.empty() || prefsPath == ":memory:") return "";
    // Only the directory is kept: "save/prefs.db" gives "save/analytics.db", and a bare "prefs.db"
    // gives "analytics.db" in the working directory.
    return (std::filesystem::path(prefsPath).parent_path() / "analytics.db").string();
}

void openAnalyticsStore(const std::string& prefsPath) { AnalyticsClient::get().openStore(analyticsPathFor(prefsPath)); }
// The empty path is also what openAnalyticsStore passes for an in-memory preference store.
void closeAnalyticsStore() { AnalyticsClient::get().openStore(""); }

namespace {
// A fresh file beside `path`, renamed over it: a link at `path` is replaced, never written through.
bool writeReplacing(const std::string& path, const std::string& text, std::string& why) {
    // The temporary file shares the target's directory, so the rename stays within one file
    // system; mkstemp fills in the X's in place.
    std::string tmp = path + ".tmp-XXXXXX";
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    ::fchmod(fd, 0644);
    size_t done = 0;
    // write may accept only part of the text, so the loop resumes at `done`; an interrupted call
    // is retried, other failures end it.
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    const bool written = done == text.size();
    why = written ? "" : std::strerror(errno);
    // A close error is kept only if the writing succeeded, so the first cause is the one reported.
    // From here an empty `why` means success, and the rename depends on it.
    if (::close(fd) != 0 && written) why = std::strerror(errno);
    if (why.empty() && ::rename(tmp.c_str(), path.c_str()) != 0) why = std::strerror(errno);
    if (why.empty()) return true;
    ::unlink(tmp.c_str());
    return false;
}
}  // namespace

int printReport(const std::string& prefsPath, const std::string& csvPath, std::ostream& out) {
    namespace fs = std::filesystem;
    std::string db = analyticsPathFor(prefsPath);
    std::vector<std::string> names;
    std::string error;
    std::error_code ec;
    // symlink_status does not follow links, so a link is seen as a link and refused below.
    const fs::file_type type = db.empty() ? fs::file_type::not_found : fs::symlink_status(db, ec).type();
    // A missing store is no error: `names` stays empty, and the funnel is still printed and
    // written as CSV.
    if (type == fs::file_type::not_found) {
        out << "no analytics recorded yet" << (db.empty() ? "" : " (" + db + ")") << "\n";
    } else if (type != fs::file_type::regular) {
        // A FIFO would never end the read; a link is not the game's own file.
        out << "cannot read " << db << ": "
            << (type == fs::file_type::symlink ? "it is a symbolic link" : "it is not a regular file") << "\n";
        return 1;
    } else if (!readEventNames(db, names, error)) {
        out << "cannot read " << db << ": " << error << "\n";
        return 1;
    }
    Funnel f = funnelFromEvents(names);
    printFunnel(f, out);
    std::ostringstream csv;
    writeFunnelCsv(f, csv);
    if (!writeReplacing(csvPath, csv.str(), error)) {
        out << "cannot write " << csvPath << ": " << error << "\n";
        return 1;
    }
    out << "written to " << csvPath << "\n";
    return 0;
}

std::optional<FullScreenView> fullScreenAd() {
    auto c = AdNetworkClient::cover();
    if (!c) return std::nullopt;
    // Both times are on the service clock. An ad ending at 12 shows 2.5 seconds left at 9.5, and 0
    // rather than a negative number at 13.
    double left = c->endsAt - ServiceClock::get().now();
    return FullScreenView{c->network, c->format, left > 0 ? left : 0};
}

void closeFullScreenAd() { AdNetworkClient::closeCover(); }

std::vector<BannerView> banners() {
    std::vector<BannerView> out;
    for (AdNetworkClient* n : {&AdNetworkClient::admob(), &AdNetworkClient::audience()})
        for (const BannerInfo& b : n->banners()) out.push_back({b.network, b.format, static_cast<int>(b.slot)});
    return out;
}

bool consentFormShowing() { return ConsentClient::get().formShowing(); }
void dismissConsentForm() { ConsentClient::get().dismissForm(); }

std::optional<PictureView> picture(const std::string& textureName) {
    const DownloadedImage* img = GetImageFromURL::picture(textureName);
    if (!img || img->rgba.empty()) return std::nullopt;
    // The view borrows the stored image's pixels without copying them, so it must not be used
    // after that picture is cleared.
    return PictureView{img->width, img->height, img->rgba.data()};
}

}  // namespace rs::services
