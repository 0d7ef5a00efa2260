// What the game asks of the device: reachability, app state, opening links, quitting.
#pragma once
#include <string>
#include <vector>

namespace rs {

class Application {
public:
    enum class Reachability { NotReachable, ReachableViaLocalAreaNetwork };
    static Reachability internetReachability() { return s().online ? Reachability::ReachableViaLocalAreaNetwork : Reachability::NotReachable; }
    static void setOnline(bool online) { s().online = online; }
    static bool inBackground() { return s().background; }
    static void setBackground(bool bg) { s().background = bg; }
    // Recorded; the client hands the link to the desktop's handler as one argument.
    static void openURL(const std::string& url) { s().opened.push_back(url); }
    static const std::vector<std::string>& openedLinks() { return s().opened; }
    static void quit() { s().quitRequested = true; }
    static bool quitRequested() { return s().quitRequested; }
    static void reset() { s() = State{}; }

private:
    struct State {
        bool online = false, background = false, quitRequested = false;
        std::vector<std::string> opened;
    };
    static State& s() {
        static State st;
        return st;
    }
};

}  // namespace rs
