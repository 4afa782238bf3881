/*
 * Drives the engine's inbox through the fixture's runtime. Callbacks are posted from worker
 * threads, the main thread, a component's update or another callback, and a frame or a direct
 * drain then runs them. Their effects go into the shared journal or into captured locals, so the
 * tests can check order, count and thread. Workers hold a weak handle, lock it for each post, and
 * are joined before a frame runs, so the results can be read without a mutex. A replaced global
 * operator new feeds a per-thread counter for the test about allocations.
 */
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/inbox.h"
#include "engine_fixture.h"

namespace {
// Heap allocations made on a thread while it counts them (see CountAllocations).
thread_local bool countingAllocations = false;
// Being thread_local, the counter needs no atomic, and allocations on other threads leave it
// alone.
thread_local long long allocationsCounted = 0;
}  // namespace

// Counting allocations needs a replaced global operator new; g++ then misreads free() on its blocks.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    if (countingAllocations) ++allocationsCounted;
    // malloc(0) may return null, which would look like a failure here, so a request for zero bytes
    // asks for one.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Blocks come from malloc above, so both the plain and the sized delete must hand them to free().
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Returns how many times this thread called operator new while work ran. The count restarts at
// zero on each call, so calls can follow one another but must not be nested.
template <class F>
long long CountAllocations(F&& work) {
    allocationsCounted = 0;
    countingAllocations = true;
    work();
    countingAllocations = false;
    return allocationsCounted;
}

// Notes in the journal where the frame begins.
class FrameBeginNote : public engine::IFrameListener {
public:
    explicit FrameBeginNote(std::vector<std::string>& journal) : journal_(journal) {}
    void onFrameBegin() override { journal_.push_back("frame begin"); }

private:
    // Held by reference, so the journal must outlive the listener.
    std::vector<std::string>& journal_;
};

// Posts a callback to the inbox from its first update.
class PostOnUpdate : public engine::Component {
public:
    explicit PostOnUpdate(std::vector<std::string>* journal) : journal_(journal) {}
    void onUpdate() override {
        // Updates come every frame; the flag limits the component to a single post, so a test can
        // expect exactly one answer.
        if (posted_) return;
        posted_ = true;
        journal_->push_back("posted from update");
        // Copies the journal pointer instead of capturing this, so the callback depends on the
        // journal staying alive and not on the component.
        engine::Runtime::current().inbox().post([journal = journal_] { journal->push_back("answer"); });
    }

private:
    std::vector<std::string>* journal_;
    bool posted_ = false;
};

class InboxTest : public EngineTest {};

TEST_F(InboxTest, PostsFromAnotherThreadRunOnTheMainThreadInOrderAtTheDrain) {
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::thread::id> ranOn;
    FrameBeginNote note(journal);
    runtime->addFrameListener(&note);
    runtime->createEntity("Screen")->addComponent<Recorder>(&journal);
    // Adding the Recorder already wrote its creation entries; clearing them lets the expected list
    // begin with the frame.
    journal.clear();

    std::thread worker([this, &ranOn, handle = runtime->inboxHandle()] {
        for (int i = 1; i <= 3; ++i) {
            // lock() yields null once the inbox is gone, and otherwise keeps it alive for the
            // length of the post.
            if (auto inbox = handle.lock()) {
                inbox->post([this, &ranOn, i] {
                    journal.push_back("answer " + std::to_string(i));
                    ranOn.push_back(std::this_thread::get_id());
                });
            }
        }
    });
    // After the join all three posts have been made, yet no frame has run, so they must still be
    // pending.
    worker.join();
    EXPECT_TRUE(journal.empty()) << "an answer ran before the drain";
    EXPECT_EQ(runtime->inbox().pending(), 3u);

    frames(1);
    runtime->removeFrameListener(&note);
    // Fixes the place of the drain within a frame: after the frame listeners, before start and
    // update.
    const std::vector<std::string> expected{"frame begin", "answer 1", "answer 2", "answer 3", "start", "update", "late"};
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(ranOn, std::vector<std::thread::id>(3, mainThread));
    EXPECT_EQ(runtime->inbox().pending(), 0u);
}

TEST_F(InboxTest, PostsFromSeveralThreadsAtOnceAllArriveEachInItsOrder) {
    constexpr int kThreads = 4;
    constexpr int kPostsEach = 500;
    std::vector<std::vector<int>> arrived(kThreads);
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([&arrived, t, handle = runtime->inboxHandle()] {
            for (int i = 0; i < kPostsEach; ++i) {
                // Callbacks run one after another at the drain, so appending to arrived needs no
                // lock although four threads post.
                if (auto inbox = handle.lock()) inbox->post([&arrived, t, i] { arrived[t].push_back(i); });
            }
        });
    }
    for (auto& worker : workers) worker.join();
    frames(1);
    for (int t = 0; t < kThreads; ++t) {
        SCOPED_TRACE("thread " + std::to_string(t));
        // Must be an ASSERT: the loop below indexes up to kPostsEach - 1.
        ASSERT_EQ(arrived[t].size(), static_cast<std::size_t>(kPostsEach));
        for (int i = 0; i < kPostsEach; ++i) EXPECT_EQ(arrived[t][i], i);
    }
}

TEST_F(InboxTest, NothingRunsBeforeTheDrain) {
    // Posted on the main thread: not run in place.
    bool ran = false;
    runtime->inbox().post([&] { ran = true; });
    EXPECT_FALSE(ran);
    frames(1);
    EXPECT_TRUE(ran);

    // Posted after this frame's drain (from an update): runs at the next frame's drain, before
    // that frame's updates.
    runtime->createEntity("Poster")->addComponent<PostOnUpdate>(&journal);
    runtime->createEntity("Screen")->addComponent<Recorder>(&journal);
    // The update in this frame posts after the drain has passed, so the answer waits. Clearing the
    // journal then leaves only the next frame's entries.
    frames(1);
    journal.clear();
    frames(1);
    EXPECT_EQ(journal.front(), "answer");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "answer"), 1);
    EXPECT_EQ(runtime->inbox().pending(), 0u);
}

TEST_F(InboxTest, ACallbackPostingAnotherRunsItInTheNextFrame) {
    int firstRuns = 0;
    int secondRuns = 0;
    runtime->inbox().post([&] {
        ++firstRuns;
        runtime->inbox().post([&] { ++secondRuns; });
    });
    frames(1);
    EXPECT_EQ(firstRuns, 1);
    EXPECT_EQ(secondRuns, 0);
    EXPECT_EQ(runtime->inbox().pending(), 1u);
    frames(1);
    EXPECT_EQ(secondRuns, 1);

    // One that keeps posting itself runs once a frame instead of holding the frame forever.
    int runs = 0;
    // A std::function lets the lambda name itself. It is captured by reference, so it must live as
    // long as frames may run it. After three frames a fourth post is still queued.
    std::function<void()> again = [&] {
        ++runs;
        runtime->inbox().post(again);
    };
    runtime->inbox().post(again);
    frames(3);
    EXPECT_EQ(runs, 3);
}

TEST_F(InboxTest, AThrowingCallbackIsLoggedAndTheNextStillRuns) {
    std::vector<std::string> ran;
    runtime->inbox().post([&] { ran.push_back("before"); });
    runtime->inbox().post([] { throw std::runtime_error("the answer could not be read"); });
    // An int has no what() text, so the log can only call it an unknown error.
    runtime->inbox().post([] { throw 7; });
    runtime->inbox().post([&] { ran.push_back("after"); });
    frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"before", "after"}));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("the answer could not be read"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("inbox"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("unknown error"), std::string::npos) << errors[1];
}

TEST_F(InboxTest, ASteadyEmptyInboxDrainsWithoutAllocating) {
    engine::Inbox& inbox = runtime->inbox();
    for (int i = 0; i < 3; ++i) inbox.post([] {});
    inbox.drain();  // both queues now hold their storage
    std::string grown;
    // Checks the counter itself first: 100 characters don't fit a string's inline buffer, so this
    // must allocate. Without it, a counter stuck at zero would pass the next check.
    ASSERT_GT(CountAllocations([&] { grown.assign(100, 'x'); }), 0) << "the count misses allocations";
    EXPECT_EQ(CountAllocations([&] {
                  for (int i = 0; i < 100; ++i) inbox.drain();
              }),
              0);
}

TEST_F(InboxTest, CallbacksLeftWhenTheRuntimeEndsNeverRunAndTheHandleGoesEmpty) {
    bool ran = false;
    std::weak_ptr<engine::Inbox> handle = runtime->inboxHandle();
    runtime->inbox().post([&] { ran = true; });
    // Ends the runtime with the callback still queued, and no frame in between to drain it.
    runtime.reset();
    EXPECT_FALSE(ran);
    EXPECT_EQ(handle.lock(), nullptr);
}

}  // namespace
