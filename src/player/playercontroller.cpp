/*
 * Drives the first-person player from update(): pad fire input, then the auto-fire dial, then the
 * body. OnKeyPressDown() and OnKeyUp() set the fire flags and use timed calls to switch
 * playerrotate's isAimCenter, which centres the view. moveBody() builds velocity_ either on a
 * ladder or from walking and falling, and moveAndLand() applies it once, so the steps must keep
 * that order. Damage() lowers hitpoints, and moveBody() destroys the object when it finds them at
 * zero or below.
 */
#include "player/playercontroller.h"

#include <cmath>

#include "core/play_mode.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/input_actions.h"
#include "engine/ui.h"
#include "engine/ui_pointer.h"
#include "engine/random.h"
#include "engine/time.h"
#include "kit/weapon_selector.h"
#include "player/playerrotate.h"
#include "player/messages.h"

namespace rs {

Ref<playercontroller> playercontroller::instance;

namespace {
void show(const Ref<GameObject>& g, bool on) {
    if (g) g->setActive(on);
}
}  // namespace

// 25 hit points give 2.5 and read "2", 35 give 3.5 and read "4". A living player with 4 points
// left reads "0".
std::string playercontroller::healthText(float hp) {
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    return std::to_string(static_cast<long>(std::nearbyint(hp / 10.f)));
}

bool playercontroller::showsHints() const {
    const PlayMode& mode = currentMode();
    return mode.shooting && Prefs::getInt(mode.levelKey) <= 2;
}

void playercontroller::awake() {
    GameObject* ref = gameObject()->scene()->createObject(gameObject()->name + "Reference");
    reference = ref;
    mover_ = gameObject()->getComponent<CharacterController>();
    rotate_ = gameObject()->getComponent<playerrotate>();
    inventory_ = gameObject()->getComponentInChildren<weaponselector>(true);
    if (weaponroot) weaponAnim_ = weaponroot->getComponent<Animator>();
    if (head) headAnim_ = head->getComponent<Animator>();
}

void playercontroller::start() {
    instance = this;
    FireGate::publish(this);
    LadderClimber::publish(this);
    AutoTimer = 0.f;
    speed = normalspeed;
    if (showsHints()) invoke("DragToPlayShow", 1.5f, [this] { DragToPlayShow(); });
    painAlpha_ = 0.f;
    if (painflashtexture) painflashtexture->color.a = 0.f;
    isFire = false;
    cameranextposition = camerahighposition;
}

void playercontroller::onDestroy() {
    // A newer player may have replaced this one in start(), so only the current holder clears the
    // reference.
    if (instance.get() == this) instance.reset();
}

bool playercontroller::onMessage(const std::string& name, const MessageArg& arg) {
    if (name != msg::Damage) return false;
    if (const float* d = std::get_if<float>(&arg)) Damage(*d);
    return true;
}

void playercontroller::OnKeyPressDown() {
    doFire = false;  // a press cancels an armed shot that has not gone off
    isFire = true;
    isPlaySound = true;
    if (playerrotate::instance) playerrotate::instance->isAimCenter = true;
    // Centring lasts 0.2 s from the press; until then the view angles restart from zero each frame
    // before drag is added.
    invoke("RotationOfPlayerActive", 0.2f, [this] { RotationOfPlayerActive(); });
    if (showsHints()) {
        show(releaseToFire, true);
        show(dragToPlay, false);
    }
}

// The view keeps its aim for 0.1 s after the release, is then centred, and is freed at 0.2 s, when
// FireAgain() also brings the fire area back.
void playercontroller::OnKeyUp() {
    isFire = false;
    show(fireTapBtn, false);
    invoke("RotationOfPlayerDeActive", 0.1f, [this] { RotationOfPlayerDeActive(); });
    invoke("RotationOfPlayerActive", 0.2f, [this] { RotationOfPlayerActive(); });
    invoke("FireAgain", 0.2f, [this] { FireAgain(); });
}

void playercontroller::FireAgain() {
    show(fireTapBtn, true);
    if (showsHints()) {
        show(dragToPlay, true);
        show(releaseToFire, false);
    }
}

void playercontroller::RotationOfPlayerActive() {
    if (playerrotate::instance) playerrotate::instance->isAimCenter = false;
}

// Despite the name this turns centring on; RotationOfPlayerActive() turns it off and gives the
// view back to the drag.
void playercontroller::RotationOfPlayerDeActive() {
    if (playerrotate::instance) playerrotate::instance->isAimCenter = true;
}

void playercontroller::DragToPlayShow() {
    show(dragToPlay, true);
    show(releaseToFire, false);
}

glm::vec3 playercontroller::climberPosition() const { return transform().position(); }

void playercontroller::kickView(float amount) {
    if (recoilCamera) recoilCamera->sendMessage(msg::DoRecoil, amount);
}

void playercontroller::Damage(float damage) {
    kickView(damage / 3.f);
    bool quiet = !(myAudioSource && myAudioSource->isPlaying());
    // Hit points are tested before the subtraction, so the blow that brings them below zero can
    // still be heard. The footstep source must be silent, and two clips are needed because
    // position 0 is never picked.
    if (quiet && hitpoints >= 0.f && hurtsounds.size() >= 2 && myAudioSource2) {
        // Never the same clip twice in a row: the last one is kept at position 0.
        size_t pick = static_cast<size_t>(Random::range(1, static_cast<int>(hurtsounds.size())));
        myAudioSource2->clip = hurtsounds[pick];
        myAudioSource2->pitch = 0.9f + 0.1f * Random::range(0.f, 1.f);
        myAudioSource2->play();
        std::swap(hurtsounds[pick], hurtsounds[0]);
    }
    hitpoints -= damage;
}

// Clears both request flags along with the display, so the dial stays at rest until isTimerStarted
// is set again.
void playercontroller::clearDial() {
    if (autoFireInSeconds) autoFireInSeconds->value = 0.f;
    if (fillImageatimer) fillImageatimer->fillAmount = 0.f;
    if (watchImageFill) watchImageFill->fillAmount = 0.f;
    if (timerPin) timerPin->transform.localRotation = glm::quat(1, 0, 0, 0);
    AutoTimer = 0.f;
    isTimerStarted = false;
    isResetSlider = false;
}

void playercontroller::runAutoFireTimer() {
    if (isTimerStarted) {
        AutoTimer += Time::deltaTime();
        if (autoFireInSeconds) autoFireInSeconds->value = AutoTimer;
        float fill = AutoTimer / kAutoFireSeconds;
        if (fillImageatimer) fillImageatimer->fillAmount = fill;
        if (watchImageFill) watchImageFill->fillAmount = fill;
        // 72 degrees a second over the 5 seconds makes exactly one full turn of the pin.
        if (timerPin)
            timerPin->transform.localRotation *=
                glm::angleAxis(glm::radians(Time::deltaTime() * 72.f), glm::vec3(0, 0, -1));
        // Reaching the limit drops isFire just as a release does, then returns the dial to zero.
        if (AutoTimer >= kAutoFireSeconds) {
            isFire = false;
            clearDial();
        }
    } else if (isResetSlider) {
        clearDial();
    } else {
        AutoTimer = 0.f;
    }
}

// The ray starts at the feet, since setCrouching() puts the mover's centre half its height above
// the position. Its 2.2 reach leaves 0.2 above the standing height of 2.
bool playercontroller::headRoom() const {
    RaycastHit hit;
    return !Engine::current().physics().raycast(transform().position(), glm::vec3(0, 1, 0), 2.2f, mask, hit);
}

void playercontroller::setCrouching(bool crouch) {
    crouching = crouch;
    canrun = canrun2 = canclimb = !crouch;
    cameranextposition = crouch ? cameralowposition : camerahighposition;
    if (mover_) {
        mover_->height = crouch ? crouchHeight : normalHeight;
        // Half the height keeps the mover's base at the object's position in both stances: centre
        // 1 for height 2, centre 0.5 for height 1.
        mover_->center = {0.f, mover_->height * 0.5f, 0.f};
    }
}

void playercontroller::loopFootsteps(const AudioClip& clip) {
    if (!myAudioSource) return;
    // Called every frame while moving, so the clip is restarted only when it changes or has
    // stopped; otherwise it would never get past its beginning. Clips are told apart by name.
    if (myAudioSource->clip.name != clip.name || !myAudioSource->isPlaying()) {
        myAudioSource->clip = clip;
        myAudioSource->loop = true;
        myAudioSource->play();
    }
}

void playercontroller::setAnimators(const char* name, bool value) {
    if (weaponAnim_) weaponAnim_->setBool(name, value);
    if (headAnim_) headAnim_->setBool(name, value);
}

// The trigger or the fire key hold the fire area as a finger would, while a finger could reach it
// (not under the pause panel, not in the moment after a shot when it is away).
void playercontroller::padFire() {
    bool held = Input::getButton(action::kFire) || Input::getAxis(action::kFireTrigger) >= kTriggerHeld;
    // The button-down test catches a tap that is already over when it is read: it presses here
    // with held false, and the next update releases it.
    if (!padFireHeld_ && (held || Input::getButtonDown(action::kFire))) {
        auto* area = fireTapBtn ? fireTapBtn->getComponent<Button>() : nullptr;
        auto* rt = fireTapBtn ? fireTapBtn->getComponent<RectTransform>() : nullptr;
        if (area && rt && fireTapBtn->activeInHierarchy() &&
            UiPointer::targetAt(Engine::current().scenes(), rt->screenCenter()).button == area) {
            padFireHeld_ = true;
            area->pointerDown();
        }
    } else if (padFireHeld_ && !held) {
        // The release does not ask whether the area can still be reached, so one hidden since the
        // press gets its pointerUp() too.
        padFireHeld_ = false;
        if (auto* area = fireTapBtn ? fireTapBtn->getComponent<Button>() : nullptr) area->pointerUp();
    }
}

void playercontroller::update() {
    padFire();
    runAutoFireTimer();
    moveBody();
}

void playercontroller::moveBody() {
    float dt = Time::deltaTime();
    double now = Time::time();
    bool grounded = mover_ && mover_->isGrounded();

    glm::vec3 wanted = walkingDirection();
    glm::vec3 moverVelocity = mover_ ? mover_->velocity() : glm::vec3(0.f);
    // In the body's own axes z is the forward speed, which the running test in walkOrFall() relies
    // on.
    localvelocity = glm::inverse(transform().rotation()) * moverVelocity;
    // The share of the intended speed actually reached, so pushing against a wall counts as
    // standing still. Footsteps need 0.1, which is 0.4 units a second at a walking speed of 4.
    float relSpeed = speed > 0.f ? glm::length(localvelocity) / speed : 0.f;

    // A player who is on the ground or crouching walks even at a ladder, because setCrouching()
    // clears canclimb.
    if (climbladder && !grounded && canclimb)
        climbLadder(relSpeed);
    else
        walkOrFall(wanted, grounded, relSpeed, dt, now);
    moveDirection = velocity_;

    // 5. Death.
    if (hitpoints <= 0.f) {
        gameObject()->scene()->destroy(gameObject());
        // Leaves before the remaining steps, so a dead player neither moves nor regenerates above
        // zero in this frame.
        return;
    }
    settleCameraAndAnimators(grounded, dt);
    moveAndLand(dt, now);
    regenerate(dt);
}

// 2. The walking frame follows the view's yaw; the input's direction in it.
glm::vec3 playercontroller::walkingDirection() {
    glm::vec3 forward(0, 0, 1);
    if (mycamera) {
        glm::vec3 f = mycamera->transform.forward();
        f.y = 0.f;
        // A view straight up or down has no horizontal part to normalise; the world's +z is used
        // then.
        if (glm::length(f) > 1e-5f) forward = glm::normalize(f);
    }
    if (reference) reference->transform.setRotation(glm::quatLookAtLH(forward, glm::vec3(0, 1, 0)));
    // A quarter turn of forward about the vertical: (0, 0, 1) gives (1, 0, 0).
    glm::vec3 right(forward.z, 0.f, -forward.x);
    glm::vec3 wanted = right * Input::getAxis("Horizontal") + forward * Input::getAxis("Vertical");
    // Both axes at 1 would give a length of 1.41, so the direction is cut to 1 and diagonals are
    // no faster. A half-pushed stick is raised to full length too.
    if (glm::length(wanted) > 1e-5f) wanted = glm::normalize(wanted);
    return wanted;
}

// 3. On a ladder.
void playercontroller::climbLadder(float relSpeed) {
    if (inventory_) inventory_->hideWeapons = true;
    // Time on the ladder does not count as falling, so letting go starts the fall time from zero.
    airTime = 0.f;
    crouching = false;
    if (myAudioSource) {
        if (relSpeed >= 0.1f)
            loopFootsteps(climbloop);
        else
            myAudioSource->stop();
    }
    glm::vec3 toLadder = ladderposition - transform().position();
    // Within 0.05 of the ladder position the pull stops, which avoids normalising a vector of
    // almost no length.
    glm::vec3 pull = glm::length(toLadder) > 0.05f ? glm::normalize(toLadder) : glm::vec3(0.f);
    if (rotate_) {
        rotate_->climbing = true;
        rotate_->ladderforward = ladderforward;
    }
    glm::vec3 climb = climbdirection * Input::getAxis("Vertical");
    if (glm::length(climb) > 1e-5f) climb = glm::normalize(climb);
    // Without vertical input only the pull remains. Climb and pull each have at most length 1, so
    // in the same direction they reach twice climbspeed.
    velocity_ = (climb + pull) * climbspeed;
}

// 4. On the ground or in the air.
void playercontroller::walkOrFall(const glm::vec3& wanted, bool grounded, float relSpeed, float dt, double now) {
    if (inventory_) inventory_->hideWeapons = false;
    if (rotate_) rotate_->climbing = false;
    if (grounded)
        stepOnGround(relSpeed, now);
    else
        fall(dt, now);
    // Running needs forward speed already above 0.5, so it grows out of a walk. It is set after
    // stepOnGround(), which therefore picks its footstep loop from the previous frame's state.
    running = Input::getButton("Fire2") && canrun && canrun2 && localvelocity.z > 0.5f;
    speed = running ? runspeed : crouching ? crouchspeed : normalspeed;
    // Switching input off stops only the horizontal movement; gravity and the jump key still act.
    glm::vec3 horizontal = respondstoInput ? wanted * speed : glm::vec3(0.f);
    // Only x and z are replaced, because y carries the jump or fall speed from frame to frame.
    velocity_.x = horizontal.x;
    velocity_.z = horizontal.z;
}

void playercontroller::stepOnGround(float relSpeed, double now) {
    airTime = 0.f;
    if (Input::getButtonDown("Crouch") && headRoom()) setCrouching(!crouching);
    if (Input::getButton("Jump") && now > nextjump) {
        nextjump = static_cast<float>(now) + jumpinterval;
        velocity_.y = jumpHeight;
        if (myAudioSource) myAudioSource->playOneShot(jumpclip);
        setAnimators("jump", true);
        if (crouching && headRoom()) setCrouching(false);
    } else {
        setAnimators("jump", false);
        velocity_.y = -0.5f;  // keeps the mover pressed to the ground
    }
    if (relSpeed >= 0.1f)
        loopFootsteps(running ? runloop : crouching ? crouchloop : walkloop);
    else if (myAudioSource)
        myAudioSource->pause();
}

void playercontroller::fall(float dt, double now) {
    airTime += dt;
    velocity_.y -= gravity * dt;
    // Moved forward on every airborne frame, so the 1.5 s wait for the next jump counts from
    // landing and not from take-off.
    nextjump = static_cast<float>(now) + jumpinterval;
    if (myAudioSource && myAudioSource->loop) myAudioSource->pause();
}

// 6. Camera height; 7. animation parameters.
void playercontroller::settleCameraAndAnimators(bool grounded, float dt) {
    if (mycamera) {
        auto& p = mycamera->transform.localPosition;
        // Covers a share of the remaining gap: a 0.05 s frame closes 20 percent. The cap at 1
        // keeps frames longer than 0.25 s from overshooting.
        p.y += (cameranextposition - p.y) * std::min(1.f, dt * 4.f);
    }
    if (weaponAnim_) weaponAnim_->setBool("grounded", grounded);
    if (headAnim_) headAnim_->setBool("grounded", grounded);
    speedParam_ += (glm::length(localvelocity) - speedParam_) * std::min(1.f, 0.1f / dampTime);
    if (weaponAnim_) weaponAnim_->setFloat("speed", speedParam_);
    if (headAnim_) headAnim_->setFloat("speed", speedParam_);
}

// 8. Move; 9. landing and take-off.
void playercontroller::moveAndLand(float dt, double now) {
    if (mover_ && dt > 0.f) mover_->move(velocity_ * dt);
    // Read after the move, since that is what can change the contact; comparing it with
    // prevGrounded finds landings and take-offs.
    bool groundedNow = mover_ && mover_->isGrounded();
    if (!prevGrounded && groundedNow) {
        // airTime still holds the whole fall here, as stepOnGround() resets it only on the next
        // frame. A 3 s fall costs 3 x 10 x 2 = 60 points; 2 s or less costs nothing.
        if (airTime > falltreshold) Damage(airTime * falldamage * 2.f);
        if (!(myAudioSource && myAudioSource->isPlaying()) && now > nextcheck && myAudioSource2)
            myAudioSource2->playOneShot(landclip);
        // Holds back the landing sound of another touchdown within 0.8 s, as on steps or rough
        // ground.
        nextcheck = static_cast<float>(now) + 0.8f;
    } else if (prevGrounded && !groundedNow && myAudioSource2) {
        myAudioSource2->playOneShot(jumpclip);
    }
    prevGrounded = groundedNow;
}

// 10. Regeneration; 11. read-out and pain flash.
void playercontroller::regenerate(float dt) {
    // At 100 points a second, 500 missing points return in 5 s. The cap stops the sum at
    // maxhitpoints.
    if (hitpoints < maxhitpoints) hitpoints = std::min(maxhitpoints, hitpoints + regen * dt);
    if (healthtext) healthtext->text = healthText(hitpoints);
    // 1000 points aim for a clear screen, 250 for an opacity of 0.75.
    float target = 1.f - hitpoints / 1000.f;
    painAlpha_ += (target - painAlpha_) * std::min(1.f, dt / 0.5f);
    // Hit points below 0 or above 1000 push the eased value out of range, so it is limited only
    // where it is shown.
    if (painflashtexture) painflashtexture->color.a = std::clamp(painAlpha_, 0.f, 1.f);
}

// Scripts find these members by the quoted strings, so changing one breaks the scripts that use
// it.
void playercontroller::bind(ClassBinder<playercontroller>& b) {
    b.instance(&instance)
        .op("OnKeyPressDown", &playercontroller::OnKeyPressDown)
        .op("OnKeyUp", &playercontroller::OnKeyUp)
        .op("FireAgain", &playercontroller::FireAgain)
        .op("RotationOfPlayerActive", &playercontroller::RotationOfPlayerActive)
        .op("RotationOfPlayerDeActive", &playercontroller::RotationOfPlayerDeActive)
        .op("DragToPlayShow", &playercontroller::DragToPlayShow)
        .op("Damage", &playercontroller::Damage)
        .field("AutoTimer", &playercontroller::AutoTimer)
        .field("respondstoInput", &playercontroller::respondstoInput)
        .field("hitpoints", &playercontroller::hitpoints)
        .field("maxhitpoints", &playercontroller::maxhitpoints)
        .field("crouching", &playercontroller::crouching)
        .field("isFire", &playercontroller::isFire)
        .field("doFire", &playercontroller::doFire);
}

}  // namespace rs
