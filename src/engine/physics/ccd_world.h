// Bullet's world with continuous collision that also works for our bodies: every body is a
// compound (its colliders, offsets and triggers), and Bullet clamps fast motion only for convex
// bodies, so a fast ball would pass a thin target within one step. The clamp sweeps a sphere of
// the body's swept radius whatever its shape, so it is done here for every continuous body.
#pragma once
#include <btBulletDynamicsCommon.h>

namespace rs::phys {

class CcdWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void createPredictiveContacts(btScalar timeStep) override;
    void integrateTransforms(btScalar timeStep) override;
};

}  // namespace rs::phys
