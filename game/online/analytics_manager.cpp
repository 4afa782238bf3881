/*
 * Passes analytics events to one replaceable sink, which is a logging sink until another is set.
 */
#include "game/online/analytics_manager.h"

#include "engine/platform/log.h"

namespace {

class LogAnalyticsSink : public IAnalyticsSink {
public:
    void CustomEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override {
        engine::Log::info("Analytics event " + AnalyticsManager::Describe(name, parameters));
    }
    // Nothing is queued, since each event is logged as it arrives.
    void Flush() override {}
};

std::shared_ptr<IAnalyticsSink>& sink() {
    static std::shared_ptr<IAnalyticsSink> current = std::make_shared<LogAnalyticsSink>();
    return current;
}

}  // namespace

void AnalyticsManager::CustomEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    sink()->CustomEvent(name, parameters);
}

void AnalyticsManager::Flush() { sink()->Flush(); }

void AnalyticsManager::SetSink(std::shared_ptr<IAnalyticsSink> newSink) {
    // A null sink is never stored, so the calls above use sink() without a check.
    sink() = newSink ? std::move(newSink) : std::make_shared<LogAnalyticsSink>();
}

std::string AnalyticsManager::Describe(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    std::string line = name;
    // Keeps the given order; without parameters the line is the bare name.
    for (const auto& parameter : parameters) line += " " + parameter.name + "=" + std::to_string(parameter.value);
    return line;
}
