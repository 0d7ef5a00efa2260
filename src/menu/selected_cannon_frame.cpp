#include "menu/selected_cannon_frame.h"

#include "core/keys.h"
#include "engine/game_object.h"
#include "engine/engine.h"

namespace rs {

void SelectedCannonFrame::follow() {
    auto* frame = gameObject()->getComponent<RectTransform>();
    int cannon = Prefs::getInt(keys::canonTex);
    // An out-of-range number is the menu's to mend (it logs it); the frame waits where it is.
    if (!frame || cannon < 0 || cannon >= static_cast<int>(cards.size())) return;
    if (const Ref<RectTransform>& card = cards[static_cast<size_t>(cannon)])
        frame->anchoredPosition = card->anchoredPosition;
}

}  // namespace rs
