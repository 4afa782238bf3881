/*
 * Drives the online save and load from the settings buttons to the backend's storage, logged in as
 * ann. Each passes through a question, a named request flow that settle waits for, and a dialog
 * with the outcome. The tests compare three things: that dialog, the save on this device and the
 * copy in the host's storage, which they read and write directly under ann's account. The login
 * has to come first, since it supplies the account id used for the storage.
 */
#include "game/online/online_player_data.h"
#include "game/online/online_settings.h"
#include "online/online_flow_fixture.h"

namespace {

class CloudSaveTest : public OnlineFlowTest {
protected:
    // The id is read from the login manager after the login, because cloudCopy and putCloudCopy
    // address the storage by it.
    void SetUp() override {
        OnlineFlowTest::SetUp();
        logInAs("ann");
        ASSERT_TRUE(LoginManager::IsLoggedIn());
        ann = LoginManager::GetBackendPlayerId();
    }
    // Goes the whole way a player would, from the button through the question and Yes to the end
    // of the flow. The outcome dialog is left open so that the test can read it. A failed ASSERT
    // here leaves only this helper, not the test that called it.
    void saveOnline() {
        OnlineSettings::OnClickSaveDataButton();
        ASSERT_EQ(dialogText(), OnlinePlayerData::SaveQuestion);
        pressYes();
        ASSERT_TRUE(settle(OnlinePlayerData::SaveFlow));
    }
    void loadOnline() {
        OnlineSettings::OnClickLoadDataButton();
        ASSERT_EQ(dialogText(), OnlinePlayerData::LoadQuestion);
        pressYes();
        ASSERT_TRUE(settle(OnlinePlayerData::LoadFlow));
    }
    std::string cloudCopy() {
        auto data = host->Storage().GetUserData(ann);
        // No stored record and an empty one both come back as an empty string, which the tests
        // read as nothing saved.
        return data.contains("PlayerData") ? data.at("PlayerData").value : "";
    }
    // A copy saved by another device of the same account.
    void putCloudCopy(const std::string& json) { host->Storage().SetUserData(ann, {{"PlayerData", json}}, 0); }

    std::string ann;
};

TEST_F(CloudSaveTest, AnOnlineSaveWritesTheWholePlayerData) {
    PlayerDataManager::SetInt(EnumPlayerDetails::Gold, 750);
    saveOnline();
    EXPECT_EQ(dialogText(), OnlinePlayerData::Saved);
    EXPECT_TRUE(shownOverlays().empty());
    EXPECT_EQ(cloudCopy(), PlayerDataManager::GetPlayerDataJson());
    EXPECT_EQ(cloudCopy().find("session"), std::string::npos);
}

TEST_F(CloudSaveTest, NoToTheQuestionChangesNothing) {
    OnlineSettings::OnClickSaveDataButton();
    shownDialog<PopUpYesNoComponent>()->OnClickNoButton();
    // The frames give a wrongly started save the chance to show itself before the checks.
    runtime->runFrames(2);
    EXPECT_FALSE(ServiceRequest::IsAwaited(OnlinePlayerData::SaveFlow));
    EXPECT_EQ(cloudCopy(), "");
}

TEST_F(CloudSaveTest, AnOnlineSaveUnderAnotherAccountThanTheSavesIsRefused) {
    // The save's owner is changed after the login, so the logged-in account and the save disagree.
    // The refusal must also leave the storage untouched.
    PlayerDataManager::SetValue(EnumPlayerDetails::PlayerId, "someone-else");
    saveOnline();
    EXPECT_EQ(dialogText(), OnlinePlayerData::NotMatchingOnline);
    EXPECT_EQ(cloudCopy(), "");
}

TEST_F(CloudSaveTest, ASecondPressWhileASaveIsUnderWayIsIgnored) {
    LoggedLines lines;
    CaptureLog(lines);
    // Both calls skip the question and come before any frame is run, so the first save is still
    // awaited when the second arrives. The second only logs a line, and the first still ends
    // normally.
    OnlinePlayerData::SaveConfirmed();
    OnlinePlayerData::SaveConfirmed();
    EXPECT_TRUE(AnyLineContains(lines, engine::LogLevel::Info, "OnlineSave is already under way"));
    ASSERT_TRUE(settle(OnlinePlayerData::SaveFlow));
    EXPECT_EQ(dialogText(), OnlinePlayerData::Saved);
}

TEST_F(CloudSaveTest, LoadingWhenTheAccountNeverSavedLeavesTheLocalData) {
    PlayerDataManager::SetInt(EnumPlayerDetails::Gold, 42);
    // The whole JSON is kept, not just the gold, so a change to any other value would show as
    // well.
    const std::string before = PlayerDataManager::GetPlayerDataJson();
    loadOnline();
    EXPECT_EQ(dialogText(), OnlinePlayerData::NoDataOnline);
    EXPECT_EQ(PlayerDataManager::GetPlayerDataJson(), before);
    EXPECT_TRUE(shownOverlays().empty());
}

TEST_F(CloudSaveTest, LoadingAnotherDevicesCopyReplacesTheDataWholeAndRestartsAtTheTitle) {
    // The entry numbered 0 is the player id and has to be ann's, or the copy would be refused as
    // another account's. Entry 4 is the gold, read back below as 98765. The value of entry 2 is
    // itself JSON held in a string, hence the escaped quotes, and it has to survive the load
    // unchanged.
    const std::string other = R"({"PlayerDataDetails":[{"EnumPlayerDetails":0,"Value":")" + ann +
                              R"("},{"EnumPlayerDetails":4,"Value":"98765"},{"EnumPlayerDetails":5,"Value":"3"},)"
                              R"({"EnumPlayerDetails":2,"Value":"{\"ArmoryWeaponModels\":[{\"EnumWeapon\":1,\"Level\":4,\"IsUnlocked\":true,\"IsEquipped\":true}]}"}]})";
    putCloudCopy(other);
    PlayerDataManager::SetInt(EnumPlayerDetails::Gold, 5);
    loadOnline();
    EXPECT_EQ(dialogText(), OnlinePlayerData::Loaded);
    // Compared as exact text: the local gold of 5 is gone and nothing of the old save is mixed
    // into the loaded one.
    EXPECT_EQ(PlayerDataManager::GetPlayerDataJson(), other);
    EXPECT_EQ(PlayerDataManager::GetInt(EnumPlayerDetails::Gold), 98765);
    EXPECT_EQ(PlayerDataManager::GetValue(EnumPlayerDetails::PlayerId), ann);
    pressOk();
    finishTransition();
    EXPECT_EQ(currentScene(), ConstantsManager::TitleScene);
}

TEST_F(CloudSaveTest, ACloudCopyThatDoesNotDecodeOrNamesAnotherAccountIsRefusedAndChangesNothing) {
    struct Case {
        const char* what;
        std::string copy;
        const char* message;
    };
    // The cases fail at successive depths: text that does not parse, JSON without the expected
    // list, a list with a value of the wrong kind, and a readable copy that belongs to somebody
    // else. Only the last has its own message.
    const std::vector<Case> cases{
        {"not JSON", "{{{", OnlinePlayerData::UnreadableOnline},
        {"no list", R"({"Other":[]})", OnlinePlayerData::UnreadableOnline},
        {"gold that is no number", R"({"PlayerDataDetails":[{"EnumPlayerDetails":4,"Value":"lots"}]})",
         OnlinePlayerData::UnreadableOnline},
        {"another account's", R"({"PlayerDataDetails":[{"EnumPlayerDetails":0,"Value":"not-ann"}]})",
         OnlinePlayerData::OtherAccountOnline},
    };
    PlayerDataManager::SetInt(EnumPlayerDetails::Gold, 11);
    const std::string before = PlayerDataManager::GetPlayerDataJson();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        putCloudCopy(c.copy);
        loadOnline();
        EXPECT_EQ(dialogText(), c.message);
        EXPECT_EQ(PlayerDataManager::GetPlayerDataJson(), before);
        pressOk();
        // A successful load goes to the title after OK, so the scene is checked after the dialog
        // is closed and a frame has run.
        runtime->runFrames(1);
        EXPECT_EQ(currentScene(), ConstantsManager::MenuScene);
    }
}

}  // namespace
