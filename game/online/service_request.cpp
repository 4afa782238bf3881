/*
 * Keeps one entry for each flow that awaits an answer and decides by ticket number which answer
 * counts. Send takes a ticket from Begin, and the answer presents it to Settle before anything
 * else happens. The map has no lock, so this belongs on the main thread.
 */
#include "game/online/service_request.h"

#include <map>

#include "engine/core/runtime.h"
#include "engine/platform/log.h"
#include "game/app/loading_manager.h"
#include "game/app/popup_manager.h"

namespace {
// The latest request of a flow still awaiting its answer.
struct Awaited {
    std::uint64_t ticket = 0;
    bool showsBusy = false;  // some request of the flow showed the busy indicator
};

struct State {
    std::map<std::string, Awaited> flows;
    std::uint64_t lastTicket = 0;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

std::uint64_t ServiceRequest::Begin(const std::string& flow, EnumRequestStart start) {
    // A waiting flow's entry is reused and its showsBusy stays set. If a button request has ticket
    // 5 and a quiet one then takes 6, answer 5 is dropped and answer 6 still clears the indicator.
    Awaited& awaited = state().flows[flow];
    awaited.ticket = ++state().lastTicket;
    if (start == EnumRequestStart::FromButton) {
        awaited.showsBusy = true;
        LoadingManager::ShowLoadingPop();
    }
    return awaited.ticket;
}

bool ServiceRequest::Settle(const std::string& flow, std::uint64_t ticket) {
    auto found = state().flows.find(flow);
    if (found == state().flows.end() || found->second.ticket != ticket) {
        engine::Log::info("An earlier answer of " + flow + " came after a later request and was dropped");
        return false;
    }
    const bool showsBusy = found->second.showsBusy;
    // The entry goes before the answer's handler runs, so that handler may start the same flow
    // again.
    state().flows.erase(found);
    if (showsBusy) LoadingManager::ClearLoading();
    return true;
}

void ServiceRequest::ReportDropped(const std::string& flow) {
    engine::Log::info("The answer of " + flow + " was dropped: what asked for it is gone");
}

std::weak_ptr<engine::Inbox> ServiceRequest::MainThreadInbox() { return engine::Runtime::current().inboxHandle(); }

void ServiceRequest::ShowError(const std::string& error) { PopUpManager::ShowPopUpOk(nullptr, error, true); }

bool ServiceRequest::IsAwaited(const std::string& flow) { return state().flows.contains(flow); }

// lastTicket keeps counting, so an old answer cannot match a ticket given out after the reset.
void ServiceRequest::ResetForTests() { state().flows.clear(); }
