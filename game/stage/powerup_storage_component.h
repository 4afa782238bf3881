#pragma once
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "game/stage/enum_powerup.h"
#include "game/stage/stage_widgets.h"

// The picker that fills one power-up slot of the stage briefing. It offers each kind whose
// stock is not used up by the other slots; picking a kind replaces what the slot held.
// Shown by activating its entity, hidden by deactivating it.
// Scene fields name the drawn widgets by path: "plusHealthButton", "plusDamageButton" and
// "plsuHealthCountText", "plsuDamageCountText" (the kinds and their counts), "plusLifeButton"
// (only where the layout offers lives), "closeButton".
class PowerupStorageComponent : public engine::Component {
public:
    using SelectAction = std::function<void(int index, EnumPowerup kind)>;

    ButtonWidget plusHealthButton;
    ButtonWidget plusDamageButton;
    TextWidget plsuHealthCountText;
    TextWidget plsuDamageCountText;
    std::string plusLifeButton;
    std::string closeButton;

    // The slot to fill and what to run (with the slot and the kind) when a kind is picked.
    void SetPowerupStorageComponent(int index, SelectAction action);

    void OnClickPowerupStorageCloseButton();
    void OnClickPowerupPlusHealthButton();
    void OnClickPowerupPlusDamageButton();
    void OnClickPowerupPlusLifeButton();
    void Equip(EnumPowerup kind);
    void Close();

    // Recounts what is available (stock minus the slots holding the kind) and shows it.
    void RefreshCounts();
    int GetIndex() const { return _index; }
    int GetAvailableCount(EnumPowerup kind) const;

    void read(engine::FieldReader& reader) override;
    void onCreate() override;
    void onEnable() override;

private:
    int _index = 0;
    SelectAction _onSelectPowerup;
    int _plusHealthCount = 0;
    int _plusDamageCount = 0;
    int _plusLifeCount = 0;
};
