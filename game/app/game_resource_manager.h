#pragma once
#include "engine/core/object.h"
#include "game/app/game_resource_component.h"

// Every lookup of art, clips and stage templates goes through here. A lookup for a key the
// registry has no record of (or before any registry exists) logs a content error and answers
// an empty reference, which callers check.
class GameResourceManager {
public:
    static void SetGameResourceComponent(engine::Ref<IGameResourceComponent> component);
    static bool HasRegistry();

    static SpriteRef GetWeaponBoxSprite(EnumWeapon);
    static SpriteRef GetWeaponSprite(EnumWeapon);
    static AnimatorRef GetWeaponAnimator(EnumWeapon);
    static SpriteRef GetGrenadeBoxSprite(EnumGrenade);
    static AnimatorRef GetGrenadeAnimator(EnumGrenade);
    static SpriteRef GetHeadBoxSprite(EnumHead);
    static SpriteRef GetHeadSprite(EnumHead);
    static AnimatorRef GetHeadAnimator(EnumHead);
    static SpriteRef GetBodyBoxSprite(EnumBody);
    static SpriteRef GetBodySprite(EnumBody);
    static AnimatorRef GetBodyAnimator(EnumBody);
    static SpriteRef GetArmsBoxSprite(EnumArms);
    static SpriteRef GetArmsSprite(EnumArms);
    static AnimatorRef GetArmsAnimator(EnumArms);
    static SpriteRef GetFeetBoxSprite(EnumFeet);
    static SpriteRef GetFeetSprite(EnumFeet);
    static AnimatorRef GetFeetAnimator(EnumFeet);
    static const AudioClipRef& GetAudioClip(EnumSound);
    static StageTemplateRef GetWorldStage(int world, int stage);
};
