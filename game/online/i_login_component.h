#pragma once

/// A screen that shows whether the player is logged in (the login window, the settings tab).
class ILoginComponent {
public:
    virtual ~ILoginComponent() = default;
    virtual void ShowLoggedIn(bool isLoggedIn) = 0;
};
