// A component with lifecycle hooks, delayed calls and routines.
#pragma once
#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/message.h"
#include "engine/routine.h"

namespace rs {

class Collider;
struct Collision;

class Behaviour : public Component {
public:
    Behaviour() { isBehaviour_ = true; }
    virtual ~Behaviour() = default;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    // The defaults tell the scene that this behaviour has no such step: it leaves that step's list.
    virtual void update() { noUpdate_ = true; }
    virtual void lateUpdate() { noLateUpdate_ = true; }
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    // A message by name; return true when this behaviour has the receiver.
    virtual bool onMessage(const std::string& /*name*/, const MessageArg& /*arg*/) { return false; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;

    // Delayed call by name, on game time.
    void invoke(const std::string& name, float seconds, std::function<void()> fn);
    void cancelInvoke(const std::string& name = "");
    bool isInvoking(const std::string& name) const;
    void startRoutine(Routine routine);
    void stopAllRoutines();

    // Engine bookkeeping.
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }
    void markStarted() { started_ = true; }
    bool hasUpdate() const { return !noUpdate_; }
    // Where it came to its scene: the steps run behaviours in this order.
    unsigned long long order() const { return order_; }
    void setOrder(unsigned long long o) { order_ = o; }
    bool hasLateUpdate() const { return !noLateUpdate_; }
    // Brings onEnable/onDisable in line with enabled and the object's activity.
    void refreshEnabled();
    void runAwake();

private:
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledNotified_ = false;
    bool noUpdate_ = false;
    bool noLateUpdate_ = false;
    unsigned long long order_ = 0;
};

}  // namespace rs
