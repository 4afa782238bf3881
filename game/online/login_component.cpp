/*
 * Shows the login window and moves it from the login choices to the display-name prompt. Buttons
 * are bound in onCreate, which also registers the window with LoginManager; LoginManager then
 * reports a login through ShowLoggedIn. The prompt sends the typed name to the backend and stores
 * the accepted one in the player data. Callbacks that can come late hold a Ref instead of a raw
 * pointer, because the window may be gone by then.
 */
#include "game/online/login_component.h"

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/scene/field_reader.h"
#include "engine/ui/ui_text_field.h"
#include "game/app/button_binding.h"
#include "game/app/popup_manager.h"
#include "game/app/sound_manager.h"
#include "game/app/widget_lookup.h"
#include "game/online/backend_manager.h"
#include "game/online/login_manager.h"
#include "game/persistence/player_data_manager.h"

namespace {
// The window created last; onCreate sets it and onDestroy clears it.
engine::Ref<LoginComponent>& lastCreated() {
    static engine::Ref<LoginComponent> window;
    return window;
}
}  // namespace

// Relies on onCreate having run by the time instantiate returns, as that is what fills
// lastCreated. Callers must allow for null, which comes back when the template cannot be made.
LoginComponent* LoginComponent::FindOrCreate() {
    if (LoginComponent* window = lastCreated().get()) return window;
    engine::Entity* made = engine::Runtime::current().instantiate(Template);
    if (!made) return nullptr;
    made->setPersistent(true);
    return lastCreated().get();
}

// onCreate binds the buttons by these paths, so a path changed after that leaves the binding where
// it was.
void LoginComponent::read(engine::FieldReader& reader) {
    reader.field("loginOptions", loginOptions);
    reader.field("userName", userName);
    reader.field("userNameInputField", userNameInputField);
    reader.field("loginFacebookButton", loginFacebookButton);
    reader.field("closeButton", closeButton);
    reader.field("userNameOkButton", userNameOkButton);
}

void LoginComponent::onCreate() {
    lastCreated() = engine::Ref<LoginComponent>(this);
    engine::Ref<LoginComponent> self(this);
    auto bind = [&](const std::string& path, void (LoginComponent::*handler)()) {
        BindButtonClick(entity(), path, [self, handler] {
            if (LoginComponent* window = self.get()) (window->*handler)();
        });
    };
    bind(loginFacebookButton, &LoginComponent::OnClickLoginFacebookButton);
    bind(closeButton, &LoginComponent::OnClickCloseButton);
    bind(userNameOkButton, &LoginComponent::OnClickUSerNameOkButton);
    LoginManager::AddLoginComponent(engine::Ref<ILoginComponent>(this));
}

void LoginComponent::onDisable() { LoginManager::RemoveLoginComponent(engine::Ref<ILoginComponent>(this)); }

void LoginComponent::onDestroy() {
    // A newer window may have taken the slot already; clearing it regardless would make
    // FindOrCreate build another one.
    if (lastCreated().refersTo(this)) lastCreated().reset();
}

// A widget that is not found counts as not shown, and so does one hidden through a parent.
bool LoginComponent::Shown(const std::string& path) const {
    const engine::Entity* widget = entity().find(path);
    return widget && widget->activeInHierarchy();
}

bool LoginComponent::IsLoginShown() const { return Shown(loginOptions); }
bool LoginComponent::IsUserNameShown() const { return Shown(userName); }

void LoginComponent::ShowLogin() {
    ShowWidget(entity(), loginOptions, true);
    ShowWidget(entity(), userName, false);
}

void LoginComponent::OnClickLoginFacebookButton() {
    SoundManager::PlaySfx(EnumSound::SfxClick);
    LoginManager::Login();
}

void LoginComponent::OnClickCloseButton() {
    SoundManager::PlaySfx(EnumSound::SfxClick);
    ShowWidget(entity(), loginOptions, false);
    ShowWidget(entity(), userName, false);
}

// A false state leaves the window as it is. After a login the choices are hidden, and the prompt
// opens only while no player name is stored.
void LoginComponent::ShowLoggedIn(bool isLoggedIn) {
    if (!isLoggedIn) return;
    ShowWidget(entity(), loginOptions, false);
    if (PlayerDataManager::GetValue(EnumPlayerDetails::PlayerName).empty()) ShowWidget(entity(), userName, true);
}

void LoginComponent::OnClickUSerNameOkButton() {
    auto* field = FindWidget<engine::UITextField>(entity(), userNameInputField);
    if (!field || field->text.empty()) return;
    if (ServiceRequest::IsAwaited(DisplayNameFlow)) return;
    // Copied because the request may run after the field's text has changed.
    const std::string name = field->text;
    // Two kinds of failure end in OnUserNameError: an answer that carries a backend error, and a
    // request that got no usable answer, which is wrapped as Unavailable so that both are shown
    // alike.
    ServiceRequest::Send<BackendResult<UpdateUserTitleDisplayNameResult>>(
        DisplayNameFlow, engine::Ref<LoginComponent>(this), EnumRequestStart::FromButton,
        [name](ServiceReply<BackendResult<UpdateUserTitleDisplayNameResult>> reply) {
            BackendManager::GetService().UpdateUserTitleDisplayName(name, reply);
        },
        [](LoginComponent& window, BackendResult<UpdateUserTitleDisplayNameResult> result) {
            if (result.Ok()) {
                window.OnUserNameSuccess(*result.Value);
            } else {
                window.OnUserNameError(result.Failure);
            }
        },
        [](LoginComponent& window, const std::string& error) {
            window.OnUserNameError(BackendError::Unavailable("POST /v1/player/display-name", error));
        });
}

// Stores the name the backend returned, which need not equal the typed text. The prompt is hidden
// only when the pop-up's callback runs.
void LoginComponent::OnUserNameSuccess(const UpdateUserTitleDisplayNameResult& result) {
    PlayerDataManager::SetValue(EnumPlayerDetails::PlayerName, result.DisplayName);
    engine::Ref<LoginComponent> self(this);
    PopUpManager::ShowPopUpOk(
        [self] {
            if (LoginComponent* window = self.get()) ShowWidget(window->entity(), window->userName, false);
        },
        "Thanks " + result.DisplayName, true);
}

// The prompt is left open, so the player can correct the name and press OK again.
void LoginComponent::OnUserNameError(const BackendError& error) {
    PopUpManager::ShowPopUpOk(nullptr, error.GenerateErrorReport(), true);
}
