#pragma once
#include <string>

#include "engine/core/object.h"

// The stage's respawn point, as the lives and checkpoints see it.
class IRespawnPointComponent {
public:
    virtual ~IRespawnPointComponent() = default;
    virtual void RespawnPlayer(const std::string& id) = 0;
    virtual void DeathPlayer(const std::string& id) = 0;
    virtual void SetRespawnPointIndex(int index) = 0;
    virtual bool IsSavepointRegistered(int index) = 0;
    // Whether the stage has a respawn position at that index.
    virtual bool HasRespawnPoint(int index) = 0;
};

// Forwards to the stage's respawn point. The slot is weak: with no live respawn point the
// operations do nothing (and a checkpoint reads as not registered), and a line is logged.
class RespawnPointManager {
public:
    static void SetRespawnPointComponent(engine::Ref<IRespawnPointComponent> respawnPointComponent);
    static bool HasRespawnPointComponent();
    static void DeathPlayer(const std::string& id);
    static void RespawnPlayer(const std::string& id);
    static void SetRespawnPointIndex(int index);
    static bool IsSavepointRegistered(int index);
    // False without a live respawn point.
    static bool HasRespawnPoint(int index);

    static void Reset();
};
