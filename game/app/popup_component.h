#pragma once
#include <string>

#include "game/app/persistent_overlay_component.h"
#include "game/app/popup_manager.h"

// The persistent dialog holder: shows the OK or the Yes/No dialog. A shown dialog stays up
// across scene changes until a button or a caller closes it. Scene fields: "pool",
// "popUpHolder", "panel" (paths); "popUpYesNo" and "popUpOk" (template names).
class PopUpComponent : public PersistentOverlayComponent, public IPopUpComponent {
public:
    std::string popUpYesNo = "UI/PopUpYesNo";
    std::string popUpOk = "UI/PopUpOk";

    static PopUpComponent* Instance();

    void read(engine::FieldReader& reader) override;

    engine::Entity* ShowPopUp(EnumPopUp kind) override;
    void ClearPopUp() override;

protected:
    engine::Ref<PersistentOverlayComponent>& InstanceSlot() const override;
    void RegisterWithManager() override;
};
