// What the game asks of the device: reachability, app state, opening links, quitting.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace rs {

class Application {
public:
    enum class Reachability { NotReachable, ReachableViaLocalAreaNetwork };
    static Reachability internetReachability() {
        return s().online ? Reachability::ReachableViaLocalAreaNetwork : Reachability::NotReachable;
    }
    static void setOnline(bool online) { s().online = online; }
    static bool inBackground() { return s().background; }
    static void setBackground(bool bg) { s().background = bg; }
    // Recorded, then handed to the front end's link handler if one is set (the window sets one;
    // the headless runner only records).
    static void openURL(const std::string& url) {
        s().opened.push_back(url);
        if (handler()) handler()(url);
    }
    using LinkHandler = std::function<void(const std::string&)>;
    // Outlives reset(): it belongs to the front end, not to one run of the game.
    static void setLinkHandler(LinkHandler h) { handler() = std::move(h); }
    static const std::vector<std::string>& openedLinks() { return s().opened; }
    static void quit() { s().quitRequested = true; }
    // The player asked to watch the level just played (a result panel's "Watch replay"): the front
    // end plays it back and takes the ask.
    static void askReplay() { s().replayAsked = true; }
    static bool takeReplayAsk() { return std::exchange(s().replayAsked, false); }
    static bool quitRequested() { return s().quitRequested; }
    static void reset() { s() = State{}; }

private:
    struct State {
        bool online = false, background = false, quitRequested = false, replayAsked = false;
        std::vector<std::string> opened;
    };
    static State& s() {
        static State st;
        return st;
    }
    static LinkHandler& handler() {
        static LinkHandler h;
        return h;
    }
};

}  // namespace rs
