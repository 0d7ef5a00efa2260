// The tournament's audience: AudianceCheer on the crowd sets every member (a direct child with
// AudianceUpDown and an Animator) cheering or still, on the flag "LetsCheers".
#pragma once
#include "engine/behaviour.h"
#include "engine/bindings.h"
#include "engine/ref.h"

namespace rs {

class AudianceUpDown : public Behaviour {
public:
    static void bind(ClassBinder<AudianceUpDown>& b);

    void LetsCheers();
    void StopCheers();

private:
    void setCheering(bool on);
};

class AudianceCheer : public Behaviour {
public:
    static void bind(ClassBinder<AudianceCheer>& b);
    static Ref<AudianceCheer> instance;  // the audience that started last

    void start() override;
    void onDestroy() override;
    bool onMessage(const std::string& name, const MessageArg& arg) override;
    void CallAudiance();
    void StopAudiance();

private:
    void everyMember(bool cheer);
};

}  // namespace rs
