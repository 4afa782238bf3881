/*
 * Opens the title letters in child order each time the component is enabled. onEnable flattens
 * them all and starts a routine, which then hands each letter to its own scale tween.
 */
#include "game/stage/title_letters_component.h"

#include <memory>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/scene/field_reader.h"
#include "engine/tween/tween_manager.h"

void TitleLettersComponent::read(engine::FieldReader& reader) { reader.field("letterImages", letterImages); }

engine::Entity* TitleLettersComponent::letters() const {
    return letterImages.empty() ? &entity() : entity().find(letterImages);
}

void TitleLettersComponent::onEnable() {
    engine::Entity* parent = letters();
    if (!parent || parent->childCount() == 0) return;
    // Captured once, before the flattening below; a later showing would read zero or a half-open
    // width here.
    if (!_hasOrigScale) {
        _origScale = parent->child(0)->localScale().x;
        _hasOrigScale = true;
    }
    for (const auto& letter : parent->children()) {
        // A tween left from an earlier showing would keep writing its scale over the reset.
        engine::Runtime::current().tweens().killAllOf(letter.get());
        letter->setLocalScale({0.0f, _origScale});
    }
    _openLetters = startRoutine(OpenLetters());
}

// Stops the letters still waiting; tweens already running are killed by the next onEnable.
void TitleLettersComponent::onDisable() { stopRoutine(_openLetters); }

engine::Routine TitleLettersComponent::OpenLetters() {
    // The routine spans many frames, so it walks its own list of weak references and skips letters
    // destroyed meanwhile.
    std::vector<engine::Ref<engine::Entity>> order;
    if (engine::Entity* parent = letters()) {
        for (const auto& letter : parent->children()) order.emplace_back(letter.get());
    }
    for (const auto& letter : order) {
        // The wait comes first: the third letter starts at about 0.3 seconds and is open at about
        // 1.3.
        co_await engine::WaitSeconds{LetterDelay};
        if (engine::Entity* shown = letter.get()) {
            engine::Tweens::scale(shown, {_origScale, shown->localScale().y}, LetterOpenTime).setEase(engine::Ease::OutBack);
        }
    }
}
