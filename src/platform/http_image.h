// A plain HTTP(S) GET of a picture, decoded to RGBA. At most 5 MB and 10 s; only http and https
// (redirects included, at most 3); a picture type or none; a PNG or a JPEG of at most 4096 x 4096.
// Runs on its own thread.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rs {

struct DownloadedImage {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
};

struct HttpLimits {
    long maxBytes = 5L * 1024 * 1024;
    long timeoutSeconds = 10;
    int maxSide = 4096;
    long maxRedirects = 3;
};

// The answer as libcurl hands it over: header lines (a redirect's answer, then the next, each from
// its status line), then the body in pieces. No socket here, so the server's bytes can be tested.
class PictureResponse {
public:
    explicit PictureResponse(HttpLimits limits = {}) : limits_(limits) {}

    // One header line with its line end. False once the answer is refused: the transfer stops.
    bool header(std::string_view line);
    // A piece of the body. False once it is refused (more than the limit).
    bool body(const char* data, size_t len);
    // The picture, or why not. `truncated`: the transfer ended before the body did.
    std::optional<DownloadedImage> finish(bool truncated, std::string& error) const;

    long status() const { return status_; }
    const std::string& refusal() const { return refusal_; }

private:
    void refuse(std::string why);

    HttpLimits limits_;
    long status_ = 0;
    std::string contentType_;
    std::vector<unsigned char> bytes_;
    std::string refusal_;
};

// `done(image, error)` on the download thread; exactly one of them is set.
void downloadImage(const std::string& url, std::function<void(std::optional<DownloadedImage>, std::string)> done,
                   HttpLimits limits = {});
// Returns once every download asked for so far has called its `done` (tests: the answer then
// waits in the frame's mailbox, not in real time).
void drainDownloads();
// The same, on the calling thread (tests, and the worker above).
std::optional<DownloadedImage> downloadImageNow(const std::string& url, std::string& error, HttpLimits limits = {});

}  // namespace rs
