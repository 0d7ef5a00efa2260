/*
 * Routes one press to at most one callback: a covering panel that shows swallows it, otherwise the
 * pause panel decides between resume and pause. A null panel counts as not showing.
 */
#include "level/back_key.h"

namespace rs {

void levelBackKey(std::initializer_list<Ref<GameObject>> covering, const Ref<GameObject>& pausePanel,
                  const std::function<void()>& pauseButton, const std::function<void()>& resumeButton) {
    auto shows = [](const Ref<GameObject>& panel) { return panel && panel->activeInHierarchy(); };
    for (const Ref<GameObject>& panel : covering)
        if (shows(panel)) return;
    if (shows(pausePanel))
        resumeButton();
    else
        pauseButton();
}

}  // namespace rs
