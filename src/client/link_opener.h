// Hands links to the desktop's link handler: the program is started with the link as its one
// argument, never through a shell, so nothing in a link can run a command.
#pragma once
#include <string>
#include <sys/types.h>
#include <vector>

namespace rs::client {

class LinkOpener {
public:
    explicit LinkOpener(std::string program = "xdg-open");
    ~LinkOpener();
    LinkOpener(const LinkOpener&) = delete;
    LinkOpener& operator=(const LinkOpener&) = delete;

    // False, with a log line, for a link refused or a handler that cannot be started.
    bool open(const std::string& url);
    // Collects handlers that have finished, so none lingers as a zombie.
    void reap();
    // Waits for every handler started (tests).
    void waitAll();

    // Web and store (market://) links only, and none the handler could read as an option or that
    // carries control characters.
    static bool acceptable(const std::string& url);

private:
    std::string program_;
    std::vector<pid_t> running_;
};

}  // namespace rs::client
