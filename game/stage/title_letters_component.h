#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace engine {
class Entity;
}

// The title letters of an end-screen panel: each time the panel is shown the letters start
// flat and open up one after another (0.1 seconds apart, each over 1 second with an
// overshoot). Hiding the panel stops the run.
class TitleLettersComponent : public engine::Component {
public:
    static constexpr double LetterDelay = 0.1;
    static constexpr float LetterOpenTime = 1.0f;

    // Entity path from this entity to the parent of the letters ("" is this entity).
    std::string letterImages = "Letters";

    void read(engine::FieldReader& reader) override;
    void onEnable() override;
    void onDisable() override;

protected:
    // The letters' horizontal scale as laid out, taken from the first letter when the panel is
    // first shown (a panel hidden mid-run is shown again at the laid-out size).
    float _origScale = 1.0f;

private:
    engine::Entity* letters() const;
    engine::Routine OpenLetters();

    bool _hasOrigScale = false;
    engine::RoutineHandle _openLetters;
};

// The letters of the success panel.
class MissionSuccessComponent : public TitleLettersComponent {};

// The letters of the failure panel.
class MissionFailComponent : public TitleLettersComponent {};
