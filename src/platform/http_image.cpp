#include "platform/http_image.h"

#include <curl/curl.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include <atomic>
#include <mutex>

#include "platform/worker.h"

namespace rs {

namespace {
struct Body {
    std::vector<unsigned char> bytes;
    long max;
    bool tooBig = false;
};

size_t collect(char* data, size_t size, size_t n, void* user) {
    auto* body = static_cast<Body*>(user);
    size_t len = size * n;
    if (static_cast<long>(body->bytes.size() + len) > body->max) {
        body->tooBig = true;
        return 0;  // aborts the transfer
    }
    body->bytes.insert(body->bytes.end(), data, data + len);
    return len;
}

// Set while the process ends: a download under way gives up instead of holding the exit.
std::atomic<bool> g_stopping{false};

int keepGoing(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) { return g_stopping.load() ? 1 : 0; }

// The library's global start is not safe beside other threads: it runs on the caller's thread,
// before the download thread exists, so that its clean-up at exit comes after that thread has ended.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Downloads {
    Worker worker{"downloads"};
    ~Downloads() { g_stopping = true; }  // before the worker joins
};

Worker& downloads() {
    static Downloads d;
    return d.worker;
}
}  // namespace

std::optional<DownloadedImage> downloadImageNow(const std::string& url, std::string& error, HttpLimits limits) {
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
        error = "not an http or https address: \"" + url + "\"";
        return std::nullopt;
    }
    initCurlOnce();
    CURL* curl = curl_easy_init();
    if (!curl) {
        error = "cannot start a download";
        return std::nullopt;
    }
    Body body{{}, limits.maxBytes};
    char curlError[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, limits.timeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, curlError);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, keepGoing);
    CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    if (body.tooBig || rc == CURLE_FILESIZE_EXCEEDED) {
        error = "the picture is larger than " + std::to_string(limits.maxBytes) + " bytes";
        return std::nullopt;
    }
    if (rc != CURLE_OK) {
        error = curlError[0] ? curlError : curl_easy_strerror(rc);
        return std::nullopt;
    }
    if (status >= 400) {
        error = "HTTP/1.1 " + std::to_string(status);
        return std::nullopt;
    }
    int w = 0, h = 0, channels = 0;
    int len = static_cast<int>(body.bytes.size());
    if (!stbi_info_from_memory(body.bytes.data(), len, &w, &h, &channels)) {
        error = std::string("the answer is not a picture: ") + stbi_failure_reason();
        return std::nullopt;
    }
    if (w <= 0 || h <= 0 || w > limits.maxSide || h > limits.maxSide) {
        error = "the picture is " + std::to_string(w) + " x " + std::to_string(h) + ", more than " +
                std::to_string(limits.maxSide) + " a side";
        return std::nullopt;
    }
    unsigned char* pixels = stbi_load_from_memory(body.bytes.data(), len, &w, &h, &channels, 4);
    if (!pixels) {
        error = std::string("cannot decode the picture: ") + stbi_failure_reason();
        return std::nullopt;
    }
    DownloadedImage img{w, h, std::vector<unsigned char>(pixels, pixels + static_cast<size_t>(w) * h * 4)};
    stbi_image_free(pixels);
    return img;
}

void downloadImage(const std::string& url, std::function<void(std::optional<DownloadedImage>, std::string)> done,
                   HttpLimits limits) {
    initCurlOnce();
    downloads().post([url, done = std::move(done), limits] {
        std::string error;
        auto img = downloadImageNow(url, error, limits);
        done(std::move(img), error);
    });
}

}  // namespace rs
