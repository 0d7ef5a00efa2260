// Simulated consent library: update the consent information, say whether a form is available,
// load a form, report the status, and show a form that the player dismisses. Callbacks arrive on
// the library's own thread.
#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/worker.h"

namespace rs {

enum class ConsentStatus { Unknown, Required, NotRequired, Obtained };
const char* consentStatusName(ConsentStatus s);

class ConsentClient;

class ConsentForm {
public:
    explicit ConsentForm(ConsentClient& client) : client_(client) {}
    // Shows the form; `dismissed(error)` once the player closes it (empty error: no error).
    void show(std::function<void(std::string)> dismissed);

private:
    ConsentClient& client_;
    std::atomic<bool> used_{false};
};

class ConsentClient {
public:
    static ConsentClient& get();

    // `done(error)` on the library's thread; an empty error is success.
    void update(bool tagForUnderAgeOfConsent, std::function<void(std::string)> done);
    bool isConsentFormAvailable() const { return formAvailable_.load(std::memory_order_acquire); }
    ConsentStatus status() const { return static_cast<ConsentStatus>(status_.load(std::memory_order_acquire)); }
    // `done(form, error)` on the library's thread.
    void loadForm(std::function<void(std::shared_ptr<ConsentForm>, std::string)> done);

    // The form on screen, for the window; the player dismisses it now.
    bool formShowing() const { return showing_.load(std::memory_order_acquire); }
    void dismissForm();
    void reset();

private:
    friend class ConsentForm;
    ConsentClient() : worker_("consent") {}
    void finishForm(uint64_t token);

    Worker worker_;
    std::atomic<bool> formAvailable_{false};
    std::atomic<int> status_{static_cast<int>(ConsentStatus::Unknown)};
    std::atomic<bool> showing_{false};
    std::mutex m_;
    uint64_t token_ = 0;
    std::function<void(std::string)> dismissed_;
};

}  // namespace rs
