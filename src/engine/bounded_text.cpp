/*
 * Loads a text file under a byte limit and a line-length limit, and reports the first bound
 * passed. readBoundedText hands what it read to withinBounds, which checks the total size before
 * it scans the lines, and puts the path in front of that message.
 */
#include "engine/bounded_text.h"

#include <fstream>

namespace rs {

bool withinBounds(const std::string& text, TextBounds bounds, std::string& error) {
    if (text.size() > bounds.maxBytes) {
        error = "more than " + std::to_string(bounds.maxBytes) + " bytes";
        return false;
    }
    size_t start = 0, line = 1;
    while (start <= text.size()) {
        size_t eol = text.find('\n', start);
        size_t end = eol == std::string::npos ? text.size() : eol;
        size_t len = end - start;
        // A carriage return belongs to the line end: "abc\r\n" counts 3. Testing len first keeps
        // end - 1 from wrapping when the text opens with an empty line.
        if (len > 0 && text[end - 1] == '\r') --len;
        if (len > bounds.maxLine) {
            error =
                "line " + std::to_string(line) + " is longer than " + std::to_string(bounds.maxLine) + " characters";
            return false;
        }
        if (eol == std::string::npos) break;
        start = eol + 1;
        ++line;
    }
    return true;
}

std::optional<std::string> readBoundedText(const std::string& path, TextBounds bounds, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    // One byte past the bound is enough to know it is passed; a larger file is never read whole.
    std::string text(bounds.maxBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Reaching the end of a shorter file is no error; gcount drops the unused tail of the buffer.
    text.resize(static_cast<size_t>(in.gcount()));
    if (in.bad()) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    if (!withinBounds(text, bounds, error)) {
        error = path + ": " + error;
        return std::nullopt;
    }
    return text;
}

}  // namespace rs
