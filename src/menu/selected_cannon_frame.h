// The one frame in the cannon list: it sits behind the card of the selected cannon ("canonTex"),
// whichever cannons are owned.
#pragma once
#include <vector>

#include "engine/behaviour.h"
#include "engine/ref.h"
#include "engine/ui.h"

namespace rs {

class SelectedCannonFrame : public Behaviour {
public:
    // The cards by cannon number, siblings of the frame in the list's content.
    std::vector<Ref<RectTransform>> cards;

    void onEnable() override { follow(); }
    void lateUpdate() override { follow(); }

private:
    void follow();
};

}  // namespace rs
