/*
 * Routes static lookups of sprites, animators, sound clips and stage templates to one registry
 * behind IGameResourceComponent. A registry has to be installed through SetGameResourceComponent
 * first; each lookup reads the shared slot afresh, so a replacement takes effect at the next call.
 * Apart from GetAudioClip, the lookups hand a small lambda to ask, which either runs it on the
 * registry or logs an error and returns an empty reference. Nothing is cached here.
 */
#include "game/app/game_resource_manager.h"

#include "engine/platform/log.h"

namespace {
// The function-local static is built on first use, so the slot does not depend on the order in
// which translation units are initialised.
engine::Ref<IGameResourceComponent>& slot() {
    static engine::Ref<IGameResourceComponent> component;
    return component;
}

// Passes the registry to lookup by reference, so the lambdas need no null test of their own.
// `what` should name the public method, since it is the only part of the log line that tells which
// lookup came too early. The error is logged on each such call, not just the first.
template <class F>
AssetRef ask(const char* what, F&& lookup) {
    if (IGameResourceComponent* registry = slot().get()) return lookup(*registry);
    engine::Log::error(std::string("Content error: ") + what + " asked before any resource registry exists");
    return {};
}
}  // namespace

// Replaces whatever was held; passing an empty Ref brings back the state in which lookups log and
// return empty.
void GameResourceManager::SetGameResourceComponent(engine::Ref<IGameResourceComponent> component) { slot() = component; }
// Tests the slot without logging, unlike a trial lookup.
bool GameResourceManager::HasRegistry() { return static_cast<bool>(slot()); }

SpriteRef GameResourceManager::GetWeaponBoxSprite(EnumWeapon k) { return ask("GetWeaponBoxSprite", [&](auto& r) { return r.GetWeaponBoxSprite(k); }); }
SpriteRef GameResourceManager::GetWeaponSprite(EnumWeapon k) { return ask("GetWeaponSprite", [&](auto& r) { return r.GetWeaponSprite(k); }); }
AnimatorRef GameResourceManager::GetWeaponAnimator(EnumWeapon k) { return ask("GetWeaponAnimator", [&](auto& r) { return r.GetWeaponAnimator(k); }); }
SpriteRef GameResourceManager::GetGrenadeBoxSprite(EnumGrenade k) { return ask("GetGrenadeBoxSprite", [&](auto& r) { return r.GetGrenadeSprite(k); }); }
AnimatorRef GameResourceManager::GetGrenadeAnimator(EnumGrenade k) { return ask("GetGrenadeAnimator", [&](auto& r) { return r.GetGrenadeAnimator(k); }); }
SpriteRef GameResourceManager::GetHeadBoxSprite(EnumHead k) { return ask("GetHeadBoxSprite", [&](auto& r) { return r.GetHeadBoxSprite(k); }); }
SpriteRef GameResourceManager::GetHeadSprite(EnumHead k) { return ask("GetHeadSprite", [&](auto& r) { return r.GetHeadSprite(k); }); }
AnimatorRef GameResourceManager::GetHeadAnimator(EnumHead k) { return ask("GetHeadAnimator", [&](auto& r) { return r.GetHeadAnimator(k); }); }
SpriteRef GameResourceManager::GetBodyBoxSprite(EnumBody k) { return ask("GetBodyBoxSprite", [&](auto& r) { return r.GetBodyBoxSprite(k); }); }
SpriteRef GameResourceManager::GetBodySprite(EnumBody k) { return ask("GetBodySprite", [&](auto& r) { return r.GetBodySprite(k); }); }
AnimatorRef GameResourceManager::GetBodyAnimator(EnumBody k) { return ask("GetBodyAnimator", [&](auto& r) { return r.GetBodyAnimator(k); }); }
SpriteRef GameResourceManager::GetArmsBoxSprite(EnumArms k) { return ask("GetArmsBoxSprite", [&](auto& r) { return r.GetArmsBoxSprite(k); }); }
SpriteRef GameResourceManager::GetArmsSprite(EnumArms k) { return ask("GetArmsSprite", [&](auto& r) { return r.GetArmsSprite(k); }); }
AnimatorRef GameResourceManager::GetArmsAnimator(EnumArms k) { return ask("GetArmsAnimator", [&](auto& r) { return r.GetArmsAnimator(k); }); }
SpriteRef GameResourceManager::GetFeetBoxSprite(EnumFeet k) { return ask("GetFeetBoxSprite", [&](auto& r) { return r.GetFeetBoxSprite(k); }); }
SpriteRef GameResourceManager::GetFeetSprite(EnumFeet k) { return ask("GetFeetSprite", [&](auto& r) { return r.GetFeetSprite(k); }); }
AnimatorRef GameResourceManager::GetFeetAnimator(EnumFeet k) { return ask("GetFeetAnimator", [&](auto& r) { return r.GetFeetAnimator(k); }); }
// Returns a reference, so it cannot go through ask, whose result is a temporary.
const AudioClipRef& GameResourceManager::GetAudioClip(EnumSound k) {
    if (IGameResourceComponent* registry = slot().get()) return registry->GetAudioClip(k);
    // Static so that the returned reference outlives the call; const because callers share this
    // one empty clip.
    static const AudioClipRef none;
    engine::Log::error("Content error: GetAudioClip asked before any resource registry exists");
    return none;
}
// Both numbers reach the registry as given, so their numbering and limits are the registry's to
// decide.
StageTemplateRef GameResourceManager::GetWorldStage(int world, int stage) {
    return ask("GetWorldStage", [&](auto& r) { return r.GetWorldStage(world, stage); });
}
