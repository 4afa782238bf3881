#pragma once

// What MultiplayerManager calls on the persistent connection component.
class IMultiplayerComponent {
public:
    virtual ~IMultiplayerComponent() = default;
    virtual void Connect() = 0;
};
