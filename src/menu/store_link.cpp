/*
 * Joins store links from their parts, encoding the id alone; storeUrl and page go in as given.
 */
#include "menu/store_link.h"

namespace rs {

std::string percentEncode(const std::string& value) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : value) {
        // Unsigned, so the shift below gives an index of 0 to 15 even for bytes above 127.
        const auto ch = static_cast<unsigned char>(c);
        if ((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || ch == '-' ||
            ch == '_' || ch == '.' || ch == '~') {
            out += static_cast<char>(ch);
        } else {
            // A space, 0x20, becomes %20.
            out += '%';
            out += hex[ch >> 4];
            out += hex[ch & 0xF];
        }
    }
    return out;
}

std::string storeLink(const std::string& storeUrl, const std::string& page, const std::string& id) {
    return storeUrl + page + "?id=" + percentEncode(id);
}

}  // namespace rs
