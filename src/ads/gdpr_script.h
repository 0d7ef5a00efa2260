// Asks for consent to personalised advertising when the remote switch says so: update the
// consent information, load a form, show it while consent is required, load again after each
// dismissal. Runs once per start of the scene that carries it.
#pragma once
#include <memory>
#include <string>

#include "engine/behaviour.h"
#include "engine/bindings.h"

namespace rs {

class ConsentForm;

class GDPRScript : public Behaviour {
public:
    static void bind(ClassBinder<GDPRScript>& b);
    void start() override;

private:
    Routine WaitForSwitch();
    void onUpdated(const std::string& error);
    void LoadForm();
    void onLoaded(std::shared_ptr<ConsentForm> form, const std::string& error);
    void onDismissed(const std::string& error);

    std::shared_ptr<ConsentForm> _consentForm;
};

}  // namespace rs
