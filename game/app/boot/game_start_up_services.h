#pragma once
#include "game/app/start_up_services.h"

// The start-up steps this build has: the local command bus, the player data, the armory
// database and the login. The others keep StartUpServices' log line.
class GameStartUpServices : public StartUpServices {
public:
    void CreateCommandBus() override;
    void InitPlayerData() override;
    void InitDatabase() override;
    void InitLogin() override;
};
