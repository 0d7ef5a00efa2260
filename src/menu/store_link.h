// Links into the app store for the menu's rate-us and more-games buttons.
#pragma once
#include <string>

namespace rs {

// Everything but the unreserved characters as %XX, so an id cannot add to or end the query.
std::string percentEncode(const std::string& value);
// storeUrl + page + "?id=" + the encoded id.
std::string storeLink(const std::string& storeUrl, const std::string& page, const std::string& id);

}  // namespace rs
