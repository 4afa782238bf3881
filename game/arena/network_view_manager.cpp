/*
 * Keeps the room's objects by view id, and makes, destroys and addresses them as the service
 * reports. Until SetReady(true), creations, destructions and calls queue in order of arrival and
 * states are dropped; SetReady then replays the queue through the functions that handle live
 * events. A received call or state reaches a view only if that view exists, belongs to another
 * device and the sender is its owner. The registry does not keep views alive, so an entry may
 * outlast its object and then reads as absent.
 */
#include "game/arena/network_view_manager.h"

#include <deque>
#include <map>
#include <set>

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/platform/log.h"
#include "engine/scene/template_library.h"
#include "game/arena/multiplayer_service_manager.h"
#include "game/arena/network_view_component.h"

namespace {

// The kind decides which fields count: Make uses `object`, Destroy uses `viewId`, and Call uses
// `viewId` with the fields after it.
struct Waiting {
    enum class Kind { Make, Destroy, Call } kind = Kind::Make;
    NetworkObjectModel object;
    std::uint32_t viewId = 0;
    std::string sender;
    std::string name;
    NetworkValues values;
    double sentTime = 0.0;
};

struct Registry {
    std::set<std::string> allowed;
    bool ready = false;
    std::map<std::uint32_t, engine::Ref<NetworkViewComponent>> views;
    std::deque<Waiting> waiting;
};
Registry& state() {
    static Registry s;
    return s;
}

// Returns false when the caller must handle the event now, and true when it is dealt with, either
// queued or dropped. With 256 events waiting the 257th is dropped, so the earlier creations, on
// which later events depend, are kept.
bool Wait(Waiting event) {
    Registry& s = state();
    if (s.ready) return false;
    if (s.waiting.size() >= NetworkViewManager::MaxWaitingEvents) {
        engine::Log::warning("More than " + std::to_string(NetworkViewManager::MaxWaitingEvents) +
                             " network events before the arena was ready; the later ones are dropped");
        return true;
    }
    s.waiting.push_back(std::move(event));
    return true;
}

// The view of a message from `sender`, or nullptr (logged) when the message must be dropped.
NetworkViewComponent* ReceivingView(std::uint32_t viewId, const std::string& sender, const char* what, bool quiet) {
    NetworkViewComponent* view = NetworkViewManager::Find(viewId);
    if (!view) {
        if (!quiet) engine::Log::warning(std::string(what) + " for view " + std::to_string(viewId) + ", which is not here; dropped");
        return nullptr;
    }
    if (view->IsMine()) return nullptr;  // this device's own object: it is the source, not a copy
    // The owner was recorded when the object was made; a player may speak only for their own
    // objects.
    if (sender != view->OwnerUserId()) {
        engine::Log::warning(std::string(what) + " for view " + std::to_string(viewId) + " from " + sender +
                             ", who does not own it; dropped");
        return nullptr;
    }
    return view;
}

void Make(const NetworkObjectModel& object) {
    Registry& s = state();
    // The name arrives over the network, so the allowed list is asked first: a template that
    // exists for other uses in the game must not be made on another device's request.
    if (!s.allowed.contains(object.templateName)) {
        engine::Log::warning("The service asked for a '" + object.templateName + "', which is no network object; dropped");
        return;
    }
    if (!engine::TemplateLibrary::exists(object.templateName)) {
        engine::Log::error("No template '" + object.templateName + "' for view " + std::to_string(object.viewId));
        return;
    }
    // Find also returns nullptr for an entry whose object has gone, so such an id can be used
    // again and its entry is overwritten below.
    if (NetworkViewManager::Find(object.viewId)) {
        engine::Log::warning("View " + std::to_string(object.viewId) + " made twice; the second is dropped");
        return;
    }
    engine::Runtime& runtime = engine::Runtime::current();
    engine::Entity* made = runtime.instantiate(object.templateName);
    made->setPosition(object.position);
    made->setRotation(object.rotation);
    auto* view = made->getComponent<NetworkViewComponent>();
    if (!view) {
        engine::Log::error("Template '" + object.templateName + "' has no NetworkViewComponent");
        // The entity already exists at this point, and without a view nothing could address or
        // remove it later.
        runtime.destroy(made);
        return;
    }
    const bool mine = object.ownerUserId == MultiplayerServiceManager::Service().UserId();
    // Until this call the view has id 0 and counts as this device's own. It enters the registry
    // only once its owner is known, because ReceivingView decides by owner.
    view->Assign(object.viewId, object.ownerUserId, mine);
    s.views[object.viewId] = view;
    engine::Log::info("Made " + object.templateName + " " + std::to_string(object.viewId) + " of " + object.ownerUserId +
                      (mine ? " (this device's)" : ""));
}

void Unmake(std::uint32_t viewId) {
    NetworkViewComponent* view = NetworkViewManager::Find(viewId);
    // The entry is erased before the entity is destroyed, so the view's own Forget finds nothing
    // left to remove.
    state().views.erase(viewId);
    if (view) engine::Runtime::current().destroy(&view->entity());
}

}  // namespace

void NetworkViewManager::AllowTemplate(const std::string& templateName) { state().allowed.insert(templateName); }

void NetworkViewManager::SetReady(bool ready) {
    Registry& s = state();
    // Set before the replay, so that Call delivers a queued call instead of queueing it again.
    s.ready = ready;
    if (!ready) return;
    std::deque<Waiting> waiting;
    // The replay works on its own copy of the queue, so a Clear caused by one of the events cannot
    // disturb the loop.
    waiting.swap(s.waiting);
    for (const Waiting& event : waiting) {
        switch (event.kind) {
            case Waiting::Kind::Make: Make(event.object); break;
            case Waiting::Kind::Destroy: Unmake(event.viewId); break;
            case Waiting::Kind::Call: Call(event.viewId, event.sender, event.name, event.values, event.sentTime); break;
        }
    }
}

bool NetworkViewManager::IsReady() { return state().ready; }

void NetworkViewManager::Instantiated(const NetworkObjectModel& object) {
    Waiting event;
    event.kind = Waiting::Kind::Make;
    event.object = object;
    if (Wait(std::move(event))) return;
    Make(object);
}

void NetworkViewManager::Destroyed(std::uint32_t viewId) {
    Waiting event;
    event.kind = Waiting::Kind::Destroy;
    event.viewId = viewId;
    if (Wait(std::move(event))) return;
    Unmake(viewId);
}

void NetworkViewManager::Call(std::uint32_t viewId, const std::string& senderUserId, const std::string& name,
                              const NetworkValues& values, double sentTime) {
    // Tested before the event is built, which spares a live call the copy of its values.
    if (!state().ready) {
        Waiting event;
        event.kind = Waiting::Kind::Call;
        event.viewId = viewId;
        event.sender = senderUserId;
        event.name = name;
        event.values = values;
        event.sentTime = sentTime;
        Wait(std::move(event));
        return;
    }
    if (NetworkViewComponent* view = ReceivingView(viewId, senderUserId, ("Call " + name).c_str(), false)) {
        view->ReceiveCall(name, values);
    }
}

void NetworkViewManager::State(std::uint32_t viewId, const std::string& senderUserId, const NetworkValues& values,
                               double sentTime) {
    if (!state().ready) return;
    // A state may overtake its object's creation (another channel): no need to log those.
    if (NetworkViewComponent* view = ReceivingView(viewId, senderUserId, "A state", true)) {
        view->ReceiveState(values, sentTime);
    }
}

NetworkViewComponent* NetworkViewManager::Find(std::uint32_t viewId) {
    auto found = state().views.find(viewId);
    return found == state().views.end() ? nullptr : found->second.get();
}

std::vector<NetworkViewComponent*> NetworkViewManager::Views() {
    std::vector<NetworkViewComponent*> out;
    for (const auto& [id, view] : state().views) {
        if (NetworkViewComponent* v = view.get()) out.push_back(v);
    }
    return out;
}

void NetworkViewManager::Forget(std::uint32_t viewId, const NetworkViewComponent* view) {
    auto found = state().views.find(viewId);
    // Another live view may by now be registered under this id, and its entry must stay. Only an
    // entry that refers to the departing view, or to nothing any more, is erased.
    if (found != state().views.end() && (found->second.refersTo(view) || !found->second)) state().views.erase(found);
}

void NetworkViewManager::Clear() {
    // The allowed templates and the ready flag are left as they are.
    state().waiting.clear();
    state().views.clear();
}

void NetworkViewManager::ResetForTests() {
    // The allowed names are carried over the reset, so templates need not be registered again for
    // the next test.
    std::set<std::string> allowed = std::move(state().allowed);
    state() = Registry{};
    state().allowed = std::move(allowed);
}
