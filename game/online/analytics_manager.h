#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

// One named parameter of an analytics event.
struct AnalyticsParameter {
    std::string name;
    int value = 0;
};

// Where analytics events go. The default sink writes each event as one log line.
class IAnalyticsSink {
public:
    virtual ~IAnalyticsSink() = default;
    virtual void CustomEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
    // Sends whatever is queued.
    virtual void Flush() = 0;
};

class AnalyticsManager {
public:
    static constexpr const char* MissionSuccessEvent = "mission_Success";

    static void CustomEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters);
    static void Flush();

    // nullptr goes back to the logging sink.
    static void SetSink(std::shared_ptr<IAnalyticsSink> sink);

    // "mission_Success World=1 Stage=2": the line the logging sink writes.
    static std::string Describe(const std::string& name, const std::vector<AnalyticsParameter>& parameters);
};
