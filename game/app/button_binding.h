#pragma once
#include <functional>
#include <string>

namespace engine {
class Entity;
class UIButton;
}  // namespace engine

// Connects the click of the UIButton at `path` below `owner` (the owner itself for "") to a
// handler. The owner's entity is held weakly, so a click after it is gone does nothing.
// nullptr (logged) when there is no such button.
engine::UIButton* BindButtonClick(engine::Entity& owner, const std::string& path, std::function<void()> onClick);
