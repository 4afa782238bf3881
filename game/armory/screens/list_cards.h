#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/entity.h"
#include "engine/platform/log.h"
#include "engine/ui/ui_scroll_view.h"
#include "game/armory/armory_slot.h"

// The first entry of `kind` in a card's copy of the slot's list, or null, logged as the card's,
// when the list has none.
template <class Kind>
typename ArmorySlot<Kind>::Entry* FindCardEntry(const engine::Entity& card, typename ArmorySlot<Kind>::List& list,
                                                Kind kind) {
    auto* entry = FindEntry(list, kind);
    if (!entry) engine::Log::warning(card.path() + ": the " + ArmorySlot<Kind>::name + " list has no " + ToString(kind));
    return entry;
}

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

// Fills a slot's tab: hides every card of the view's content, reads the slot's list and shows
// its cards (see ShowListCards). Returns how many are shown, or nothing, logged, for a view
// without content.
template <class Kind, class Card, class Draw>
std::optional<int> ShowSlotList(const engine::Entity& screen, engine::UIScrollView* view, Draw draw) {
    engine::Entity* content = view ? view->content() : nullptr;
    if (!content) {
        engine::Log::error(screen.path() + ": the " + ArmorySlot<Kind>::name + " tab has no scroll view content");
        return std::nullopt;
    }
    auto list = ArmorySlot<Kind>::Read();
    for (const auto& card : content->children()) card->setActive(false);
    return ShowListCards<Kind, Card>(screen, *content, list, draw);
}
