// A gun of the weapon kit: magazine, reserve, reloading and the shot. Three behaviours
// (genericShooter, revolver, sniper) differ in how a shot reaches the scoring and in rounds.
#pragma once
#include "engine/audio.h"
#include "engine/behaviour.h"
#include "kit/rounds_table.h"

namespace rs {

class Gun : public Behaviour {
public:
    explicit Gun(GunKind kind) : kind_(kind) {}

    int rounds = 10;      // configured rounds (the magazine)
    int clipSize = 0;     // recorded at start from the configured rounds
    int currentammo = 0;  // rounds in the magazine
    int reserve = 0;      // spare rounds; none in the shooting scenes
    float reloadTime = 1.5f;
    bool reloading = false;
    AudioClip shotSound{"gun_shot", 0.4f};
    AudioClip emptySound{"empty_click", 0.2f};

    static constexpr float kArmSeconds = 0.3f;

    // Aim state of the fire gate.
    bool aiming = false;
    bool shotPending = false;
    float aimTimer = kArmSeconds;
    bool armedThisAim = false;
    float recoil = 0.f;
    bool canAim = true;

    void start() override;
    void update() override;

    // One shot: a round leaves the magazine and reaches the scoring; an empty gun clicks.
    // Returns true when a round was fired.
    bool Shoot();
    bool canFire() const { return currentammo > 0 && !reloading; }
    void Reload();
    GunKind kind() const { return kind_; }

protected:
    virtual void discharge();

private:
    // Press to aim, arm after 0.3 s, shoot on the frame the aim ends.
    void runFireGate();
    void mirrorAmmo();
    GunKind kind_;
};

class genericShooter : public Gun {
public:
    genericShooter() : Gun(GunKind::Generic) {}
};

class revolver : public Gun {
public:
    revolver() : Gun(GunKind::Revolver) {}

protected:
    void discharge() override;
};

class sniper : public Gun {
public:
    sniper() : Gun(GunKind::Sniper) {}
};

}  // namespace rs
