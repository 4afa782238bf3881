#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/stage/stage_widgets.h"

// The stars of one stage button on the world map: as many lit stars as the stage's best
// result, the rest unlit. Scene field "starImages": the paths of the three drawn star images.
class StageStarComponent : public engine::Component {
public:
    int world = 1;
    int stage = 1;
    std::string starOn;
    std::string starOFf;
    std::vector<ImageWidget> starImages = std::vector<ImageWidget>(3);

    void read(engine::FieldReader& reader) override;
    void onStart() override;
    // Shows the stored stars again.
    void ShowStars();
};
