#pragma once
#include <string>

#include "engine/core/component.h"

/// A first call to the backend when it starts: a device login (the account made when there
/// is none) whose outcome is only logged. It never touches the login, the player data or a
/// session of the player's own.
class BackendLogin : public engine::Component {
public:
    static constexpr const char* DeviceIdPrefsKey = "DeviceUniqueIdentifier";

    void onStart() override;
    /// This device's identifier: made once at random and kept in the device preferences.
    static std::string ReturnMobileId();
};
