#include "game/online/main_thread.h"

#include "engine/core/inbox.h"
#include "engine/core/runtime.h"

MainThreadPost MainThreadPoster() {
    // Without a runtime there is no main-thread loop: what is posted is dropped.
    engine::Runtime* runtime = engine::Runtime::currentOrNull();
    std::weak_ptr<engine::Inbox> inbox = runtime ? runtime->inboxHandle() : std::weak_ptr<engine::Inbox>();
    return [inbox](std::function<void()> callback) {
        if (auto live = inbox.lock()) live->post(std::move(callback));
    };
}
