// The cross-promotion picture: downloaded from the remote image link once the remote client has
// started, shown when it arrives, and opening the remote store link when tapped.
#pragma once
#include <string>

#include "engine/behaviour.h"
#include "engine/bindings.h"
#include "engine/ref.h"

namespace rs {

class RawImage;
struct DownloadedImage;

class GetImageFromURL : public Behaviour {
public:
    static void bind(ClassBinder<GetImageFromURL>& b);

    Ref<RawImage> rawImage;
    std::string crossPromoLink;

    void start() override;
    void OpenStore();

    // A downloaded picture by the texture name a RawImage carries, for the window; null if none.
    static const DownloadedImage* picture(const std::string& textureName);
    static void clearPictures();

private:
    Routine Download(std::string imageLink);
    void setShown(bool shown);
    bool answered_ = false;
};

}  // namespace rs
