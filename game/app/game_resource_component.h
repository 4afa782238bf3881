/*
 * Declares the rows of the registry's tables, the lookup interface its manager uses, and the
 * component that implements it. Each row joins a key, an enum value or a world and stage pair, to
 * the asset references for it. The component reads its file name, fills the row vectors when
 * created, and serves the getters by searching them. Holders of the interface see only the
 * lookups; loading and the tables belong to the component.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/app/asset_ref.h"
#include "game/app/enum_sound.h"
#include "game/persistence/armory_models.h"

// LoadTables fills this and the other rows by position, so reordering or inserting members means
// changing the matching initializer there.
struct WeaponResource {
    EnumWeapon enumWeapon{};
    SpriteRef WeaponBoxSprite, WeaponSprite;
    AnimatorRef Animator;
};
// The member bears the same name as its type, so the type is written with a leading :: to mean the
// global enum. The rows below do the same for their enum keys.
struct GrenadeResource {
    ::EnumGrenade EnumGrenade{};
    SpriteRef GrenadeBoxSprite;
    AnimatorRef Animator;
};
struct HeadResource {
    ::EnumHead EnumHead{};
    // The plain sprite comes before the box sprite here, the reverse of WeaponResource.
    SpriteRef HeadSprite, HeadBoxSprite;
    AnimatorRef Animator;
};
struct BodyResource {
    ::EnumBody EnumBody{};
    // These spellings match the JSON field names that LoadTables asks for.
    SpriteRef Bodyeprite, BodyeBoxSprite;
    AnimatorRef Animator;
};
struct ArmsResource {
    ::EnumArms EnumArms{};
    SpriteRef ArmsSprite, ArmsBoxSprite;
    AnimatorRef Animator;
};
struct FeetResource {
    ::EnumFeet EnumFeet{};
    SpriteRef FeetSprite, FeetBoxSprite;
    AnimatorRef Animator;
};
struct SoundResource {
    ::EnumSound EnumSound{};
    AudioClipRef AudioClip;
};
// Found by both numbers together; World or Stage alone does not identify a row.
struct WorldStageResource {
    int World = 0;
    int Stage = 0;
    StageTemplateRef StageTemplate;
};

// What the registry's manager calls.
class IGameResourceComponent {
public:
    virtual ~IGameResourceComponent() = default;
    // In GameResourceComponent a key without a record gives an empty reference and an error in the
    // log, so callers must cope with an empty result.
    virtual SpriteRef GetWeaponBoxSprite(EnumWeapon) const = 0;
    virtual SpriteRef GetWeaponSprite(EnumWeapon) const = 0;
    virtual AnimatorRef GetWeaponAnimator(EnumWeapon) const = 0;
    virtual SpriteRef GetGrenadeSprite(EnumGrenade) const = 0;
    virtual AnimatorRef GetGrenadeAnimator(EnumGrenade) const = 0;
    virtual SpriteRef GetHeadBoxSprite(EnumHead) const = 0;
    virtual SpriteRef GetHeadSprite(EnumHead) const = 0;
    virtual AnimatorRef GetHeadAnimator(EnumHead) const = 0;
    virtual SpriteRef GetBodyBoxSprite(EnumBody) const = 0;
    virtual SpriteRef GetBodySprite(EnumBody) const = 0;
    virtual AnimatorRef GetBodyAnimator(EnumBody) const = 0;
    virtual SpriteRef GetArmsBoxSprite(EnumArms) const = 0;
    virtual SpriteRef GetArmsSprite(EnumArms) const = 0;
    virtual AnimatorRef GetArmsAnimator(EnumArms) const = 0;
    virtual SpriteRef GetFeetBoxSprite(EnumFeet) const = 0;
    virtual SpriteRef GetFeetSprite(EnumFeet) const = 0;
    virtual AnimatorRef GetFeetAnimator(EnumFeet) const = 0;
    // By reference: sounds are asked for on every shot.
    virtual const AudioClipRef& GetAudioClip(EnumSound) const = 0;
    // Both numbers must match exactly; there is no fallback to another stage.
    virtual StageTemplateRef GetWorldStage(int world, int stage) const = 0;
};

// The persistent registry of art, clips and stage templates by key. Its tables are data:
// the file named by `registryFile` (under the assets). The first registry created serves
// for the whole run; copies in later scenes remove themselves.
class GameResourceComponent : public engine::Component, public IGameResourceComponent {
public:
    std::string registryFile = "registry.json";

    // The tables keep the file's order and may hold duplicate keys, of which the getters use the
    // first.
    std::vector<WeaponResource> weaponResources;
    std::vector<GrenadeResource> grenadeResources;
    std::vector<HeadResource> headResources;
    std::vector<BodyResource> bodyResources;
    std::vector<ArmsResource> armsResources;
    std::vector<FeetResource> feetResources;
    std::vector<SoundResource> soundResources;
    std::vector<WorldStageResource> worldStageResources;

    // Null until a registry has finished onCreate, so check it before use.
    static GameResourceComponent* Instance();

    // Has to run before onCreate, which acts on registryFile.
    void read(engine::FieldReader& reader) override;
    // Throws engine::ContentError when the registry file cannot be read or holds bad data.
    void onCreate() override;

    // Fills the tables from registry JSON text; throws engine::ContentError naming the table and entry.
    void LoadTables(const std::string& jsonText, const std::string& fileName);

    SpriteRef GetWeaponBoxSprite(EnumWeapon) const override;
    SpriteRef GetWeaponSprite(EnumWeapon) const override;
    AnimatorRef GetWeaponAnimator(EnumWeapon) const override;
    SpriteRef GetGrenadeSprite(EnumGrenade) const override;
    AnimatorRef GetGrenadeAnimator(EnumGrenade) const override;
    SpriteRef GetHeadBoxSprite(EnumHead) const override;
    SpriteRef GetHeadSprite(EnumHead) const override;
    AnimatorRef GetHeadAnimator(EnumHead) const override;
    SpriteRef GetBodyBoxSprite(EnumBody) const override;
    SpriteRef GetBodySprite(EnumBody) const override;
    AnimatorRef GetBodyAnimator(EnumBody) const override;
    SpriteRef GetArmsBoxSprite(EnumArms) const override;
    SpriteRef GetArmsSprite(EnumArms) const override;
    AnimatorRef GetArmsAnimator(EnumArms) const override;
    SpriteRef GetFeetBoxSprite(EnumFeet) const override;
    SpriteRef GetFeetSprite(EnumFeet) const override;
    AnimatorRef GetFeetAnimator(EnumFeet) const override;
    const AudioClipRef& GetAudioClip(EnumSound) const override;
    StageTemplateRef GetWorldStage(int world, int stage) const override;
};
