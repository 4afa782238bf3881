#include "game/menus/menu_components.h"

#include "engine/scene/component_registry.h"
#include "game/menus/pause_component.h"
#include "game/menus/stage_list_component.h"
#include "game/menus/title_component.h"

void RegisterMenuComponents() {
    engine::ComponentRegistry::add<TitleComponent>("TitleComponent");
    engine::ComponentRegistry::add<StageListComponent>("StageListComponent");
    engine::ComponentRegistry::add<PauseComponent>("PauseComponent");
}
