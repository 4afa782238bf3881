#pragma once
#include <string>
#include <vector>

#include "engine/core/entity.h"
#include "engine/platform/log.h"
#include "game/armory/armory_slot.h"

// Shows one card of `content` per item kind of the slot's list, in list order, and has each
// drawn by `draw(card, kind)`. A stored list may hold a kind more than once (an edited or cloud
// save): the first entry of it counts, the others are logged; kinds beyond the cards there are
// are logged and left out. Returns how many cards are shown.
template <class Kind, class Card, class Draw>
int ShowListCards(const engine::Entity& screen, engine::Entity& content, typename ArmorySlot<Kind>::List& list,
                  Draw draw) {
    const std::vector<Kind> kinds = DistinctKinds<Kind>(list);
    const std::size_t entries = ArmorySlot<Kind>::Entries(list).size();
    if (entries > kinds.size()) {
        engine::Log::warning(std::string("The ") + ArmorySlot<Kind>::name + " list holds " + std::to_string(entries) +
                             " entries for " + std::to_string(kinds.size()) + " kinds; the first of each is shown");
    }
    int shown = 0;
    for (Kind kind : kinds) {
        engine::Entity* cardEntity = content.child(static_cast<std::size_t>(shown));
        Card* card = cardEntity ? cardEntity->getComponent<Card>() : nullptr;
        if (!card) {
            engine::Log::error(screen.path() + ": no " + ArmorySlot<Kind>::name + " card left for " + ToString(kind));
            continue;
        }
        cardEntity->setActive(true);
        draw(*card, kind);
        ++shown;
    }
    return shown;
}
