#pragma once
#include <string>

#include "engine/core/component.h"

// The arena scene's spawner: `spawnTime` seconds after the scene starts, this device's own
// networked character "MultiplayerCharacter" is made through the service at `spawnPoint` (the
// path of an entity in the scene), once, and only while in a room. The scene being ready lets
// the objects of the other players in; when it goes, this device leaves the room.
class ArenaComponent : public engine::Component {
public:
    static constexpr const char* CharacterTemplate = "MultiplayerCharacter";

    std::string spawnPoint = "SpawnPoint";
    float spawnTime = 1.0f;

    void read(engine::FieldReader& reader) override;
    void onStart() override;
    void onUpdate() override;
    void onDestroy() override;

    bool HasPlayerSpawned() const { return _hasPlayerSpawned; }

private:
    float _timer = 0.0f;
    bool _hasPlayerSpawned = false;
};
