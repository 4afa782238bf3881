#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

// The world map's pager: one world page shown at a time over its own background, next and
// previous buttons, and a coming-soon text after the last world. It opens on the furthest
// unlocked world (kept to the worlds that exist, whatever the save says). Paging slides the
// shown background into place and the others down out of view; a page turn stops the
// backgrounds' running slides first, so rapid paging never stacks them.
//
// Scene fields, entity paths below this one: "nextButton", "previousButton", "worldComponents"
// (the pages with their WorldComponent, in world order), "worldBackgrounds" (same order),
// "comingSoonText"; "hiddenDrop", how far (canvas units) a background slides down when its
// world is not shown.
class WorldSelectComponent : public engine::Component {
public:
    static constexpr float SlideTime = 0.5f;

    std::string nextButton = "NextButton";
    std::string previousButton = "PreviousButton";
    std::vector<std::string> worldComponents;
    std::vector<std::string> worldBackgrounds;
    std::string comingSoonText = "ComingSoon";
    float hiddenDrop = 320.0f;
    std::vector<engine::Vec2> worldBackgroundOriginalPositions;

    void read(engine::FieldReader& reader) override;
    void onCreate() override;
    void onStart() override;

    void OnClickNextButton();
    void OnClickPreviousButton();
    void UpdateButtons();
    void UpdateWorld();
    // Remembers where each background rests, then drops each out of view.
    void DefaultMapPosition();

    int GetWorldIndex() const { return _worldIndex; }
    int WorldCount() const { return static_cast<int>(worldComponents.size()); }

private:
    void Page(int step);

    int _worldIndex = 0;
};
