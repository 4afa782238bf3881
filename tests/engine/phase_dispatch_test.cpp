#include "engine/scene/component_registry.h"
#include "engine_fixture.h"

using engine::Component;
using engine::Entity;

namespace {

class Quiet : public Component {};

class Ticker : public Component {
public:
    explicit Ticker(std::vector<std::string>* log = nullptr, std::string name = "") : log_(log), name_(std::move(name)) {}
    void onFixedUpdate() override { note("fixed"); }
    void onUpdate() override { note("update"); }
    void onLateUpdate() override { note("late"); }

protected:
    void note(const char* what) {
        if (log_) log_->push_back(name_ + " " + what);
    }

private:
    std::vector<std::string>* log_;
    std::string name_;
};

// Overrides nothing itself: the callbacks come from its base.
class InheritedTicker : public Ticker {
public:
    using Ticker::Ticker;
};

// Made by the registry, which passes nothing: it logs where the test points it.
class RegisteredTicker : public InheritedTicker {
public:
    RegisteredTicker() : InheritedTicker(log, "r") {}
    static inline std::vector<std::string>* log = nullptr;
};

class UpdateOnly : public Component {
public:
    explicit UpdateOnly(std::vector<std::string>* log = nullptr) : log_(log) {}
    void onUpdate() override { log_->push_back("only update"); }

private:
    std::vector<std::string>* log_;
};

TEST(ComponentPhases, TypesListTheCallbacksTheyOverride) {
    using engine::kFixedUpdatePhase, engine::kUpdatePhase, engine::kLateUpdatePhase, engine::kEveryPhase;
    EXPECT_EQ(Component::phasesOf<Quiet>(), 0);
    EXPECT_EQ(Component::phasesOf<Ticker>(), kEveryPhase);
    EXPECT_EQ(Component::phasesOf<InheritedTicker>(), kEveryPhase);
    EXPECT_EQ(Component::phasesOf<UpdateOnly>(), kUpdatePhase);
    EXPECT_NE(Component::phasesOf<Ticker>() & kFixedUpdatePhase, 0);
    EXPECT_NE(Component::phasesOf<Ticker>() & kLateUpdatePhase, 0);
}

// However components are made, each callback still reaches every component that has it, in the
// order the components came to life, and components between them that lack it change nothing.
TEST_F(EngineTest, PerFrameCallbacksKeepTheirOrderAcrossWaysOfMaking) {
    engine::ComponentRegistry::add<RegisteredTicker>("RegisteredTicker");
    RegisteredTicker::log = &journal;
    Entity* a = runtime->createEntity("A");
    a->addComponent<Quiet>();
    a->addComponent<Ticker>(&journal, "a");
    a->addComponent<UpdateOnly>(&journal);
    Entity* b = runtime->createEntity("B");
    b->attachComponent(std::make_unique<Ticker>(&journal, "b"), "Ticker");  // type not known: every callback
    auto made = engine::ComponentRegistry::create("RegisteredTicker");
    ASSERT_TRUE(made);
    b->attachComponent(std::move(made), "RegisteredTicker");
    b->addComponent<Quiet>();
    frames(1);
    RegisteredTicker::log = nullptr;
    const std::vector<std::string> expected{"a fixed",  "b fixed", "r fixed", "a update", "only update",
                                            "b update", "r update", "a late", "b late",  "r late"};
    EXPECT_EQ(journal, expected);
}

TEST_F(EngineTest, DestroyedAndDisabledComponentsLeaveTheirPhasesInOrder) {
    Entity* a = runtime->createEntity("A");
    auto* first = a->addComponent<UpdateOnly>(&journal);
    a->addComponent<Ticker>(&journal, "a");
    Entity* b = runtime->createEntity("B");
    b->addComponent<Ticker>(&journal, "b");
    frames(1);
    runtime->destroy(first);
    b->setActive(false);
    frames(1);  // the destroy takes effect at the end of this frame
    journal.clear();
    b->setActive(true);
    a->addComponent<Ticker>(&journal, "c");
    frames(1);
    const std::vector<std::string> expected{"a fixed", "b fixed", "c fixed", "a update", "b update", "c update",
                                            "a late",  "b late",  "c late"};
    EXPECT_EQ(journal, expected);
}

}  // namespace
