/*
 * Plays out the consent flow with answers taken from ServiceWorld, delivered through ServiceClock
 * on the client's worker. Status and form availability change only when a scheduled task runs, so
 * they are current once the callback arrives, not when the request returns. A form on screen is
 * closed by its timer or by the player; both paths meet in finishForm, where token_ decides which
 * one counts. m_ guards token_ and dismissed_, while the atomics can be read without it.
 */
#include "platform/consent_client.h"

#include "platform/service_clock.h"
#include "platform/service_world.h"

namespace rs {

namespace {
ConsentStatus parseStatus(const std::string& s) {
    if (s == "required") return ConsentStatus::Required;
    if (s == "not-required") return ConsentStatus::NotRequired;
    if (s == "obtained") return ConsentStatus::Obtained;
    return ConsentStatus::Unknown;
}
constexpr double kLatency = 0.2;
}  // namespace

const char* consentStatusName(ConsentStatus s) {
    switch (s) {
        case ConsentStatus::Unknown: return "unknown";
        case ConsentStatus::Required: return "required";
        case ConsentStatus::NotRequired: return "not-required";
        case ConsentStatus::Obtained: return "obtained";
    }
    return "?";
}

ConsentClient& ConsentClient::get() {
    static ConsentClient c;
    return c;
}

void ConsentClient::update(bool /*tagForUnderAgeOfConsent*/, std::function<void(std::string)> done) {
    ServiceWorld& world = ServiceWorld::get();
    world.recordConsentUpdate();
    std::string error;
    if (!world.net())
        error = "Error updating consent information: no connection";
    else if (world.text("consent.update") == "error")
        error = "Error updating consent information: the request failed";
    // The answers are taken at the call and carried into the task, so a change in the world during
    // the delay does not affect this update.
    bool available = world.flag("consent.formAvailable");
    ConsentStatus status = parseStatus(world.text("consent.status"));
    ServiceClock::get().schedule(kLatency, worker_, [this, error, available, status, done = std::move(done)] {
        // A failed update keeps the earlier values. On success both are stored before done runs,
        // so the callback sees them.
        if (error.empty()) {
            formAvailable_.store(available, std::memory_order_release);
            status_.store(static_cast<int>(status), std::memory_order_release);
        }
        done(error);
    });
}

void ConsentClient::loadForm(std::function<void(std::shared_ptr<ConsentForm>, std::string)> done) {
    bool available = isConsentFormAvailable() && ServiceWorld::get().net();
    ServiceClock::get().schedule(kLatency, worker_, [this, available, done = std::move(done)] {
        if (!available) {
            done(nullptr, "Error loading the consent form: no form available");
            return;
        }
        ServiceWorld::get().recordConsentFormLoaded();
        done(std::make_shared<ConsentForm>(*this), "");
    });
}

void ConsentForm::show(std::function<void(std::string)> dismissed) {
    // The exchange lets just one call through, even from two threads; later ones get their error
    // through the worker, not from inside show.
    if (used_.exchange(true)) {
        ServiceClock::get().schedule(0, client_.worker_,
                                     [dismissed] { dismissed("The consent form has already been used."); });
        return;
    }
    ServiceWorld& world = ServiceWorld::get();
    world.recordConsentFormShown();
    uint64_t token;
    {
        std::lock_guard<std::mutex> lock(client_.m_);
        token = ++client_.token_;
        client_.dismissed_ = std::move(dismissed);
    }
    // Set before the finish is scheduled: finishForm returns early while this is false, and the
    // callback would then be lost.
    client_.showing_.store(true, std::memory_order_release);
    // The task holds the client, not the form, so the form may be released while it is showing.
    ServiceClock::get().schedule(world.seconds("consent.dismissAfter"), client_.worker_,
                                 [c = &client_, token] { c->finishForm(token); });
}

void ConsentClient::dismissForm() {
    uint64_t token;
    {
        std::lock_guard<std::mutex> lock(m_);
        if (!showing_.load()) return;
        // A new token makes the timer's finish stale: if show took 5, this takes 6, and
        // finishForm(5) then does nothing.
        token = ++token_;
    }
    ServiceClock::get().schedule(0, worker_, [this, token] { finishForm(token); });
}

void ConsentClient::finishForm(uint64_t token) {
    std::function<void(std::string)> dismissed;
    {
        std::lock_guard<std::mutex> lock(m_);
        if (token != token_ || !showing_.load()) return;
        // Moved out under the lock but called after it is released, so the callback may call reset
        // or show, which lock m_ themselves.
        dismissed = std::move(dismissed_);
        dismissed_ = nullptr;
    }
    // Stored before showing_ turns false, so a reader that sees the form gone also sees the new
    // status.
    status_.store(static_cast<int>(parseStatus(ServiceWorld::get().text("consent.statusAfterForm"))),
                  std::memory_order_release);
    showing_.store(false, std::memory_order_release);
    if (dismissed) dismissed("");
}

void ConsentClient::reset() {
    std::lock_guard<std::mutex> lock(m_);
    formAvailable_.store(false);
    status_.store(static_cast<int>(ConsentStatus::Unknown));
    showing_.store(false);
    dismissed_ = nullptr;
    // Makes a finish that is still scheduled stale; the dropped callback is not called.
    ++token_;
}

}  // namespace rs
