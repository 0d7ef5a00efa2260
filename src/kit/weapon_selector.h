// Selects the gun numbered "gun" and mirrors the rounds of the gun in hand.
#pragma once
#include <vector>

#include "engine/bindings.h"
#include "engine/behaviour.h"
#include "engine/ref.h"

namespace rs {

class Gun;

class weaponselector : public Behaviour {
public:
    // What scripts may call and set (the runner looks it up by name).
    static void bind(ClassBinder<weaponselector>& b);

    static Ref<weaponselector> instance;

    std::vector<Ref<Gun>> guns;  // by gun number
    int currentammo = 0;
    int selected = 0;
    bool hideWeapons = false;  // set while the body climbs a ladder

    void awake() override;
    void onDestroy() override;
    void update() override;
    Gun* current() const;
    void select(int index);
};

}  // namespace rs
