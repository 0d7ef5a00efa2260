/*
 * Spreads one cheer or stop order over a crowd. Messages and bound calls reach AudianceCheer,
 * whose everyMember visits the direct children and calls LetsCheers or StopCheers on each
 * AudianceUpDown; that sets the flag on the Animator of its own object. The static instance points
 * at the audience that started last, and bind exposes it.
 */
#include "scenery/audiance.h"

#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "player/messages.h"

namespace rs {

Ref<AudianceCheer> AudianceCheer::instance;

void AudianceUpDown::LetsCheers() { setCheering(true); }
void AudianceUpDown::StopCheers() { setCheering(false); }

void AudianceUpDown::setCheering(bool on) {
    if (auto* anim = gameObject()->getComponent<Animator>())
        anim->setBool("LetsCheers", on);
    else
        Log::warnOnce("AudianceUpDown.noAnimator." + gameObject()->path(),
                      "AudianceUpDown: " + gameObject()->path() + " has no Animator; it stays still");
}

void AudianceUpDown::bind(ClassBinder<AudianceUpDown>& b) {
    b.op("LetsCheers", &AudianceUpDown::LetsCheers).op("StopCheers", &AudianceUpDown::StopCheers);
}

void AudianceCheer::start() { instance = this; }

void AudianceCheer::onDestroy() {
    // A later audience may have taken the slot already; clearing it unconditionally would wipe out
    // that one's registration.
    if (instance.get() == this) instance.reset();
}

bool AudianceCheer::onMessage(const std::string& name, const MessageArg&) {
    if (name == msg::CallAudiance) {
        CallAudiance();
        return true;
    }
    if (name == msg::StopAudiance) {
        StopAudiance();
        return true;
    }
    return false;
}

void AudianceCheer::CallAudiance() { everyMember(true); }
void AudianceCheer::StopAudiance() { everyMember(false); }

void AudianceCheer::everyMember(bool cheer) {
    // A copy: a member's receiver must not change the list being walked.
    std::vector<Ref<GameObject>> members;
    for (Transform* child : transform().children()) members.emplace_back(child->gameObject());
    for (const Ref<GameObject>& m : members) {
        // Telling an earlier member may have destroyed this one, which leaves its copied reference
        // empty.
        if (!m) continue;
        auto* member = m->getComponent<AudianceUpDown>();
        if (!member) {
            Log::warnOnce("AudianceCheer.member." + m->path(),
                          "AudianceCheer: " + m->path() + " has no AudianceUpDown; it does not cheer");
            // One child without the component does not stop the rest from being told.
            continue;
        }
        if (cheer)
            member->LetsCheers();
        else
            member->StopCheers();
    }
}

void AudianceCheer::bind(ClassBinder<AudianceCheer>& b) {
    b.instance(&instance)
        .op("CallAudiance", &AudianceCheer::CallAudiance)
        .op("StopAudiance", &AudianceCheer::StopAudiance);
}

}  // namespace rs
