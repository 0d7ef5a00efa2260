// A plain HTTP(S) GET of a picture, decoded to RGBA. At most 5 MB and 10 s; only http and https
// (redirects included); the picture at most 4096 x 4096. Runs on its own thread.
#pragma once
#include <functional>
#include <optional>
#include <string>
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
};

// `done(image, error)` on the download thread; exactly one of them is set.
void downloadImage(const std::string& url, std::function<void(std::optional<DownloadedImage>, std::string)> done,
                   HttpLimits limits = {});
// The same, on the calling thread (tests, and the worker above).
std::optional<DownloadedImage> downloadImageNow(const std::string& url, std::string& error, HttpLimits limits = {});

}  // namespace rs
