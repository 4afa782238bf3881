/*
 * Gives the combat tests a small complete game: temporary save data, fixed balance tables, a
 * physics runtime, and builders for templates and scene objects. A test registers weapon or
 * thrower templates, creates the soldier and perhaps a display, then sets a weapon or grenade
 * through the managers, which call back into the soldier to mount it. Fire commands go from the
 * soldier to the mounted weapon, and frames() or seconds() advance the world. What happened is
 * read from the recorded feedback, the captured problems, the display's strings and the targets'
 * contacts. Templates must be registered before they are mounted.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "support/game_reset.h"
#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/component_registry.h"
#include "game/app/database/armory_database_manager.h"
#include "game/app/database/database_manager.h"
#include "game/app/database/database_query_manager.h"
#include "game/combat/base_weapon.h"
#include "game/combat/grenade_manager.h"
#include "game/combat/grenade_thrower_component.h"
#include "game/combat/weapon_components.h"
#include "game/combat/weapon_manager.h"
#include "game/player/player_arms.h"
#include "game/persistence/player_data_manager.h"
#include "game/persistence/save_load_data_manager.h"
#include "game/player/i_player_component.h"
#include "game/player/player_manager.h"
#include "support/feedback_recorder.h"
#include "support/log_capture.h"
#include "support/new_save.h"
#include "support/player_doubles.h"
#include "support/temp_game_dir.h"
#include "support/world_setup.h"

// A display that keeps every call it gets.
class RecordingAmmoDisplay : public engine::Component, public IWeaponAmmoComponent, public IGrenadeAmmoComponent {
public:
    // Uses the maximum known at the time of the call, so a maximum that arrives later does not
    // change strings already recorded.
    void SetWeaponAmmoCount(int value) override { shown.push_back(value == -1 ? "unlimited" : std::to_string(value) + "/" + std::to_string(weaponMax)); }
    // Adds no entry of its own, so `shown` grows only with counts.
    void SetMaxWeaponAmmoCount(int value) override { weaponMax = value; }
    void SetGrenadeCount(int value) override { shown.push_back(std::to_string(value) + "/" + std::to_string(grenadeMax)); }
    void SetMaxGrenadeCount(int value) override { grenadeMax = value; }
    int weaponMax = 0;
    int grenadeMax = 0;
    // Weapon and grenade counts share this list in the order they arrive.
    std::vector<std::string> shown;
};

// A stand-in for the soldier: mounts weapons and throwers from their templates under its
// holders the way the character does, and passes fire and grenade commands on.
class TestSoldier : public NoOpPlayerInput, public IPlayerComponent {
public:
    // The Ref is empty before the first weapon is set or once the weapon is destroyed; the press
    // is then dropped.
    void FireDown() override {
        if (BaseWeapon* weapon = this->weapon.get()) weapon->FireStart();
    }
    void FireUp() override {
        if (BaseWeapon* weapon = this->weapon.get()) weapon->FireStop();
    }
    void Grenade() override {
        if (GrenadeThrowerComponent* thrower = this->thrower.get()) thrower->ThrowGrenade();
    }

    // These parts of the interface play no role in the combat tests, so calls to them have no
    // effect.
    void StartImmortal() override {}
    void StopMovement() override {}
    void ShowPlayer(bool) override {}
    void SetPlayerPosition(engine::Vec2 position) override { entity().setPosition(position); }
    engine::Entity* GetPlayerTransform() override { return entityPtr(); }
    void SetWeapon(EnumWeapon kind) override {
        engine::Entity* holder = entity().find("WeaponHolder");
        // destroy() takes effect at the end of the frame. The child list therefore stays intact
        // during this loop, and a weapon that triggers its own replacement can finish its shot.
        for (const auto& child : holder->children()) engine::Runtime::current().destroy(child.get());
        // The new weapon joins the holder while the old one is still there, so until the frame
        // ends a search by name below the holder could find either.
        engine::Entity* mounted = engine::Runtime::current().instantiate(WeaponTemplateName(kind), holder);
        // The template must have a BaseWeapon on its root, because the result is used on the next
        // line without a check.
        weapon = mounted->getComponent<BaseWeapon>();
        weapon->SetPlayerComponent(this);
        // Recorded last, so the list shows completed mounts in order, including the automatic
        // return to the default weapon.
        mountedWeapons.push_back(kind);
    }
    // Works like SetWeapon(), except that the thrower is not told who its player is and no history
    // is kept.
    void SetGrenade(EnumGrenade kind) override {
        engine::Entity* holder = entity().find("GrenadeHolder");
        for (const auto& child : holder->children()) engine::Runtime::current().destroy(child.get());
        engine::Entity* mounted = engine::Runtime::current().instantiate(GrenadeThrowerTemplateName(kind), holder);
        thrower = mounted->getComponent<GrenadeThrowerComponent>();
    }

    // Both Refs empty by themselves when the mounted object is destroyed, so tests can hold on to
    // them across a swap.
    engine::Ref<BaseWeapon> weapon;
    engine::Ref<GrenadeThrowerComponent> thrower;
    std::vector<EnumWeapon> mountedWeapons;
};

// A fresh save and balance tables in a temporary directory, a runtime with gravity, the
// recording feedback, and helpers that build weapons, bullets and grenades as data.
class WeaponTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The temporary directory comes first, so the player data created further down is kept
        // apart from a real save.
        gameDir.emplace("quillfire_weapons");
        UsePackagedAssets();
        CaptureProblems(errors);
        // Back to the engine's default layers and a fresh clock; a derived fixture that needs the
        // game's layers has to load them after this.
        ResetTimeAndLayers(PhysicsLayers::EngineDefaults);
        RegisterComponents(RegisterWeaponComponents,
                           [] { engine::ComponentRegistry::add<RecordingAmmoDisplay>("RecordingAmmoDisplay"); });

        ResetGameForTests();
        PlayerManager::ClearPlayerComponents();
        PlayerManager::SetIsImmortal(false);
        // The tables must be in place before the new player and the armory lists are set up, since
        // the weapons' amounts come from them.
        DatabaseQueryManager::SetForTests(balance());
        StartWithNewPlayerData();
        ArmoryDatabaseManager::UpdatedArmoryWeaponList();
        ArmoryDatabaseManager::UpdatedArmoryGrenadeList();
        runtime = std::make_unique<engine::Runtime>();
        runtime->physics().setGravity({0.0f, -20.0f});
    }

    void TearDown() override {
        // The runtime goes first, so components are destroyed while the managers and data they may
        // use still exist. The directory goes last, after the database has been closed.
        runtime.reset();
        ResetGameForTests();
        PlayerManager::ClearPlayerComponents();
        PlayerDataManager::ResetForTests();
        DatabaseManager::Close();
        DatabaseQueryManager::SetForTests({});
        StopCapturingLog();
        engine::Paths::reset();
        engine::Time::reset();
        gameDir.reset();
    }

    // Ammunition at level 1 (a new player's level): machine gun 3, shotgun 5, launcher 4,
    // grenades 3, Molotovs 3, land mines 2; the default weapon is unlimited.
    static DatabaseTables balance() {
        DatabaseTables tables;
        // The number is the model's id, and the ammunition rows below refer to it.
        tables.armoryModels = {{1, "DefaultWeapon"}, {2, "MachineGun"}, {3, "ShotGun"}, {4, "GrenadeLauncher"},
                               {5, "DefaultGrenade"}, {6, "Molotov"}, {7, "LandMine"}};
        // Each row ends in five amounts, one per level, starting with level 1. The machine gun's
        // {2, 2, 3, 150, ...} therefore gives 3 at level 1 and 150 at level 2; -1 throughout keeps
        // the default weapon unlimited. The tiny first amounts let tests empty a weapon quickly.
        tables.armoryAmmoModels = {{{1, 1, -1, -1, -1, -1, -1}}, {{2, 2, 3, 150, 180, 210, 250}},
                                   {{3, 3, 5, 30, 36, 42, 50}},  {{4, 4, 4, 15, 18, 22, 26}},
                                   {{5, 5, 3, 4, 5, 6, 7}},      {{6, 6, 3, 3, 4, 5, 6}},
                                   {{7, 7, 2, 3, 3, 4, 5}}};
        return tables;
    }

    // ---- content built as data

    static nlohmann::json body(float gravityScale) {
        // A scale of 0 keeps a body flying level and 1 gives it the full gravity of the scene.
        // Rotation is fixed so that contacts do not turn it.
        return {{"type", "RigidBody2D"}, {"gravityScale", gravityScale}, {"fixedRotation", true}};
    }

    static nlohmann::json straightBullet(const std::string& type, float lifetime, float speed = 12.0f) {
        // Starts inactive, as a bullet resting in a pool should, with the tag and collider on the
        // root so that the bullet itself does the hitting.
        return {{"name", "Bullet"},
                {"active", false},
                {"tag", "PlayerBullet"},
                {"components",
                 {body(0.0f),
                  {{"type", "BoxCollider2D"}, {"size", {0.2, 0.1}}},
                  {{"type", type}, {"bulletLifetime", lifetime}, {"bulletSpeed", speed}}}}};
    }

    // The blast's area reaches 1.5 units ahead of the muzzle.
    static nlohmann::json shotgunBlast(float lifetime) {
        // A box 1.5 wide and shifted by 0.75 spans x from 0 to 1.5, so it begins at the blast's
        // origin. The collider starts disabled and touches nothing until it is switched on.
        return {{"name", "Blast"},
                {"active", false},
                {"tag", "PlayerBullet"},
                {"components",
                 {body(0.0f),
                  {{"type", "BoxCollider2D"}, {"isTrigger", true}, {"size", {1.5, 0.6}}, {"offset", {0.75, 0}}, {"enabled", false}},
                  {{"type", "ShotgunBulletComponent"}, {"bulletLifetime", lifetime}}}}};
    }

    static nlohmann::json shell(float lifetime, float speed = 8.0f) {
        // The shell itself has no player-bullet tag; only its blast area does, so a search for
        // hurting parts finds the child.
        return {{"name", "Shell"},
                {"active", false},
                {"components",
                 {body(1.0f),
                  {{"type", "CircleCollider2D"}, {"radius", 0.1}},
                  {{"type", "GrenadeLauncherBulletComponent"}, {"bulletLifetime", lifetime}, {"bulletSpeed", speed}}}},
                {"children", {blastArea(1.0f)}}};
    }

    static nlohmann::json blastArea(float radius) {
        // The extra braces matter: they make "components" an array holding one object. With one
        // pair fewer the JSON library would read the same text as an object.
        return {{"name", "AreaDamage"},
                {"tag", "PlayerBullet"},
                {"components", {{{"type", "CircleCollider2D"}, {"isTrigger", true}, {"radius", radius}, {"enabled", false}}}}};
    }

    // A weapon whose muzzle is 0.5 ahead of the grip, with `poolSize` copies of `bullet`.
    static nlohmann::json weapon(const std::string& type, const nlohmann::json& bullet, int poolSize,
                                 nlohmann::json fields = nlohmann::json::object()) {
        // Each push copies the definition, so the pool's entries are independent.
        nlohmann::json pool = nlohmann::json::array();
        for (int i = 0; i < poolSize; ++i) pool.push_back(bullet);
        // `fields` is this function's own copy. The type is written last and so wins over a "type"
        // the caller may have passed, while values such as "fireRate" go through to the component.
        fields["type"] = type;
        // The end point lies 1 ahead of the start point, (1.5, 0) - (0.5, 0), so the two describe
        // a level shot forward.
        return {{"name", type},
                {"components", {fields}},
                {"children",
                 {{{"name", "BulletStartPoint"}, {"position", {0.5, 0}}},
                  {{"name", "BulletEndPoint"}, {"position", {1.5, 0}}},
                  {{"name", "BulletPool"}, {"children", pool}}}}};
    }

    static nlohmann::json grenade(const std::string& type, bool isPlayerGrenade = true, float speed = 6.0f) {
        // The grenade falls under full gravity and bounces a little, and it carries a wider blast
        // area than the launcher's shell, 1.2 against 1.
        return {{"name", type},
                {"active", false},
                {"components",
                 {body(1.0f),
                  {{"type", "CircleCollider2D"}, {"radius", 0.15}, {"bounciness", 0.3}},
                  {{"type", type}, {"grenadeThrowSpeed", speed}, {"isPlayerGrenade", isPlayerGrenade}}}},
                {"children", {blastArea(1.2f)}}};
    }

    // A thrower whose throw goes forward and up at 45 degrees.
    static nlohmann::json thrower(const nlohmann::json& grenadeDefinition, int poolSize) {
        nlohmann::json pool = nlohmann::json::array();
        for (int i = 0; i < poolSize; ++i) pool.push_back(grenadeDefinition);
        // From start to end the step is (1.3 - 0.3, 1.2 - 0.2) = (1, 1), which is where the 45
        // degrees come from. The pool size is independent of the stock in the balance table.
        return {{"name", "Thrower"},
                {"components", {{{"type", "GrenadeThrowerComponent"}}}},
                {"children",
                 {{{"name", "GrenadeStartPoint"}, {"position", {0.3, 0.2}}},
                  {{"name", "GrenadeEndPoint"}, {"position", {1.3, 1.2}}},
                  {{"name", "GrenadePool"}, {"children", pool}}}}};
    }

    // The four weapons with straight bullets (a pool of 10 living 1 second), unless replaced.
    void useWeaponTemplates(const std::vector<std::pair<EnumWeapon, nlohmann::json>>& replaced = {}) {
        // All four kinds are registered even when a test uses one, because a weapon that runs
        // empty mounts the default weapon from its template.
        const std::pair<EnumWeapon, const char*> kinds[] = {
            {EnumWeapon::DefaultWeapon, "DefaultWeaponComponent"},
            {EnumWeapon::MachineGun, "MachineGunWeaponComponent"},
            {EnumWeapon::ShotGun, "ShotGunWeaponComponent"},
            {EnumWeapon::GrenadeLauncher, "GrenadeLauncherWeaponComponent"}};
        for (const auto& [kind, type] : kinds) {
            nlohmann::json definition = weapon(type, straightBullet("DefaultBulletComponent", 1.0f), 10);
            for (const auto& [replacedKind, replacement] : replaced) {
                // With two replacements for the same kind, the later one wins.
                if (replacedKind == kind) definition = replacement;
            }
            engine::TemplateLibrary::registerDefinition(WeaponTemplateName(kind), definition);
        }
    }

    void useThrowerTemplate(EnumGrenade kind, const nlohmann::json& definition) {
        engine::TemplateLibrary::registerDefinition(GrenadeThrowerTemplateName(kind), definition);
    }

    // ---- scene

    // The soldier at `position`, registered as the local player; facing left mirrors it.
    TestSoldier* soldier(engine::Vec2 position = {0, 0}, bool facingLeft = false) {
        engine::Entity* e = runtime->createEntity("Soldier");
        e->setTag("Player");
        e->setPosition(position);
        // A mirrored soldier carries its holders along: the weapon holder at 0.2 ahead ends up 0.2
        // to the left.
        if (facingLeft) e->setLocalScale({-1, 1});
        // SetWeapon() and SetGrenade() look these children up by name and use the result
        // unchecked, so both must exist under exactly these names.
        runtime->createEntity("WeaponHolder", e)->setLocalPosition({0.2f, 0.0f});
        runtime->createEntity("GrenadeHolder", e);
        auto* s = e->addComponent<TestSoldier>();
        // The managers find the soldier by this id, so tests pass `character->id` when they set a
        // weapon or grenade.
        PlayerManager::AddPlayerComponent(s->id, engine::Ref<IPlayerComponent>(s));
        return s;
    }

    // One object serves both managers. Create it before setting a weapon, or the first count is
    // missing from its record.
    RecordingAmmoDisplay* display() {
        auto* d = runtime->createEntity("Display")->addComponent<RecordingAmmoDisplay>();
        WeaponManager::SetWeaponAmmoComponent(engine::Ref<IWeaponAmmoComponent>(d));
        GrenadeManager::SetGrenadeComponent(engine::Ref<IGrenadeAmmoComponent>(d));
        return d;
    }

    // A static box (a wall or the floor) centred at `at`.
    engine::Entity* wall(engine::Vec2 at, engine::Vec2 size, const std::string& tag = "Untagged") {
        engine::Entity* e = runtime->createEntity("Wall");
        e->setTag(tag);
        e->setPosition(at);
        auto* box = e->addComponent<engine::BoxCollider2D>();
        box->size = size;
        // The size was changed after the collider was added, so it is rebuilt to make the new size
        // count in physics.
        box->rebuild();
        return e;
    }

    // A dynamic body that does not fall, counting what touches it.
    class Target : public engine::Component {
    public:
        // Trigger and solid contacts go into one list. A contact without another entity is kept as
        // an empty string, so the number of entries still equals the number of contacts.
        void onTriggerEnter(const engine::Contact2D& c) override { touchedBy.push_back(c.other ? c.other->tag() : ""); }
        void onCollisionEnter(const engine::Contact2D& c) override { touchedBy.push_back(c.other ? c.other->tag() : ""); }
        std::vector<std::string> touchedBy;
    };
    Target* target(engine::Vec2 at, const std::string& tag, engine::Vec2 size = {0.6f, 1.0f}) {
        engine::Entity* e = runtime->createEntity("Target");
        e->setTag(tag);
        e->setPosition(at);
        auto* rb = e->addComponent<engine::RigidBody2D>();
        // Without gravity the target stays at the height the test chose, with or without a floor
        // below it.
        rb->setGravityScale(0.0f);
        auto* box = e->addComponent<engine::BoxCollider2D>();
        box->size = size;
        box->rebuild();
        return e->addComponent<Target>();
    }

    void frames(int n) { runtime->runFrames(n); }
    // Adding 0.5 rounds to the nearest frame; plain truncation could lose one when a product such
    // as 1.6 * 60 comes out just under a whole number.
    void seconds(double s) { runtime->runFrames(static_cast<int>(s * 60.0 + 0.5)); }

    // Entities directly under the scene root that are active and carry `T`.
    template <class T>
    std::vector<engine::Entity*> liveAtRoot() const {
        std::vector<engine::Entity*> out;
        // Looks at roots only, so bullets resting in a weapon's pool are left out; a fired bullet
        // counts because it moves to the root.
        for (const auto& e : runtime->roots()) {
            if (e->activeSelf() && e->getComponent<T>()) out.push_back(e.get());
        }
        return out;
    }

    std::optional<TempGameDir> gameDir;
    // Filled by the log capture for as long as it runs, so a test that expects a clean run checks
    // that this is empty at its end.
    std::vector<std::string> errors;
    FeedbackRecorder feedback;
    std::unique_ptr<engine::Runtime> runtime;
};
