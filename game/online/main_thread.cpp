#include "game/online/main_thread.h"

#include "engine/core/inbox.h"
#include "engine/core/runtime.h"

MainThreadPost MainThreadPoster() {
    std::weak_ptr<engine::Inbox> inbox = engine::Runtime::current().inboxHandle();
    return [inbox](std::function<void()> callback) {
        if (auto live = inbox.lock()) live->post(std::move(callback));
    };
}
