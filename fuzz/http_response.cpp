// The picture download's answer: any bytes as what the server sends (header lines up to a blank
// one not followed by another answer, then the body), handed over as libcurl does. The first byte
// picks the body's piece size and whether the transfer was cut short. The answer becomes a checked
// picture or an error.
#include <cstdint>
#include <string_view>

#include "platform/http_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t flags = data[0];
    std::string_view raw(reinterpret_cast<const char*>(data + 1), size - 1);
    // Small limits, so that oversized answers and pictures are within the fuzzer's reach.
    rs::HttpLimits limits{.maxBytes = 64 * 1024, .timeoutSeconds = 1, .maxSide = 256};
    rs::PictureResponse response(limits);
    size_t pos = 0;
    bool going = true;
    while (going && pos < raw.size()) {
        size_t eol = raw.find('\n', pos);
        size_t end = eol == std::string_view::npos ? raw.size() : eol + 1;
        std::string_view line = raw.substr(pos, end - pos);
        pos = end;
        going = response.header(line);
        // A blank line ends an answer's headers; another answer may follow (a redirect's, a 100's).
        if ((line == "\r\n" || line == "\n") && !raw.substr(pos).starts_with("HTTP/")) break;
    }
    const size_t piece = size_t{1} << ((flags >> 1) & 15);
    while (going && pos < raw.size()) {
        size_t n = std::min(piece, raw.size() - pos);
        going = response.body(raw.data() + pos, n);
        pos += n;
    }
    std::string error;
    auto image = response.finish(flags & 1, error);
    if (image) {
        if (image->width < 1 || image->height < 1 || image->width > limits.maxSide || image->height > limits.maxSide ||
            image->rgba.size() != static_cast<size_t>(image->width) * static_cast<size_t>(image->height) * 4)
            __builtin_trap();
    } else if (error.empty()) {
        __builtin_trap();  // a refusal must say why
    }
    return 0;
}
