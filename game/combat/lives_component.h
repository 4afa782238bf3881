#pragma once
#include <string>

#include "engine/core/component.h"
#include "game/combat/lives_manager.h"

namespace engine {
class UIText;
}

// The stage's lives display: the count as a plain number.
class LivesComponent : public engine::Component, public ILivesComponent {
public:
    // Entity path from this entity to the text ("" is this entity).
    std::string livesText = "LivesText";

    void read(engine::FieldReader& reader) override;
    void onStart() override;

    void SetLife(int lifeValue) override;

private:
    engine::UIText* text() const;
};
