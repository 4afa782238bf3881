#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/app/popup_manager.h"

// The persistent dialog holder: shows the OK or the Yes/No dialog, one at a time, over a
// backdrop that blocks touches. A shown dialog stays up across scene changes until a button
// or a caller closes it. The first one created serves for the whole run; copies in later
// scenes remove themselves.
// Scene fields name entities by path below this one (or from the scene root): "pool",
// "popUpHolder", "panel"; "popUpYesNo" and "popUpOk" are template names.
class PopUpComponent : public engine::Component, public IPopUpComponent {
public:
    std::string pool = "Pool";
    std::string popUpHolder = "Holder";
    std::string popUpYesNo = "UI/PopUpYesNo";
    std::string popUpOk = "UI/PopUpOk";
    std::string panel = "Panel";

    static PopUpComponent* Instance();

    void read(engine::FieldReader& reader) override;
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

    engine::Entity* ShowPopUp(EnumPopUp kind) override;
    void ClearPopUp() override;

    engine::Entity* Pool() const;
    engine::Entity* Holder() const;
    engine::Entity* Panel() const;

private:
    bool _isDuplicate = false;
    mutable engine::Ref<engine::Entity> _pool, _holder, _panel;
};
