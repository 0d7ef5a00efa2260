// The first-person player of the shooting scenes: the press-aim-release fire input with its
// 5-second auto-fire dial, the aim-centring around each press, the hints of the first levels,
// and the body (walking, running, crouching, jumping, ladders, falls, hit points).
#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/bindings.h"
#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/behaviour.h"
#include "engine/physics.h"
#include "engine/ref.h"
#include "engine/ui.h"
#include "kit/fire_gate.h"
#include "kit/ladder.h"

namespace rs {

class playerrotate;
class weaponselector;

class playercontroller : public Behaviour, public FireGate, public LadderClimber {
public:
    // What scripts may call and set (the runner looks it up by name).
    static void bind(ClassBinder<playercontroller>& b);

    static Ref<playercontroller> instance;
    static constexpr float kAutoFireSeconds = 5.f;

    // Fire input and auto-fire timer (isFire, isPlaySound, isTimerStarted, isResetSlider and
    // doFire come from FireGate).
    float AutoTimer = 0.f;
    Ref<Slider> autoFireInSeconds;
    Ref<Image> fillImageatimer, watchImageFill;
    Ref<GameObject> timerPin;
    Ref<GameObject> fireTapBtn;
    Ref<GameObject> dragToPlay, releaseToFire;

    // Movement and body.
    bool respondstoInput = true;
    Ref<GameObject> mycamera;
    Ref<GameObject> reference;
    float jumpHeight = 2.f;
    float jumpinterval = 1.5f;
    float nextjump = 1.2f;
    float gravity = 20.f;
    float normalspeed = 4.f, runspeed = 8.f, crouchspeed = 1.f;
    float speed = 4.f;
    float normalHeight = 2.f, crouchHeight = 1.f;
    float camerahighposition = 1.75f, cameralowposition = 0.9f;
    float cameranextposition = 1.75f;
    float dampTime = 2.f;
    bool crouching = false;
    bool canrun = true, canrun2 = true, canclimb = true;
    // climbladder, ladderposition, ladderforward and climbdirection come from LadderClimber.
    float climbspeed = 2.f;
    glm::vec3 moveDirection{0.f};
    glm::vec3 localvelocity{0.f};
    float airTime = 0.f;
    float falltreshold = 2.f;
    float falldamage = 10.f;
    bool prevGrounded = false;
    float maxhitpoints = 1000.f, hitpoints = 1000.f;
    float regen = 100.f;
    Ref<Text> healthtext;
    Ref<Image> painflashtexture;
    std::vector<AudioClip> hurtsounds;
    Ref<AudioSource> myAudioSource, myAudioSource2;
    AudioClip walkloop, runloop, crouchloop, climbloop, jumpclip, landclip;
    Ref<GameObject> recoilCamera;
    Ref<GameObject> weaponroot, head;
    uint32_t mask = kAllLayers;
    float nextcheck = 0.f;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;
    bool onMessage(const std::string& name, const MessageArg& arg) override;

    void OnKeyPressDown();
    void OnKeyUp();
    void FireAgain();
    void RotationOfPlayerActive();
    void RotationOfPlayerDeActive();
    void DragToPlayShow();
    void Damage(float damage);
    void kickView(float amount) override;
    glm::vec3 climberPosition() const override;

    // The health read-out: hit points / 10 to the nearest whole number, halves to the even one.
    static std::string healthText(float hitpoints);
    bool showsHints() const;

    // The fire trigger counts as held from this far in.
    static constexpr float kTriggerHeld = 0.5f;

private:
    void padFire();
    bool padFireHeld_ = false;
    void runAutoFireTimer();
    void clearDial();
    void moveBody();
    glm::vec3 walkingDirection();
    void climbLadder(float relSpeed);
    void walkOrFall(const glm::vec3& wanted, bool grounded, float relSpeed, float dt, double now);
    void stepOnGround(float relSpeed, double now);
    void fall(float dt, double now);
    void settleCameraAndAnimators(bool grounded, float dt);
    void moveAndLand(float dt, double now);
    void regenerate(float dt);
    void setCrouching(bool crouch);
    bool headRoom() const;
    void loopFootsteps(const AudioClip& clip);
    void setAnimators(const char* name, bool value);

    Ref<CharacterController> mover_;
    Ref<playerrotate> rotate_;
    Ref<weaponselector> inventory_;
    Ref<Animator> weaponAnim_, headAnim_;
    glm::vec3 velocity_{0.f};
    float painAlpha_ = 0.f;
    float speedParam_ = 0.f;
};

}  // namespace rs
