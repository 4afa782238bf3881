/*
 * Shows a list of users and gives the chosen id to a callback. A static slot holds the live
 * dialog: onCreate fills it, onDestroy clears it, and Open uses it or instantiates the template.
 * Show builds the buttons and stores the callback; user and cancel clicks both end in Answer,
 * which hides the window and hands over the result.
 */
#include "game/online/social_login_dialog_component.h"

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/scene/field_reader.h"
#include "game/app/button_binding.h"
#include "game/app/sound_manager.h"
#include "game/app/widget_lookup.h"

namespace {
engine::Ref<SocialLoginDialogComponent>& instanceSlot() {
    static engine::Ref<SocialLoginDialogComponent> instance;
    return instance;
}
}  // namespace

SocialLoginDialogComponent* SocialLoginDialogComponent::Instance() { return instanceSlot().get(); }

void SocialLoginDialogComponent::Open(const std::vector<SocialLoginChoice>& users,
                                      std::function<void(const std::string&)> onPicked) {
    if (!Instance()) {
        // The dialog is reached through the slot, not through the returned entity, so this relies
        // on onCreate having run by the time instantiate returns.
        engine::Entity* made = engine::Runtime::current().instantiate(Template);
        if (made) made->setPersistent(true);
    }
    SocialLoginDialogComponent* dialog = Instance();
    if (!dialog) {
        // Without a window nobody can choose: the login is cancelled.
        if (onPicked) onPicked("");
        return;
    }
    dialog->Show(users, std::move(onPicked));
}

void SocialLoginDialogComponent::read(engine::FieldReader& reader) {
    reader.field("window", window);
    reader.field("userList", userList);
    reader.field("cancelButton", cancelButton);
    reader.field("userButton", userButton);
    reader.field("buttonSpacing", buttonSpacing);
}

void SocialLoginDialogComponent::onCreate() {
    instanceSlot() = engine::Ref<SocialLoginDialogComponent>(this);
    // The handler holds a Ref and not `this`, so a click that comes after the dialog is gone finds
    // null and does nothing.
    engine::Ref<SocialLoginDialogComponent> self(this);
    BindButtonClick(entity(), cancelButton, [self] {
        if (auto* dialog = self.get()) dialog->OnClickCancelButton();
    });
    ShowWidget(entity(), window, false);
}

void SocialLoginDialogComponent::onDestroy() {
    // Another dialog may have taken the slot since, so it is cleared only if it still refers to
    // this one.
    if (instanceSlot().refersTo(this)) instanceSlot().reset();
}

bool SocialLoginDialogComponent::IsOpen() const {
    const engine::Entity* shown = entity().find(window);
    return shown && shown->activeSelf();
}

void SocialLoginDialogComponent::Show(const std::vector<SocialLoginChoice>& users,
                                      std::function<void(const std::string&)> onPicked) {
    // The earlier caller gets its cancel now; otherwise its callback would be overwritten below
    // and never run.
    if (_onPicked) Answer("");
    engine::Entity* list = FindWidgetEntity(entity(), userList);
    if (!list) return;
    for (const auto& child : list->children()) engine::Runtime::current().destroy(child.get());
    _offered.clear();
    engine::Ref<SocialLoginDialogComponent> self(this);
    for (std::size_t i = 0; i < users.size(); ++i) {
        engine::Entity* button = engine::Runtime::current().instantiate(userButton, list);
        if (!button) continue;
        button->setName(users[i].id);
        // Rows run down from the list's origin: with a spacing of 84, users 0, 1 and 2 stand at y
        // 0, -84 and -168.
        button->setLocalPosition({0.0f, -buttonSpacing * static_cast<float>(i)});
        SetWidgetText(*button, "Label", users[i].name);
        // The handler needs its own copy of the id, since a click comes after Show has returned
        // and `users` may be gone.
        const std::string id = users[i].id;
        BindButtonClick(*button, "", [self, id] {
            if (auto* dialog = self.get()) dialog->OnClickUserButton(id);
        });
        _offered.push_back(id);
    }
    _onPicked = std::move(onPicked);
    ShowWidget(entity(), window, true);
}

void SocialLoginDialogComponent::OnClickUserButton(const std::string& id) {
    SoundManager::PlaySfx(EnumSound::SfxClick);
    Answer(id);
}

void SocialLoginDialogComponent::OnClickCancelButton() {
    SoundManager::PlaySfx(EnumSound::SfxClick);
    Answer("");
}

void SocialLoginDialogComponent::Answer(const std::string& id) {
    // Hiding comes before the callback, or it would close a window that the callback had just
    // opened again.
    ShowWidget(entity(), window, false);
    // The callback leaves the member before it is called. One that opens the dialog again
    // therefore finds _onPicked empty and keeps its new callback, and a second click answers
    // nobody.
    auto onPicked = std::exchange(_onPicked, nullptr);
    if (onPicked) onPicked(id);
}
