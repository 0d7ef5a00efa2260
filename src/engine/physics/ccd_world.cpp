#include "engine/physics/ccd_world.h"

namespace rs::phys {

namespace {
// The closest hit of the sweep on anything this body could collide with, ignoring itself, triggers
// and hits it is moving away from.
struct ClosestNotMe : btCollisionWorld::ClosestConvexResultCallback {
    ClosestNotMe(btCollisionObject* body, const btVector3& from, const btVector3& to, btOverlappingPairCache* pairs,
                 btDispatcher* disp)
        : ClosestConvexResultCallback(from, to), me(body), cache(pairs), dispatcher(disp) {}

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        if (result.m_hitCollisionObject == me || !result.m_hitCollisionObject->hasContactResponse()) return 1.f;
        btVector3 normal = normalInWorldSpace
                               ? result.m_hitNormalLocal
                               : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        if (normal.dot(m_convexToWorld - m_convexFromWorld) >= -allowedPenetration) return 1.f;
        return ClosestConvexResultCallback::addSingleResult(result, true);
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // A trigger is never a hit (see addSingleResult), so its time of impact is not worked out.
        auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (other == me || !other->hasContactResponse() || !ClosestConvexResultCallback::needsCollision(proxy))
            return false;
        if (auto* filter = cache->getOverlapFilterCallback();
            filter && !filter->needBroadphaseCollision(me->getBroadphaseHandle(), proxy))
            return false;
        return dispatcher->needsCollision(me, static_cast<btCollisionObject*>(proxy->m_clientObject));
    }

    btCollisionObject* me;
    btOverlappingPairCache* cache;
    btDispatcher* dispatcher;
    btScalar allowedPenetration = 0.f;
};
}  // namespace

void CcdWorld::createPredictiveContacts(btScalar timeStep) {
    // Bullet makes predictive contacts for convex bodies only, and ours are compounds: what is left
    // of its pass is the reset of the hit fractions (its predictions were thrown away).
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
        if (m_nonStaticRigidBodies[i]->getCollisionShape()->isConvex()) {
            btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
            return;
        }
    releasePredictiveContacts();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) m_nonStaticRigidBodies[i]->setHitFraction(1.f);
}

void CcdWorld::integrateTransforms(btScalar timeStep) {
    btTransform predicted;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        body->setHitFraction(1.f);
        if (!body->isActive() || body->isStaticOrKinematicObject()) continue;
        body->predictIntegratedTransform(timeStep, predicted);
        btScalar squareMotion = (predicted.getOrigin() - body->getWorldTransform().getOrigin()).length2();
        if (getDispatchInfo().m_useContinuous && body->getCcdSquareMotionThreshold() > 0.f &&
            body->getCcdSquareMotionThreshold() < squareMotion) {
            ClosestNotMe sweep(body, body->getWorldTransform().getOrigin(), predicted.getOrigin(),
                               getBroadphase()->getOverlappingPairCache(), getDispatcher());
            sweep.allowedPenetration = getDispatchInfo().m_allowedCcdPenetration;
            sweep.m_collisionFilterGroup = body->getBroadphaseProxy()->m_collisionFilterGroup;
            sweep.m_collisionFilterMask = body->getBroadphaseProxy()->m_collisionFilterMask;
            btSphereShape sphere(body->getCcdSweptSphereRadius());
            btTransform to = predicted;
            to.setBasis(body->getWorldTransform().getBasis());
            convexSweepTest(&sphere, body->getWorldTransform(), to, sweep);
            if (sweep.hasHit() && sweep.m_closestHitFraction < 1.f) {
                // Stop at the time of impact; the contact is solved in the next step.
                body->setHitFraction(sweep.m_closestHitFraction);
                body->predictIntegratedTransform(timeStep * body->getHitFraction(), predicted);
                body->setHitFraction(0.f);
            }
        }
        body->proceedToTransform(predicted);
    }
}

}  // namespace rs::phys
