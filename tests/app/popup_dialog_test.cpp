#include <string>
#include <vector>

#include "game/app/popup_manager.h"
#include "game/app/popup_ok_component.h"
#include "game/app/popup_yes_no_component.h"
#include "scene_flow_fixture.h"

namespace {

class PopUpTest : public SceneFlowTest {
protected:
    // The base SetUp must run first, as it writes the scene files and creates the runtime that
    // startIn() uses. A fatal failure here makes gtest skip the test body, so the tests use popUps
    // without checking it again.
    void SetUp() override {
        SceneFlowTest::SetUp();
        startIn(ConstantsManager::MenuScene);
        popUps = PopUpComponent::Instance();
        ASSERT_NE(popUps, nullptr);
    }

    // The dialog on screen, or nullptr.
    engine::Entity* shown() const {
        engine::Entity* found = nullptr;
        int count = 0;
        for (const auto& child : popUps->Holder()->children()) {
            // Inactive children do not count as being on screen, so a dialog may sit in the holder
            // switched off.
            if (!child->activeInHierarchy()) continue;
            found = child.get();
            ++count;
        }
        // A non-fatal check, because ASSERT macros cannot be used in a function that returns a
        // value. With several active dialogs the last one is returned and the test still fails.
        EXPECT_LE(count, 1) << "more than one dialog on screen";
        return found;
    }
    // Returns an empty string both when no dialog is up and when the dialog has neither component,
    // so a match with a real text also proves that a dialog is showing.
    std::string shownText() const {
        engine::Entity* dialog = shown();
        if (!dialog) return "";
        if (auto* ok = dialog->getComponent<PopUpOkComponent>()) return ok->Content();
        if (auto* yesNo = dialog->getComponent<PopUpYesNoComponent>()) return yesNo->Content();
        return "";
    }
    bool backdropShown() const { return popUps->Panel()->activeInHierarchy(); }
    // Presses a button of the dialog on screen as a player would.
    void press(const std::string& button) {
        // Looks the dialog up anew on each press, since an action may have replaced it. A failed
        // ASSERT leaves only this helper and the calling test goes on.
        engine::Entity* dialog = shown();
        ASSERT_NE(dialog, nullptr) << "no dialog to press " << button << " on";
        engine::Entity* target = dialog->find(button);
        ASSERT_NE(target, nullptr) << button;
        target->getComponent<engine::UIButton>()->submit();
    }
    // Counts over the whole test, so several presses add up.
    int clicks() const { return feedback.count("sfx SfxClick"); }

    // Not owned: it lives with its entity in the runtime and dangles once that entity is
    // destroyed, as happens at the end of the last test.
    PopUpComponent* popUps = nullptr;
};

TEST_F(PopUpTest, OkRunsItsActionThenCloses) {
    EXPECT_FALSE(backdropShown());
    int runs = 0;
    PopUpManager::ShowPopUpOk([&] {
        // The action runs while the dialog is still up.
        EXPECT_NE(shown(), nullptr);
        ++runs;
    }, "Successfully loaded player data", true);
    EXPECT_EQ(shownText(), "Successfully loaded player data");
    EXPECT_TRUE(backdropShown());
    press("OkButton");
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(shown(), nullptr);
    EXPECT_FALSE(backdropShown());
}

TEST_F(PopUpTest, OkThatMayNotCloseStaysUpAndRunsOnEveryPress) {
    int runs = 0;
    // With false as the last argument a press runs the action but leaves the dialog up, so three
    // presses must give three runs.
    PopUpManager::ShowPopUpOk([&] { ++runs; }, "Please update the game", false);
    press("OkButton");
    press("OkButton");
    press("OkButton");
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(shownText(), "Please update the game");
    EXPECT_TRUE(backdropShown());
}

TEST_F(PopUpTest, YesAndNoEachRunTheirOwnActionThenClose) {
    struct Case {
        const char* button;
        int yes, no;
    };
    for (const Case& c : {Case{"YesButton", 1, 0}, Case{"NoButton", 0, 1}}) {
        SCOPED_TRACE(c.button);
        // Fresh counters for each button: after YesButton they must read 1 and 0, after NoButton 0
        // and 1, which also catches swapped actions.
        int yes = 0, no = 0;
        // The actions hold references to this pass's counters, so the dialog has to be answered
        // before the pass ends.
        PopUpManager::ShowPopUpYesNo([&] { ++yes; }, [&] { ++no; }, "Are you sure you want to override online data?");
        EXPECT_EQ(shownText(), "Are you sure you want to override online data?");
        press(c.button);
        EXPECT_EQ(yes, c.yes);
        EXPECT_EQ(no, c.no);
        EXPECT_EQ(shown(), nullptr);
        EXPECT_FALSE(backdropShown());
    }
}

TEST_F(PopUpTest, ADialogWithoutActionsClosesOnAnyButton) {
    for (const char* button : {"YesButton", "NoButton"}) {
        PopUpManager::ShowPopUpYesNo(nullptr, nullptr, "Question");
        press(button);
        EXPECT_EQ(shown(), nullptr) << button;
    }
    PopUpManager::ShowPopUpOk(nullptr, "Message", true);
    press("OkButton");
    EXPECT_EQ(shown(), nullptr);
    // Two yes/no presses and one OK press: the click sounds even when there is no action to run.
    EXPECT_EQ(clicks(), 3);
}

TEST_F(PopUpTest, ASecondDialogReplacesTheFirstWhoseActionsNeverRun) {
    int firstRuns = 0, secondRuns = 0;
    PopUpManager::ShowPopUpYesNo([&] { ++firstRuns; }, [&] { ++firstRuns; }, "First");
    // Replaces an open dialog of the other kind without any button press, so neither action of the
    // first may run.
    PopUpManager::ShowPopUpOk([&] { ++secondRuns; }, "Second", true);
    EXPECT_EQ(shownText(), "Second");
    press("OkButton");
    EXPECT_EQ(firstRuns, 0);
    EXPECT_EQ(secondRuns, 1);
    // The same kind again reuses the pooled instance with its new text and action.
    PopUpManager::ShowPopUpOk([&] { ++firstRuns; }, "Third", true);
    // Replaces an open OK dialog with another OK dialog. The single press below must raise
    // secondRuns from 1 to 2, while firstRuns stays 0 because "Third" was never answered.
    PopUpManager::ShowPopUpOk([&] { ++secondRuns; }, "Fourth", true);
    EXPECT_EQ(shownText(), "Fourth");
    press("OkButton");
    EXPECT_EQ(firstRuns, 0);
    EXPECT_EQ(secondRuns, 2);
    // One yes/no and three OK requests leave two instances, one of each kind, counted in the pool
    // and the holder together. A higher sum would mean that requests create dialogs instead of
    // reusing them.
    EXPECT_EQ(popUps->Pool()->childCount() + popUps->Holder()->childCount(), 2u);
}

// A failure answered with a message, as an online flow does from inside a confirmation.
TEST_F(PopUpTest, ADialogOpenedFromAnActionStaysOnScreen) {
    // The four cases pair both kinds as first and next dialog, because the next one may reuse the
    // very instance whose button is being handled.
    struct Case {
        const char* label;
        bool firstIsOk;
        bool nextIsOk;
    };
    for (const Case& c : {Case{"ok from ok", true, true}, Case{"yes/no from ok", true, false},
                          Case{"ok from yes", false, true}, Case{"yes/no from yes", false, false}}) {
        SCOPED_TRACE(c.label);
        int nextRuns = 0;
        // Runs inside the first dialog's press. The closing that follows an action must then leave
        // the newly opened dialog alone.
        auto openNext = [&] {
            if (c.nextIsOk) PopUpManager::ShowPopUpOk([&] { ++nextRuns; }, "Failed to save online data", true);
            else PopUpManager::ShowPopUpYesNo([&] { ++nextRuns; }, nullptr, "Try again?");
        };
        if (c.firstIsOk) PopUpManager::ShowPopUpOk(openNext, "Logged in", true);
        else PopUpManager::ShowPopUpYesNo(openNext, nullptr, "Are you sure you want to override online data?");
        press(c.firstIsOk ? "OkButton" : "YesButton");

        EXPECT_EQ(shownText(), c.nextIsOk ? "Failed to save online data" : "Try again?");
        EXPECT_TRUE(backdropShown());
        // The press that opened the new dialog must not also answer it.
        EXPECT_EQ(nextRuns, 0);
        // The new dialog then behaves on its own.
        press(c.nextIsOk ? "OkButton" : "YesButton");
        EXPECT_EQ(nextRuns, 1);
        EXPECT_EQ(shown(), nullptr);
    }
}

TEST_F(PopUpTest, AnActionMayCloseItsOwnDialog) {
    // The last argument is false, so the dialog can only have been closed by the ClearPopUp() call
    // inside its action.
    PopUpManager::ShowPopUpOk([] { PopUpManager::ClearPopUp(); }, "Message", false);
    press("OkButton");
    EXPECT_EQ(shown(), nullptr);
    EXPECT_FALSE(backdropShown());
}

TEST_F(PopUpTest, ADialogStaysUpAcrossASceneChange) {
    PopUpManager::ShowPopUpOk(nullptr, "Logged in", true);
    ASSERT_TRUE(TransitionManager::LoadTitle());
    finishTransition();
    EXPECT_EQ(currentScene(), ConstantsManager::TitleScene);
    // The title scene brings a dialog entity of its own, so this shows that the first instance
    // stays in charge and popUps is still valid.
    EXPECT_EQ(PopUpComponent::Instance(), popUps);
    EXPECT_EQ(shownText(), "Logged in");
    EXPECT_TRUE(backdropShown());
}

TEST_F(PopUpTest, ARequestWithNoDialogComponentIsDroppedAndLogged) {
    // A dialog template without its component: the request is logged and nothing stays up.
    engine::TemplateLibrary::registerDefinition("Test/BareDialog", nlohmann::json{{"name", "BareDialog"}});
    // Swaps the template used for OK dialogs, so the next request builds an entity that cannot
    // show a message.
    popUps->popUpOk = "Test/BareDialog";
    PopUpManager::ShowPopUpOk(nullptr, "Lost message", true);
    EXPECT_TRUE(logged(errors, "has no PopUpOkComponent: \"Lost message\""));
    EXPECT_EQ(shown(), nullptr);
    EXPECT_FALSE(backdropShown());

    // No dialog holder at all (it was removed with its entity).
    runtime->destroyImmediate(&popUps->entity());
    // From here on popUps is dangling and only the static functions of PopUpManager are used.
    // Requests are now logged as warnings, with the kind and text of the lost dialog.
    EXPECT_FALSE(PopUpManager::HasPopUpComponent());
    PopUpManager::ShowPopUpYesNo(nullptr, nullptr, "Are you sure you want to override current data?");
    PopUpManager::ShowPopUpOk(nullptr, "Another lost message", true);
    PopUpManager::ClearPopUp();
    EXPECT_TRUE(logged(warnings, "No dialog component: PopUpYesNo \"Are you sure you want to override current data?\""));
    EXPECT_TRUE(logged(warnings, "No dialog component: PopUpOk \"Another lost message\""));
}

}  // namespace
