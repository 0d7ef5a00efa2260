// Breaking a text that is too wide for its rectangle onto the lines the rectangle holds.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace rs::client {

// Words in order, each line as long as fits `width` by `measure`; a word wider than a line gets a
// line of its own. With more lines than `maxLines` the rest joins the last one (to be shrunk).
// One line, the text as it is, when `maxLines` is 1 or it fits.
std::vector<std::string> wrapLines(const std::string& text, float width, int maxLines,
                                   const std::function<float(const std::string&)>& measure);

}  // namespace rs::client
