#pragma once
#include <memory>

// The services that start-up brings up, one call per step, in the order RunStartUp calls them.
// Each step of StartUpServices only logs that its service is not in this build; the game's
// boot layer overrides the steps it has and installs the result as the default.
class IStartUpServices {
public:
    virtual ~IStartUpServices() = default;

    // Creates the local command-bus sender and stores it as NetworkManager's instance.
    virtual void CreateCommandBus() = 0;
    // Loads or creates the player data and unlocks what the reached world grants.
    virtual void InitPlayerData() = 0;
    // Installs and opens the armory database and loads its tables.
    virtual void InitDatabase() = 0;
    // Starts the ads service and loads the first rewarded video.
    virtual void InitAds() = 0;
    // Starts the backend login and the social-network service.
    virtual void InitLogin() = 0;
    // Sets up IAPManager's instance and starts the in-app purchase service.
    virtual void InitPurchases() = 0;
};

class StartUpServices : public IStartUpServices {
public:
    void CreateCommandBus() override;
    void InitPlayerData() override;
    void InitDatabase() override;
    void InitAds() override;
    void InitLogin() override;
    void InitPurchases() override;
};

// The services RunStartUp(bool) uses. nullptr goes back to the default: the game's services
// once the boot layer has set them with SetDefaultStartUpServices, StartUpServices before.
void SetStartUpServices(std::shared_ptr<IStartUpServices> services);
void SetDefaultStartUpServices(std::shared_ptr<IStartUpServices> services);
IStartUpServices& GetStartUpServices();
