/*
 * Downloads the cross-promotion picture and shows it, and opens the store link on request. The
 * picture stays hidden from start() until a download succeeds; the result is stored under a name
 * made from its link, and the raw image refers to it by that name. The store is shared by all
 * instances and lasts until clearPictures().
 */
#include "ads/get_image_from_url.h"

#include <map>

#include "ads/firebase_manager.h"
#include "engine/frame_thread.h"
#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "platform/http_image.h"

namespace rs {

namespace {
std::map<std::string, DownloadedImage>& pictures() {
    static std::map<std::string, DownloadedImage> p;
    return p;
}

// The link comes from remote configuration; the desktop handler gets only web and store links.
bool openableLink(const std::string& link) {
    // rfind with position 0 is a prefix test. It is case-sensitive, and an empty link matches no
    // scheme.
    for (const char* scheme : {"https://", "http://", "market://"})
        if (link.rfind(scheme, 0) == 0) return true;
    return false;
}
}  // namespace

// The pointer leads into the shared map: adding other pictures leaves it valid, clearPictures()
// does not.
const DownloadedImage* GetImageFromURL::picture(const std::string& textureName) {
    auto it = pictures().find(textureName);
    return it == pictures().end() ? nullptr : &it->second;
}

void GetImageFromURL::clearPictures() { pictures().clear(); }

void GetImageFromURL::start() {
    // The link as it is now: before the first fetch it is empty, and stays so for this scene.
    std::string link = FirebaseManager::Instance ? FirebaseManager::Instance->CrossPromotionImageLink : std::string();
    startRoutine(Download(link));
    setShown(false);
}

void GetImageFromURL::setShown(bool shown) {
    if (!rawImage) return;
    // Hiding this behaviour's own object would stop its download; then only the picture goes.
    if (rawImage->gameObject() == gameObject())
        rawImage->setEnabled(shown);
    else
        rawImage->gameObject()->setActive(shown);
}

Routine GetImageFromURL::Download(std::string imageLink) {
    WaitUntil started = waitUntil([] { return FirebaseManager::isInitialized.load(); });
    co_await started;
    if (FirebaseManager::Instance) crossPromoLink = FirebaseManager::Instance->CrossPromotionStoreLink;
    // Lowered before the request goes out, so that the wait at the end sees only this download's
    // answer.
    answered_ = false;
    auto done =
        onFrameThread(this, [imageLink](GetImageFromURL& g, std::optional<DownloadedImage> img, std::string error) {
            g.answered_ = true;
            if (!img) {
                Log::error(error);
                return;
            }
            std::string name = "crosspromo:" + imageLink;
            pictures()[name] = std::move(*img);
            if (g.rawImage) g.rawImage->texture = name;
            g.setShown(true);
        });
    // Being offline uses the same callback as a failed download, so the error is logged and
    // answered_ still rises, which lets the routine finish.
    if (Application::internetReachability() == Application::Reachability::NotReachable)
        done(std::optional<DownloadedImage>(), std::string("Cannot connect to destination host"));
    else
        downloadImage(imageLink, done);
    WaitUntil answered = waitUntil([this] { return answered_; });
    co_await answered;
}

void GetImageFromURL::OpenStore() {
    if (!openableLink(crossPromoLink)) {
        Log::warning("cross-promotion store link \"" + crossPromoLink + "\" is not a web or store link; not opened");
        return;
    }
    Application::openURL(crossPromoLink);
}

void GetImageFromURL::bind(ClassBinder<GetImageFromURL>& b) {
    b.op("OpenStore", &GetImageFromURL::OpenStore).field("crossPromoLink", &GetImageFromURL::crossPromoLink);
}

}  // namespace rs
