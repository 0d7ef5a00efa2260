// Fills a scene's native-ad panel (icon, headline, body, call to action) from an AdMob native
// ad; the panel stays hidden until one has loaded. One request per start of the manager.
#pragma once
#include <memory>

#include "engine/behaviour.h"
#include "engine/bindings.h"
#include "engine/ref.h"

namespace rs {

class GameObject;
class RawImage;
class SimAd;
class Text;

class NativeAdManager : public Behaviour {
public:
    static void bind(ClassBinder<NativeAdManager>& b);

    Ref<GameObject> parent;
    Ref<RawImage> AdIconTexture;
    Ref<RawImage> icon;
    Ref<Text> AdHeadline;
    Ref<Text> AdDescription;
    Ref<Text> CallToAction;

    void start() override;
    // `parent` is not used: the panel registered for taps is the manager's own `parent`.
    void ShowNativeAd(GameObject* parent, RawImage* adicontexture, Text* adHeadlineText, Text* AddescriptionText,
                      Text* CallToActionText, RawImage* AdChoiceIcon);

private:
    Routine RequestNativeAd();
    std::shared_ptr<SimAd> nativeAd;
};

}  // namespace rs
