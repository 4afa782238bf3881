/*
 * Attaches a click handler to a button found by path, and guards it with a weak reference to the
 * owner.
 */
#include "game/app/button_binding.h"

#include "engine/core/entity.h"
#include "engine/platform/log.h"
#include "engine/ui/ui_button.h"

engine::UIButton* BindButtonClick(engine::Entity& owner, const std::string& path, std::function<void()> onClick) {
    engine::Entity* target = path.empty() ? &owner : owner.find(path);
    engine::UIButton* button = target ? target->getComponent<engine::UIButton>() : nullptr;
    if (!button) {
        engine::Log::error("No button \"" + path + "\" below " + owner.path());
        return nullptr;
    }
    engine::Ref<engine::Entity> alive(&owner);
    // Overwrites the button's onClick. An empty handler is accepted, and a click then does
    // nothing.
    button->onClick = [alive, onClick = std::move(onClick)] {
        if (alive && onClick) onClick();
    };
    return button;
}
