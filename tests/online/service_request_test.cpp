/*
 * Pins down how a request's answer travels from a service back to the screen that asked. A test
 * sends a request, keeps or answers its reply handle, and then runs a frame, since answers are
 * delivered at the frame's drain and not when the service reports. Around that path the tests
 * check who receives the value or error, when the busy indicator comes and goes, and which of
 * several answers counts. The request state is static, so the fixture resets it before and after
 * each test.
 */
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/scene_flow_fixture.h"
#include "game/app/loading_manager.h"
#include "game/app/popup_manager.h"
#include "game/app/popup_ok_component.h"
#include "game/online/service_request.h"

namespace {

// A screen waiting for an answer.
class WaitingScreen : public engine::Component {};

// A service that answers when the test says so, as a backend answers after a while.
class LocalService {
public:
    // Replies are kept in the order asked and are not removed, so within one test waiting[n] stays
    // the reply of the request asked n-th, counting from 0, even after it was answered.
    void Ask(ServiceReply<std::string> reply) { waiting.push_back(std::move(reply)); }
    std::vector<ServiceReply<std::string>> waiting;
};

// The game's dialog holder, noting for each dialog asked for whether the busy indicator was up.
class BusyNotingDialogs : public engine::Component, public IPopUpComponent {
public:
    std::vector<bool> busyWhenShown;
    // The indicator is read before the call is passed on, so the note tells its state at the
    // moment the dialog was asked for. The real holder still shows the dialog, which keeps
    // dialogText() working.
    engine::Entity* ShowPopUp(EnumPopUp kind) override {
        busyWhenShown.push_back(LoadingComponent::Instance()->Panel()->activeInHierarchy());
        return PopUpComponent::Instance()->ShowPopUp(kind);
    }
    void ClearPopUp() override { PopUpComponent::Instance()->ClearPopUp(); }
};

class ServiceRequestTest : public SceneFlowTest {
protected:
    void SetUp() override {
        SceneFlowTest::SetUp();
        ServiceRequest::ResetForTests();
        startIn(ConstantsManager::MenuScene);
        // Created after startIn, so that the screen belongs to the scene the test runs in.
        screen = runtime->createEntity("Leaderboard Screen")->addComponent<WaitingScreen>();
    }
    void TearDown() override {
        ServiceRequest::ResetForTests();
        SceneFlowTest::TearDown();
    }

    // Asks the local service on behalf of `from`; values and handled errors are noted here.
    void ask(WaitingScreen* from, const std::string& flow = "Leaderboard",
             EnumRequestStart start = EnumRequestStart::FromButton, bool handlesErrors = false) {
        // Left empty unless the caller handles errors; with an empty handler the error goes to the
        // OK dialog instead.
        std::function<void(WaitingScreen&, const std::string&)> onError;
        if (handlesErrors) onError = [this](WaitingScreen&, const std::string& error) { handledErrors.push_back(error); };
        ServiceRequest::Send<std::string>(
            flow, engine::Ref<WaitingScreen>(from), start,
            [this](ServiceReply<std::string> reply) { service.Ask(std::move(reply)); },
            [this](WaitingScreen&, std::string value) { delivered.push_back(std::move(value)); }, onError);
    }

    // Holds only when the loading overlay is the single one shown; a second overlay beside it
    // makes this false.
    bool busyShown() const { return shownOverlays() == std::vector<std::string>{"LoadingPop"}; }
    // The text of the OK dialog on screen, or "" when none is.
    std::string dialogText() const {
        for (const auto& child : PopUpComponent::Instance()->Holder()->children()) {
            if (!child->activeInHierarchy()) continue;
            if (auto* ok = child->getComponent<PopUpOkComponent>()) return ok->Content();
        }
        return "";
    }

    WaitingScreen* screen = nullptr;
    LocalService service;
    std::vector<std::string> delivered;
    std::vector<std::string> handledErrors;
};

// One row of the table below: what happens to the screen and the request, then what must have been
// noted and shown after one frame.
struct AnswerCase {
    const char* name;
    bool screenDestroyed;
    bool fails;
    bool screenHandlesErrors;
    std::vector<std::string> delivered;
    std::vector<std::string> handledErrors;
    std::string dialog;
};

TEST_F(ServiceRequestTest, AnAnswerReachesOnlyALiveScreenAndAlwaysClearsTheBusyIndicator) {
    const std::vector<AnswerCase> cases{
        {"live screen gets the value", false, false, false, {"Top ten"}, {}, ""},
        {"live screen's error goes to the OK dialog", false, true, false, {}, {}, "Network down"},
        {"live screen that handles errors gets the error, no dialog", false, true, true, {}, {"Network down"}, ""},
        {"destroyed screen: the value is dropped", true, false, false, {}, {}, ""},
        {"destroyed screen: the error is dropped with it", true, true, false, {}, {}, ""},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        delivered.clear();
        handledErrors.clear();
        PopUpManager::ClearPopUp();
        // Each case gets its own screen, because some cases destroy it.
        WaitingScreen* asking = runtime->createEntity("Asking Screen")->addComponent<WaitingScreen>();
        ask(asking, "Leaderboard", EnumRequestStart::FromButton, c.screenHandlesErrors);
        EXPECT_TRUE(busyShown());
        // Destroyed after asking but before the answer, so the request's reference is already dead
        // at delivery. The pointer must not be used from here on, hence the condition on the
        // cleanup at the end of the loop.
        if (c.screenDestroyed) runtime->destroyImmediate(&asking->entity());
        if (c.fails) {
            // Replies of earlier cases are still in the list; the last one belongs to this case.
            service.waiting.back().Fail("Network down");
        } else {
            service.waiting.back().Succeed("Top ten");
        }
        runtime->runFrames(1);
        EXPECT_EQ(delivered, c.delivered);
        EXPECT_EQ(handledErrors, c.handledErrors);
        EXPECT_EQ(dialogText(), c.dialog);
        // The overlay must go in the destroyed cases too, where neither callback runs.
        EXPECT_TRUE(shownOverlays().empty());
        EXPECT_FALSE(overlayBackdropShown());
        EXPECT_FALSE(ServiceRequest::IsAwaited("Leaderboard"));
        if (!c.screenDestroyed) runtime->destroyImmediate(&asking->entity());
    }
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ServiceRequestTest, OnlyTheLatestAnswerOfAFlowIsDelivered) {
    // The later request answered first: the earlier answer, coming after, is dropped.
    ask(screen);
    ask(screen);
    // Index 1 is the second request, the latest of its flow, so its answer is delivered while
    // request 0 is still open.
    service.waiting[1].Succeed("Kills board");
    runtime->runFrames(1);
    EXPECT_EQ(delivered, std::vector<std::string>{"Kills board"});
    EXPECT_FALSE(busyShown());
    service.waiting[0].Succeed("Stale board");
    runtime->runFrames(1);
    EXPECT_EQ(delivered, std::vector<std::string>{"Kills board"});

    // The earlier request answered first: dropped without a dialog, and the busy indicator
    // stays up for the later one.
    ask(screen);
    ask(screen);
    // Indexes go on from the first part: 2 is the earlier request of this pair and 3 the later.
    service.waiting[2].Fail("Stale failure");
    runtime->runFrames(1);
    EXPECT_EQ(delivered, std::vector<std::string>{"Kills board"});
    EXPECT_EQ(dialogText(), "");
    EXPECT_TRUE(busyShown());
    EXPECT_TRUE(ServiceRequest::IsAwaited("Leaderboard"));
    service.waiting[3].Succeed("Coins board");
    runtime->runFrames(1);
    EXPECT_EQ(delivered, (std::vector<std::string>{"Kills board", "Coins board"}));
    EXPECT_FALSE(busyShown());

    // Another flow does not replace this one's request.
    ask(screen, "Leaderboard");
    ask(screen, "Login");
    // Both answers are given before the single frame, and both arrive, in the order they were
    // given.
    service.waiting[4].Succeed("Rescues board");
    service.waiting[5].Succeed("Logged in");
    runtime->runFrames(1);
    EXPECT_EQ(delivered, (std::vector<std::string>{"Kills board", "Coins board", "Rescues board", "Logged in"}));
}

TEST_F(ServiceRequestTest, ARequestIsAnsweredOnceHoweverOftenTheServiceReports) {
    ask(screen);
    // A copy of the handle stands for the same request, so a report through either one uses up the
    // single answer.
    const ServiceReply<std::string> copy = service.waiting[0];
    service.waiting[0].Succeed("First report");
    copy.Fail("Second report");
    service.waiting[0].Succeed("Third report");
    // A second frame gives a wrongly queued later report the chance to show itself.
    runtime->runFrames(2);
    EXPECT_EQ(delivered, std::vector<std::string>{"First report"});
    EXPECT_EQ(dialogText(), "");
}

TEST_F(ServiceRequestTest, TheBusyIndicatorIsClearedBeforeTheErrorIsShownOrHandled) {
    auto* dialogs = runtime->createEntity("Busy Noting Dialogs")->addComponent<BusyNotingDialogs>();
    // Replaces the holder that errors are shown through, so the request's own dialog call passes
    // the noting component.
    PopUpManager::SetPopUpComponent(engine::Ref<IPopUpComponent>(dialogs));
    ask(screen);
    service.waiting[0].Fail("Failed to save online data");
    runtime->runFrames(1);
    // One entry means exactly one dialog was asked for, and false that the indicator was already
    // down by then.
    EXPECT_EQ(dialogs->busyWhenShown, std::vector<bool>{false});
    EXPECT_EQ(dialogText(), "Failed to save online data");

    // A caller handling its own errors finds the indicator cleared as well.
    std::vector<bool> busyWhenHandled;
    // The service fails while it is still being asked, yet the handler runs only in the next
    // frame. No success callback is needed, as this request cannot succeed.
    ServiceRequest::Send<std::string>(
        "Login", engine::Ref<WaitingScreen>(screen), EnumRequestStart::FromButton,
        [](ServiceReply<std::string> reply) { reply.Fail("Login Cancelled"); }, nullptr,
        [&](WaitingScreen&, const std::string&) { busyWhenHandled.push_back(overlayBackdropShown()); });
    runtime->runFrames(1);
    EXPECT_EQ(busyWhenHandled, std::vector<bool>{false});
}

TEST_F(ServiceRequestTest, AnAnswerFromAWorkerThreadArrivesOnlyAtTheDrain) {
    const std::thread::id mainThread = std::this_thread::get_id();
    std::thread::id answeredOn;
    std::thread worker;
    ServiceRequest::Send<std::string>(
        "Leaderboard", engine::Ref<WaitingScreen>(screen), EnumRequestStart::FromButton,
        [&worker](ServiceReply<std::string> reply) { worker = std::thread([reply] { reply.Succeed("From the backend"); }); },
        [&](WaitingScreen&, std::string value) {
            delivered.push_back(std::move(value));
            answeredOn = std::this_thread::get_id();
        });
    // Joining first makes sure the answer has been given, so the empty list below shows that it
    // waits for the drain and is not merely late.
    worker.join();
    EXPECT_TRUE(delivered.empty());
    EXPECT_TRUE(busyShown());

    runtime->runFrames(1);
    EXPECT_EQ(delivered, std::vector<std::string>{"From the backend"});
    // The value was reported on the worker but must be handed over on the thread that runs the
    // frames, where screens may be touched.
    EXPECT_EQ(answeredOn, mainThread);
    EXPECT_FALSE(busyShown());
}

TEST_F(ServiceRequestTest, AServiceThatFailsWhileAskedAnswersWithItsErrorAtTheDrain) {
    // The exception does not escape Send: its text becomes the request's error and takes the usual
    // way, so until the frame runs the request looks like one still waiting.
    ServiceRequest::Send<std::string>(
        "Leaderboard", engine::Ref<WaitingScreen>(screen), EnumRequestStart::FromButton,
        [](ServiceReply<std::string>) { throw std::runtime_error("No connection"); },
        [this](WaitingScreen&, std::string value) { delivered.push_back(std::move(value)); });
    EXPECT_EQ(dialogText(), "");
    EXPECT_TRUE(busyShown());
    runtime->runFrames(1);
    EXPECT_EQ(dialogText(), "No connection");
    EXPECT_FALSE(busyShown());
    EXPECT_TRUE(delivered.empty());
}

TEST_F(ServiceRequestTest, AQuietRequestShowsNoIndicatorButClearsTheOneItsFlowShowed) {
    ask(screen, "ServerTime", EnumRequestStart::Quietly);
    EXPECT_TRUE(shownOverlays().empty());
    service.waiting[0].Succeed("12:00");
    runtime->runFrames(1);
    EXPECT_EQ(delivered, std::vector<std::string>{"12:00"});

    // A button request, then a quiet one of the same flow: the earlier answer is dropped, so the
    // latest clears the indicator.
    ask(screen, "ServerTime", EnumRequestStart::FromButton);
    ask(screen, "ServerTime", EnumRequestStart::Quietly);
    service.waiting[1].Succeed("12:01");
    runtime->runFrames(1);
    // Reply 1 was replaced by the quiet request and is dropped without touching the indicator,
    // which stays up until reply 2 arrives.
    EXPECT_TRUE(busyShown());
    service.waiting[2].Succeed("12:02");
    runtime->runFrames(1);
    EXPECT_EQ(delivered, (std::vector<std::string>{"12:00", "12:02"}));
    EXPECT_TRUE(shownOverlays().empty());
}

}  // namespace
