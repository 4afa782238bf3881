#pragma once
#include <SDL.h>

#include <string>
#include <vector>

#include "game/player/device_controls.h"

// Rebinding the device controls from the settings. A key (or gamepad button) stands for one
// action at a time: giving it to an action takes it from any other. The new one becomes the
// action's main binding, in place of the old main one; the action's other bindings stay.
void AssignKey(DeviceBindings& bindings, EnumControlAction action, SDL_Scancode key);
void AssignButton(DeviceBindings& bindings, EnumControlAction action, SDL_GameControllerButton button);

// What the controls window shows: "Space, W, Up", "South", "D-pad left"; "None" when unbound.
std::string KeyNames(const std::vector<SDL_Scancode>& keys);
std::string ButtonNames(const std::vector<SDL_GameControllerButton>& buttons);
std::string ButtonName(SDL_GameControllerButton button);
// "Move left", "Jump", ...
std::string ActionName(EnumControlAction action);
