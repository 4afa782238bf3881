/*
 * Pages through the worlds by moving one index and redrawing from it. Starting records the
 * backgrounds' rest positions and drops them, picks the first page from the stored World, then
 * refreshes buttons and pages; each click runs through Page, which does the same refresh.
 * UpdateWorld relies on the recorded positions, so DefaultMapPosition has to come first.
 */
#include "game/menus/world_select_component.h"

#include <algorithm>

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/scene/field_reader.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_button.h"
#include "game/app/button_binding.h"
#include "game/app/sound_manager.h"
#include "game/app/widget_lookup.h"
#include "game/persistence/player_data_manager.h"

void WorldSelectComponent::read(engine::FieldReader& reader) {
    reader.field("nextButton", nextButton);
    reader.field("previousButton", previousButton);
    reader.field("worldComponents", worldComponents);
    reader.field("worldBackgrounds", worldBackgrounds);
    reader.field("comingSoonText", comingSoonText);
    reader.field("hiddenDrop", hiddenDrop);
}

void WorldSelectComponent::onCreate() {
    engine::Ref<WorldSelectComponent> self(this);
    BindButtonClick(entity(), nextButton, [self] {
        if (WorldSelectComponent* pager = self.get()) pager->OnClickNextButton();
    });
    BindButtonClick(entity(), previousButton, [self] {
        if (WorldSelectComponent* pager = self.get()) pager->OnClickPreviousButton();
    });
}

void WorldSelectComponent::onStart() {
    DefaultMapPosition();
    for (const std::string* path : {&nextButton, &previousButton}) {
        if (auto* button = FindWidget<engine::UIButton>(entity(), *path)) button->interactable = false;
    }
    ShowWidget(entity(), comingSoonText, false);
    // A save from elsewhere (imported, or loaded from the online copy) may name a world this
    // map does not have.
    const int furthest = PlayerDataManager::GetInt(EnumPlayerDetails::World) - 1;
    // With 3 pages a stored World of 5 gives 4 and is cut to 2, and a World of 0 gives -1 and is
    // raised to 0. The inner max keeps the upper bound at 0 for an empty list, since std::clamp
    // requires low <= high.
    _worldIndex = std::clamp(furthest, 0, std::max(0, WorldCount() - 1));
    UpdateButtons();
    UpdateWorld();
}

// Call it once, before any slide: a second call would record the dropped positions as the rest
// positions.
void WorldSelectComponent::DefaultMapPosition() {
    worldBackgroundOriginalPositions.clear();
    for (const std::string& path : worldBackgrounds) {
        engine::Entity* background = FindWidgetEntity(entity(), path);
        const engine::Vec2 rest = background ? background->localPosition() : engine::Vec2{};
        // A missing background still adds an entry, so indices stay in step with worldBackgrounds.
        worldBackgroundOriginalPositions.push_back(rest);
        if (background) background->setLocalPosition(rest - engine::Vec2{0.0f, hiddenDrop});
    }
}

void WorldSelectComponent::UpdateButtons() {
    if (auto* previous = FindWidget<engine::UIButton>(entity(), previousButton)) previous->interactable = _worldIndex > 0;
    const bool last = WorldCount() <= 1 || _worldIndex >= WorldCount() - 1;
    if (auto* next = FindWidget<engine::UIButton>(entity(), nextButton)) next->interactable = !last;
    ShowWidget(entity(), comingSoonText, last);
}

void WorldSelectComponent::UpdateWorld() {
    engine::TweenManager& tweens = engine::Runtime::current().tweens();
    auto slide = [&](int index, engine::Vec2 offset) -> engine::Entity* {
        // Pages without a background entry are allowed; only their slide is skipped.
        if (index >= static_cast<int>(worldBackgroundOriginalPositions.size())) return nullptr;
        engine::Entity* background = FindWidgetEntity(entity(), worldBackgrounds[index]);
        if (!background) return nullptr;
        tweens.killAllOf(background);
        engine::Tweens::move(background, worldBackgroundOriginalPositions[index] + offset, SlideTime)
            .setEase(engine::Ease::InOutBack);
        return background;
    };
    // All pages are hidden first, so the one left visible does not depend on which was shown
    // before.
    for (int index = 0; index < WorldCount(); ++index) {
        ShowWidget(entity(), worldComponents[index], false);
        slide(index, {0.0f, -hiddenDrop});
    }
    // With no pages, index 0 would read past the end of the list.
    if (WorldCount() == 0) return;
    ShowWidget(entity(), worldComponents[_worldIndex], true);
    // This later slide decides where the shown background ends; it is drawn over the others.
    if (engine::Entity* shown = slide(_worldIndex, {0.0f, 0.0f})) shown->setAsLastSibling();
}

void WorldSelectComponent::Page(int step) {
    SoundManager::PlaySfx(EnumSound::SfxClick);
    // A step past either end leaves the index where it is; buttons and slides are refreshed all
    // the same.
    _worldIndex = std::clamp(_worldIndex + step, 0, std::max(0, WorldCount() - 1));
    UpdateButtons();
    UpdateWorld();
}

void WorldSelectComponent::OnClickNextButton() { Page(+1); }

void WorldSelectComponent::OnClickPreviousButton() { Page(-1); }
