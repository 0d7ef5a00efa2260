// On a scene's banner backdrop: moves a list of interface elements out of the adaptive
// banner's way while that banner is in use, and puts them back during an ad-free period.
#pragma once
#include <glm/vec2.hpp>
#include <vector>

#include "engine/behaviour.h"
#include "engine/bindings.h"
#include "engine/ref.h"

namespace rs {

class RectTransform;

class AdaptiveBannerUI : public Behaviour {
public:
    static void bind(ClassBinder<AdaptiveBannerUI>& b);

    struct UiObject {
        Ref<RectTransform> obj;
        glm::vec2 position{0.f};  // the anchored position while the adaptive banner is in use
    };

    static Ref<AdaptiveBannerUI> Instance;
    std::vector<UiObject> uiObjects;

    void start() override;
    void onEnable() override;
    void onDestroy() override;
    void OnResetUI();

    bool adjusted() const { return isAdjustedUI; }

private:
    Routine Adjust();
    void setBackdrop(bool on);
    bool isAdjustedUI = false;
};

}  // namespace rs
