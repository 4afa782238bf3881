/*
 * Gives engine tests a new runtime and a component that logs its lifecycle. SetUp resets the
 * shared engine state and installs the log sink before it creates the runtime, so errors from
 * creation are caught too. Tests add entities, step them with frames(), then read errors or
 * journal. A derived fixture that overrides SetUp or TearDown must call the versions here.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/engine_components.h"
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/physics/layers.h"
#include "engine/platform/log.h"
#include "engine/scene/template_library.h"
#include "engine/time/time.h"

// A fresh runtime per test, with log lines captured.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::reset();
        engine::Layers::reset();
        engine::TemplateLibrary::clear();
        engine::registerEngineComponents();
        engine::Log::setSink([this](engine::LogLevel level, std::string_view line) {
            if (level == engine::LogLevel::Error) errors.emplace_back(line);
        });
        runtime = std::make_unique<engine::Runtime>();
    }
    void TearDown() override {
        runtime.reset();
        // The sink holds this fixture's address, so it must go before the fixture does, but after
        // the runtime, whose closing errors are still collected.
        engine::Log::setSink(nullptr);
    }
    void frames(int n) { runtime->runFrames(n); }

    // Declared before the runtime: components write to it until the runtime is gone.
    std::vector<std::string> journal;
    std::vector<std::string> errors;
    std::unique_ptr<engine::Runtime> runtime;
};

// Records lifecycle calls into a shared journal.
class Recorder : public engine::Component {
public:
    explicit Recorder(std::vector<std::string>* journal = nullptr, std::string label = "") : journal_(journal), label_(std::move(label)) {}
    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onStart() override { note("start"); }
    void onUpdate() override { ++updates; note("update"); }
    void onFixedUpdate() override { ++fixedUpdates; }
    void onLateUpdate() override { note("late"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
    int updates = 0;
    int fixedUpdates = 0;

private:
    void note(const char* what) {
        // With label "A" an update is noted as "A:update", without one as "update". A null journal
        // leaves only the counters.
        if (journal_) journal_->push_back(label_.empty() ? what : label_ + ":" + what);
    }
    std::vector<std::string>* journal_;
    std::string label_;
};
