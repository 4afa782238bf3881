/*
 * Reads PopUpManager::ShownCount before and after the action; equal counts, as with an empty
 * action, allow closing.
 */
#include "game/app/popup_action.h"

#include "game/app/popup_manager.h"

bool RunPopUpAction(const std::function<void()>& action) {
    const std::uint64_t shownBefore = PopUpManager::ShownCount();
    if (action) {
        const std::function<void()> running = action;
        running();
    }
    return PopUpManager::ShownCount() == shownBefore;
}
