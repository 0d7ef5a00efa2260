/*
 * Switches the companion by whether the price text holds a non-space character; an empty text
 * hides it.
 */
#include "menu/price_tag.h"

#include <algorithm>
#include <cctype>

#include "engine/ui.h"

namespace rs {

void PriceTag::follow() {
    Text* price = gameObject()->getComponent<Text>();
    if (!price || !companion) return;
    // The unsigned char matters: isspace is undefined for negative values.
    bool shown =
        std::any_of(price->text.begin(), price->text.end(), [](unsigned char ch) { return !std::isspace(ch); });
    if (companion->activeSelf() != shown) companion->setActive(shown);
}

}  // namespace rs
