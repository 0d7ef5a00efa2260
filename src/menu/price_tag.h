// A shop price and what stands with it (its plate, its coin or gem): the shop writes the price, or a
// single space once the item is owned, and the companion shows only beside a price.
#pragma once
#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/ref.h"

namespace rs {

class PriceTag : public Behaviour {
public:
    // On the price's text; the companion is not an ancestor of it (the price must stay readable).
    Ref<GameObject> companion;

    void onEnable() override { follow(); }
    void lateUpdate() override { follow(); }

private:
    void follow();
};

}  // namespace rs
