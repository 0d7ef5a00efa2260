#include "platform/http_image.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <mutex>

#include "platform/stb_image_config.h"
#include "platform/worker.h"

namespace rs {

namespace {
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A picture may come as any image type, or as the untyped bytes some hosts send; a page (an error
// page, a captive portal's login) is refused before it is decoded.
bool pictureType(const std::string& type) {
    return type.empty() || type.rfind("image/", 0) == 0 || type == "application/octet-stream";
}

// The JPEG decoder builds each Huffman table from its 16 code counts without checking that they add
// up to at most 256 codes, and writes past its tables when they do not. Every FF C4 (define Huffman
// tables) anywhere in the bytes is read as the decoder would read it, so none it could reach is
// missed; a real picture has a few such tables, so many (bytes built to make this check slow) are
// refused too.
bool huffmanTablesFit(const std::vector<unsigned char>& b) {
    auto at = [&b](size_t i) -> unsigned { return i < b.size() ? b[i] : 0u; };
    long budget = 1L << 20;  // tables read in all
    for (size_t i = 0; i + 1 < b.size(); ++i) {
        if (b[i] != 0xFF || b[i + 1] != 0xC4) continue;
        long left = static_cast<long>(at(i + 2) << 8 | at(i + 3)) - 2;
        // Past the end the decoder reads zeros: no codes, nothing more to check.
        for (size_t s = i + 4; left > 0 && s < b.size();) {
            if (--budget < 0) return false;
            unsigned codes = 0;
            for (size_t k = 1; k <= 16; ++k) codes += at(s + k);
            if (codes > 256) return false;
            left -= 17 + static_cast<long>(codes);
            s += 17 + codes;
        }
    }
    return true;
}

// Set while the process ends: a download under way gives up instead of holding the exit.
std::atomic<bool> g_stopping{false};

int keepGoing(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) { return g_stopping.load() ? 1 : 0; }

size_t onHeader(char* data, size_t size, size_t n, void* user) {
    size_t len = size * n;
    return static_cast<PictureResponse*>(user)->header(std::string_view(data, len)) ? len : 0;
}

size_t onBody(char* data, size_t size, size_t n, void* user) {
    size_t len = size * n;
    return static_cast<PictureResponse*>(user)->body(data, len) ? len : 0;  // 0 aborts the transfer
}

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

void PictureResponse::refuse(std::string why) {
    if (refusal_.empty()) refusal_ = std::move(why);
}

bool PictureResponse::header(std::string_view line) {
    if (!refusal_.empty()) return false;
    line = trim(line);
    if (line.rfind("HTTP/", 0) == 0) {
        // A new answer (after a redirect or a 100 Continue): what the last one said no longer counts.
        status_ = 0;
        contentType_.clear();
        bytes_.clear();
        size_t space = line.find(' ');
        std::string_view code = space == std::string_view::npos ? std::string_view() : trim(line.substr(space + 1));
        long status = 0;
        auto [end, ec] = std::from_chars(code.data(), code.data() + std::min<size_t>(code.size(), 3), status);
        if (ec != std::errc() || end != code.data() + 3 || status < 100 || status > 599) {
            refuse("a malformed status line: " + std::string(line.substr(0, 80)));
            return false;
        }
        status_ = status;
        return true;
    }
    size_t colon = line.find(':');
    if (colon == std::string_view::npos) return true;  // the blank line ending the headers
    std::string name = lower(trim(line.substr(0, colon)));
    std::string_view value = trim(line.substr(colon + 1));
    if (name == "content-type") {
        contentType_ = lower(trim(value.substr(0, value.find(';'))));
    } else if (name == "content-length" && status_ >= 200 && status_ < 300) {
        // Told before the body comes: a picture too large is refused without reading it.
        unsigned long long length = 0;
        auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), length);
        const bool whole = ec == std::errc() && end == value.data() + value.size();
        if (ec == std::errc::result_out_of_range ||
            (whole && length > static_cast<unsigned long long>(limits_.maxBytes))) {
            refuse("the picture is larger than " + std::to_string(limits_.maxBytes) + " bytes");
            return false;
        }
    }
    return true;
}

bool PictureResponse::body(const char* data, size_t len) {
    if (!refusal_.empty()) return false;
    if (len > static_cast<size_t>(limits_.maxBytes) - bytes_.size()) {
        refuse("the picture is larger than " + std::to_string(limits_.maxBytes) + " bytes");
        return false;
    }
    bytes_.insert(bytes_.end(), data, data + len);
    return true;
}

std::optional<DownloadedImage> PictureResponse::finish(bool truncated, std::string& error) const {
    if (!refusal_.empty()) {
        error = refusal_;
        return std::nullopt;
    }
    if (status_ == 0) {
        error = "no HTTP answer";
        return std::nullopt;
    }
    if (status_ < 200 || status_ >= 300) {
        error = "HTTP/1.1 " + std::to_string(status_);
        return std::nullopt;
    }
    if (!pictureType(contentType_)) {
        error = "the answer is " + contentType_ + ", not a picture";
        return std::nullopt;
    }
    if (truncated) {
        error = "the picture was cut short after " + std::to_string(bytes_.size()) + " bytes";
        return std::nullopt;
    }
    if (!huffmanTablesFit(bytes_)) {
        error = "the picture is corrupt: its JPEG Huffman tables do not add up";
        return std::nullopt;
    }
    // The largest buffer a picture within the limits needs: 16-bit RGBA rows with their filter byte.
    const size_t side = static_cast<size_t>(limits_.maxSide);
    setDecodeAllocationLimit((side * 8 + 1) * side + 1024 * 1024);
    struct Unbound {
        ~Unbound() { setDecodeAllocationLimit(0); }
    } unbound;
    int w = 0, h = 0, channels = 0;
    int len = static_cast<int>(bytes_.size());
    if (!stbi_info_from_memory(bytes_.data(), len, &w, &h, &channels)) {
        error = std::string("the answer is not a picture: ") + stbi_failure_reason();
        return std::nullopt;
    }
    if (w <= 0 || h <= 0 || w > limits_.maxSide || h > limits_.maxSide) {
        error = "the picture is " + std::to_string(w) + " x " + std::to_string(h) + ", more than " +
                std::to_string(limits_.maxSide) + " a side";
        return std::nullopt;
    }
    unsigned char* pixels = stbi_load_from_memory(bytes_.data(), len, &w, &h, &channels, 4);
    if (!pixels) {
        error = std::string("cannot decode the picture: ") + stbi_failure_reason();
        return std::nullopt;
    }
    DownloadedImage img{
        w, h, std::vector<unsigned char>(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4)};
    stbi_image_free(pixels);
    return img;
}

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
    PictureResponse response(limits);
    char curlError[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, limits.maxRedirects);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, limits.timeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &response);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, curlError);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, keepGoing);
    CURLcode rc = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    if (rc == CURLE_FILESIZE_EXCEEDED) {
        error = "the picture is larger than " + std::to_string(limits.maxBytes) + " bytes";
        return std::nullopt;
    }
    if (rc == CURLE_TOO_MANY_REDIRECTS) {
        error = "more than " + std::to_string(limits.maxRedirects) + " redirects";
        return std::nullopt;
    }
    // Our own refusal stops the transfer with a write error; it says better what was wrong.
    if (rc != CURLE_OK && rc != CURLE_PARTIAL_FILE && response.refusal().empty()) {
        error = curlError[0] ? curlError : curl_easy_strerror(rc);
        return std::nullopt;
    }
    return response.finish(rc == CURLE_PARTIAL_FILE, error);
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

void drainDownloads() { downloads().drain(); }

}  // namespace rs
