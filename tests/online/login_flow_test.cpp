/*
 * Follows a login from the social network through the backend to the player data, and then the
 * choice of a display name. A save without a player id adopts the account that logs in, while a
 * save that already has one refuses any other account and ends with nobody logged in. The tests
 * judge each outcome by the dialog's text, the busy overlays still up, the login manager's state
 * and what registered screens were told. Most steps are asynchronous, so they wait for a condition
 * or a named flow before checking.
 */
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_text_field.h"
#include "game/online/backend_error.h"
#include "game/online/login_component.h"
#include "game/online/online_settings.h"
#include "game/online/social_login_dialog_component.h"
#include "online/online_flow_fixture.h"

namespace {

// The busy indicator is up and the window's canvas lies above the overlay's.
bool busyShownUnder(const SocialLoginDialogComponent& window) {
    auto* overlay = LoadingComponent::Instance();
    auto* canvas = window.entity().getComponent<engine::UICanvas>();
    auto* overlayCanvas = overlay ? overlay->entity().getComponent<engine::UICanvas>() : nullptr;
    return overlay && overlay->Panel()->activeInHierarchy() && canvas && overlayCanvas &&
           canvas->sortOrder > overlayCanvas->sortOrder;
}

// A screen that notes what it is told.
class NotedLoginScreen : public engine::Component, public ILoginComponent {
public:
    // Keeps each report in order, so a repeated or missing one shows up as well as a wrong one.
    std::vector<bool> told;
    void ShowLoggedIn(bool isLoggedIn) override { told.push_back(isLoggedIn); }
};

TEST_F(OnlineFlowTest, AFreshSaveAdoptsTheAccountAndTheNextLoginPassesSilently) {
    auto* screen = runtime->createEntity("Settings")->addComponent<NotedLoginScreen>();
    // Registered before the login, so the screen is there to be told of the result. The list
    // compared below holds a single true, so it is told once.
    LoginManager::AddLoginComponent(engine::Ref<ILoginComponent>(screen));
    ASSERT_EQ(PlayerDataManager::GetValue(EnumPlayerDetails::PlayerId), "");

    logInAs("ann");
    const std::string ann = accountOf("ann");
    EXPECT_TRUE(LoginManager::IsLoggedIn());
    EXPECT_EQ(LoginManager::GetBackendPlayerId(), ann);
    EXPECT_EQ(PlayerDataManager::GetValue(EnumPlayerDetails::PlayerId), ann);
    EXPECT_EQ(screen->told, std::vector<bool>{true});
    EXPECT_EQ(dialogText(), "");
    EXPECT_TRUE(shownOverlays().empty());

    // The next run logs in again at start, from the social network's kept login.
    restartLogin();
    // Nobody is chosen this time. The player id from the first login now matches the account, so
    // no question or dialog appears.
    ASSERT_TRUE(runUntil([] { return LoginManager::IsLoggedIn(); }));
    EXPECT_EQ(PlayerDataManager::GetValue(EnumPlayerDetails::PlayerId), ann);
    EXPECT_EQ(dialogText(), "");
    EXPECT_TRUE(shownOverlays().empty());
}

TEST_F(OnlineFlowTest, ASaveLinkedToOneAccountRefusesALoginAsAnotherAndKeepsNoSession) {
    const std::string ann = accountOf("ann");
    // Linking the save by hand gives it an owner without logging in as ann first.
    PlayerDataManager::SetValue(EnumPlayerDetails::PlayerId, ann);

    logInAs("bo");
    EXPECT_EQ(dialogText(), LoginManager::DifferentAccountLinked);
    EXPECT_FALSE(LoginManager::IsLoggedIn());
    // The backend id still names bo after the refusal, so an id alone does not mean that somebody
    // is logged in; IsLoggedIn has to be asked.
    EXPECT_EQ(LoginManager::GetBackendPlayerId(), accountOf("bo"));
    EXPECT_NE(LoginManager::GetBackendPlayerId(), ann);
    EXPECT_FALSE(SocialNetworkManager::Get().IsLoggedIn());
    EXPECT_EQ(PlayerDataManager::GetValue(EnumPlayerDetails::PlayerId), ann);
    EXPECT_TRUE(shownOverlays().empty());

    // Nothing acts for the refused account afterwards.
    std::optional<BackendResult<GetUserDataResult>> read;
    auto* asker = runtime->createEntity("Asker")->addComponent<NotedLoginScreen>();
    // The first function starts the backend call and the second receives its result, tied to the
    // asker component. The flow's name is what settle waits for.
    ServiceRequest::Send<BackendResult<GetUserDataResult>>(
        "Check", engine::Ref<NotedLoginScreen>(asker), EnumRequestStart::Quietly,
        [](ServiceReply<BackendResult<GetUserDataResult>> reply) { BackendManager::GetService().GetUserData("", reply); },
        [&](NotedLoginScreen&, BackendResult<GetUserDataResult> result) { read = std::move(result); });
    ASSERT_TRUE(settle("Check"));
    ASSERT_TRUE(read);
    // The backend rejects the request for its session ticket, so the refused login has left no
    // session that could still be used.
    EXPECT_TRUE(read->Failure.Is(EnumBackendErrorCode::InvalidSessionTicket)) << read->Failure.GenerateErrorReport();
}

TEST_F(OnlineFlowTest, ARefusedLoginAfterAnAcceptedOneLeavesNobodyLoggedIn) {
    auto* screen = runtime->createEntity("Settings")->addComponent<NotedLoginScreen>();
    LoginManager::AddLoginComponent(engine::Ref<ILoginComponent>(screen));
    logInAs("ann");
    ASSERT_TRUE(LoginManager::IsLoggedIn());
    logInAs("bo");
    EXPECT_EQ(dialogText(), LoginManager::DifferentAccountLinked);
    EXPECT_FALSE(LoginManager::IsLoggedIn());
    // The second report matters: without it the screen would go on showing ann as logged in after
    // bo was refused.
    EXPECT_EQ(screen->told, (std::vector<bool>{true, false}));
}

TEST_F(OnlineFlowTest, TheSocialLoginWindowOffersTheTestUsersOverTheBusyIndicator) {
    SocialNetworkManager::SetAutomaticChoice("");
    LoginManager::Login();
    // The window does not appear within the call to Login, so the test runs frames until it exists
    // and is open.
    ASSERT_TRUE(runUntil([] { return SocialLoginDialogComponent::Instance() && SocialLoginDialogComponent::Instance()->IsOpen(); }));
    // The same window serves both logins below, so this pointer is still used after the first one
    // has been cancelled.
    SocialLoginDialogComponent* window = SocialLoginDialogComponent::Instance();
    EXPECT_EQ(window->OfferedIds(), (std::vector<std::string>{"ann", "bo", "cy", "dee"}));
    EXPECT_TRUE(busyShownUnder(*window));

    // Cancelling ends the first attempt completely and its dialog is closed before the next Login,
    // which would otherwise be ignored as already under way.
    window->OnClickCancelButton();
    ASSERT_TRUE(settle("SocialLogin"));
    EXPECT_EQ(dialogText(), LoginManager::LoginCancelled);
    pressOk();

    LoginManager::Login();
    ASSERT_TRUE(runUntil([&] { return window->IsOpen(); }));
    window->OnClickUserButton("cy");
    ASSERT_TRUE(runUntil([] { return LoginManager::IsLoggedIn(); }));
    EXPECT_EQ(LoginManager::GetBackendPlayerId(), accountOf("cy"));
    EXPECT_FALSE(window->IsOpen());
}

TEST_F(OnlineFlowTest, ACancelledSocialLoginSaysSoAndClearsTheBusyIndicator) {
    // This name is not one of the four test users; choosing it makes the login end as if the
    // window had been cancelled.
    logInAs("cancel");
    EXPECT_EQ(dialogText(), LoginManager::LoginCancelled);
    EXPECT_FALSE(LoginManager::IsLoggedIn());
    EXPECT_TRUE(shownOverlays().empty());
}

TEST_F(OnlineFlowTest, ALoginPressWhileOneIsUnderWayIsIgnored) {
    LoggedLines lines;
    CaptureLog(lines);
    SocialNetworkManager::SetAutomaticChoice("ann");
    // No frame runs between the two calls, so the first login is still open when the second comes.
    // The second is dropped with a log line and the first goes on to succeed.
    LoginManager::Login();
    LoginManager::Login();
    EXPECT_TRUE(AnyLineContains(lines, engine::LogLevel::Info, "A login is already under way"));
    ASSERT_TRUE(runUntil([] { return LoginManager::IsLoggedIn(); }));
}

TEST_F(OnlineFlowTest, BackendErrorsShowTheirNameExceptAccountNotFound) {
    BackendError missing;
    missing.Error = static_cast<int>(EnumBackendErrorCode::AccountNotFound);
    missing.ErrorName = "AccountNotFound";
    LoginManager::OnBackendError(missing);
    // The silent error is tried first, while no dialog is up; afterwards the text of the other one
    // would hide the difference.
    EXPECT_EQ(dialogText(), "");

    LoginManager::OnBackendError(BackendError::Unavailable("POST /v1/login/social", "The game backend cannot be reached"));
    // The dialog shows the error's short name, not the longer message passed with it.
    EXPECT_EQ(dialogText(), "ServiceUnavailable");
}

TEST_F(OnlineFlowTest, TheLoginWindowAsksForADisplayNameAfterTheFirstLogin) {
    OnlineSettings::OnClickLoginButton();
    LoginComponent* window = LoginComponent::FindOrCreate();
    ASSERT_NE(window, nullptr);
    runtime->runFrames(1);
    EXPECT_TRUE(window->IsLoginShown());

    logInAs("ann");
    // The login moves the window on from its login part to the one asking for a name, so only one
    // of the two is shown.
    EXPECT_FALSE(window->IsLoginShown());
    ASSERT_TRUE(window->IsUserNameShown());

    // The window keeps the path of its input field, and the test types into the same field that
    // the window reads.
    auto* field = window->entity().find(window->userNameInputField)->getComponent<engine::UITextField>();
    ASSERT_NE(field, nullptr);
    // An empty name does nothing at all.
    window->OnClickUSerNameOkButton();
    EXPECT_FALSE(ServiceRequest::IsAwaited(LoginComponent::DisplayNameFlow));
    EXPECT_EQ(dialogText(), "");

    // The backend refuses a name it does not take, and the window stays for another try.
    field->setText("Al");
    window->OnClickUSerNameOkButton();
    ASSERT_TRUE(settle(LoginComponent::DisplayNameFlow));
    // Only part of the text is compared, as the dialog may say more than the error's name; the
    // full text is printed if the check fails.
    EXPECT_NE(dialogText().find("InvalidDisplayName"), std::string::npos) << dialogText();
    EXPECT_TRUE(shownOverlays().empty());
    pressOk();

    field->setText("Ann");
    window->OnClickUSerNameOkButton();
    ASSERT_TRUE(settle(LoginComponent::DisplayNameFlow));
    // An accepted name has to reach three places: the thanks in the dialog, the player data on
    // this device and the backend's account. The window closes after the dialog's OK.
    EXPECT_EQ(dialogText(), "Thanks Ann");
    EXPECT_EQ(PlayerDataManager::GetValue(EnumPlayerDetails::PlayerName), "Ann");
    EXPECT_EQ(host->Backend().GetDisplayName(accountOf("ann")), "Ann");
    pressOk();
    EXPECT_FALSE(window->IsUserNameShown());
}

}  // namespace
