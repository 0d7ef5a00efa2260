// No exception crosses the frame loop: a failing hook is logged with its object's name.
#pragma once
#include <exception>
#include <string>

#include "engine/log.h"

namespace rs {

template <class F>
void guarded(const std::string& who, const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::error(std::string(what) + " of " + who + " failed: " + e.what());
    } catch (...) {
        Log::error(std::string(what) + " of " + who + " failed");
    }
}

}  // namespace rs
