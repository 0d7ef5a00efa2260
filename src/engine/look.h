// How the client draws an object beyond its plain mesh or image. The scene builder sets it, so an
// object keeps its look when it is renamed.
#pragma once
#include "engine/game_object.h"

namespace rs {

enum class LookKind {
    Hud,            // the HUD root: the crosshair or scope under its pieces
    FireButton,     // the round fire button, the auto-fire dial's share around it
    FireDial,       // the auto-fire dial: its fill is the share the fire button shows
    FireDialPart,   // a piece of the dial drawn with the fire button, not on its own
    HealthBar,      // a health text shown as a bar
    HitBadge,       // up only for a moment after each hit
    SlidingPanel,   // slides and grows in as it opens, the screen behind it dimmed
    Grass,          // ground: the grass surface
    HallDetails,    // the indoor hall: its beams and fittings; the lamps light the scene
    FieldDetails,   // the outdoor field's fittings
    HallLamp,       // a hanging lamp whose bulb glows with its light
    Fan,            // a figure of the crowd, jumping when it cheers
    Bird,           // a perched bird, flapping
    GunModel,       // a gun in hand; `variant` picks the model
    CannonBarrel,   // the cannon's model stands here
    Backdrop,       // the painted hills, trees and clouds around the cannon field
    BackdropHills,  // the backdrop's hill colour, drawn with its backdrop
    // The cannon stands' pieces, each drawn as its model.
    StandPlank,
    StandTarget,
    StandCrate,
    StandTnt,
    StandPlatform,
    StandSpringy,
    StandSprings,
    CrateShard,  // a piece of a burst crate
};

class Look final : public Component {
public:
    LookKind kind = LookKind::Hud;
    int variant = 0;
};

inline bool hasLook(const GameObject* g, LookKind kind) {
    const Look* look = g ? g->getComponent<Look>() : nullptr;
    return look && look->kind == kind;
}

inline GameObject* setLook(GameObject* g, LookKind kind, int variant = 0) {
    Look* look = g->getComponent<Look>();
    if (!look) look = g->addComponent<Look>();
    look->kind = kind;
    look->variant = variant;
    return g;
}

}  // namespace rs
