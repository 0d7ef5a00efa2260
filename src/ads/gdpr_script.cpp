/*
 * Waits for the remote switch, then runs a chain in which each callback starts the next step:
 * update, load, show, and load again after a dismissal. It ends at the first error, when no form
 * is available, or when a loaded form finds consent not required.
 */
#include "ads/gdpr_script.h"

#include "ads/firebase_manager.h"
#include "engine/frame_thread.h"
#include "engine/log.h"
#include "platform/consent_client.h"

namespace rs {

void GDPRScript::start() { startRoutine(WaitForSwitch()); }

Routine GDPRScript::WaitForSwitch() {
    // Instance is looked up on each check, as it may not exist yet. There is no time limit: with
    // the switch off, the routine just keeps waiting.
    WaitUntil asked = waitUntil([] {
        FirebaseManager* fb = FirebaseManager::Instance.get();
        return fb && fb->Enable_GDPR_in_Game && FirebaseManager::isVariablesFetched.load();
    });
    co_await asked;
    // Not tagged as under the age of consent.
    ConsentClient::get().update(false, onFrameThread(this, [](GDPRScript& g, std::string e) { g.onUpdated(e); }));
}

void GDPRScript::onUpdated(const std::string& error) {
    if (!error.empty()) {
        Log::error(error);
        return;
    }
    if (ConsentClient::get().isConsentFormAvailable()) LoadForm();
}

void GDPRScript::LoadForm() {
    ConsentClient::get().loadForm(onFrameThread(
        this, [](GDPRScript& g, std::shared_ptr<ConsentForm> f, std::string e) { g.onLoaded(std::move(f), e); }));
}

void GDPRScript::onLoaded(std::shared_ptr<ConsentForm> form, const std::string& error) {
    if (!error.empty()) {
        Log::error(error);
        return;
    }
    // Kept in a member so that the form outlives this call while it is on screen.
    _consentForm = std::move(form);
    if (ConsentClient::get().status() == ConsentStatus::Required)
        _consentForm->show(onFrameThread(this, [](GDPRScript& g, std::string e) { g.onDismissed(e); }));
}

void GDPRScript::onDismissed(const std::string& error) {
    if (!error.empty()) {
        Log::error(error);
        return;
    }
    // A fresh form, shown again only while consent is still required.
    LoadForm();
}

void GDPRScript::bind(ClassBinder<GDPRScript>&) {}

}  // namespace rs
