#pragma once
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/inbox.h"
#include "engine/core/object.h"

/// The value of a request that answers only "done".
struct ServiceDone {};

/// How a request is started.
enum class EnumRequestStart {
    FromButton,  // the player asked: the busy indicator shows until the answer
    Quietly,     // a check of the game's own: no indicator
};

/// Where a service reports the answer to one request: from any thread, at most once (later
/// reports to the same request are dropped). Copies share the one answer. The answer is
/// handed to the main thread through the runtime's inbox.
template <class Value>
class ServiceReply {
public:
    void Succeed(Value value) const {
        if (_state->answered.exchange(true)) return;
        post([state = _state, value = std::move(value)]() mutable { state->onMainThread(std::move(value), {}); });
    }
    void Fail(std::string error) const {
        if (_state->answered.exchange(true)) return;
        post([state = _state, error = std::move(error)]() mutable { state->onMainThread(std::nullopt, std::move(error)); });
    }

private:
    friend class ServiceRequest;
    struct State {
        std::weak_ptr<engine::Inbox> inbox;
        std::atomic<bool> answered{false};
        std::function<void(std::optional<Value>, std::string)> onMainThread;
    };

    explicit ServiceReply(std::shared_ptr<State> state) : _state(std::move(state)) {}
    template <class F>
    void post(F&& callback) const {
        if (auto inbox = _state->inbox.lock()) inbox->post(std::forward<F>(callback));
    }

    std::shared_ptr<State> _state;
};

/// Requests to the online services (backend, store, adverts, relay) as screens make them.
/// A request belongs to a named flow ("Leaderboard", "Login"...); of the requests of one flow
/// only the latest is answered, an older answer arriving later is dropped. Every answer is
/// handled on the main thread at the inbox's drain, in this order: the busy indicator of the
/// flow is cleared (if any request of it showed one); the answer is dropped if the requesting
/// component is gone; a value goes to `onAnswer`; an error goes to `onError` when the caller
/// handles errors, else its text is shown in the OK dialog.
class ServiceRequest {
public:
    /// The error text of a provider that threw something other than an exception.
    static constexpr const char* UnknownError = "Unknown error";

    /// Main thread. Starts a request of `flow` for `requester`: `ask` hands the reply to the
    /// provider, which answers through it, now or later, on any thread. A provider that throws
    /// while asked has answered with the exception's text as the error.
    template <class Value, class T>
    static void Send(const std::string& flow, engine::Ref<T> requester, EnumRequestStart start,
                     const std::function<void(ServiceReply<Value>)>& ask,
                     std::type_identity_t<std::function<void(T&, Value)>> onAnswer,
                     std::type_identity_t<std::function<void(T&, const std::string&)>> onError = nullptr) {
        const std::uint64_t ticket = Begin(flow, start);
        auto state = std::make_shared<typename ServiceReply<Value>::State>();
        state->inbox = MainThreadInbox();
        state->onMainThread = [flow, ticket, requester, onAnswer = std::move(onAnswer), onError = std::move(onError)](
                                  std::optional<Value> value, std::string error) {
            if (!Settle(flow, ticket)) return;
            T* target = requester.get();
            if (!target) {
                ReportDropped(flow);
                return;
            }
            if (value) {
                if (onAnswer) onAnswer(*target, std::move(*value));
            } else if (onError) {
                onError(*target, error);
            } else {
                ShowError(error);
            }
        };
        const ServiceReply<Value> reply(state);
        try {
            ask(reply);
        } catch (const std::exception& e) {
            reply.Fail(e.what());
        } catch (...) {
            reply.Fail(UnknownError);
        }
    }

    /// The OK dialog with the error's text, as every unhandled error is shown.
    static void ShowError(const std::string& error);

    /// Whether an answer of `flow` is still awaited.
    static bool IsAwaited(const std::string& flow);

    /// Forgets every flow: answers still on their way are dropped.
    static void ResetForTests();

private:
    // Main thread. A new latest request of the flow (showing the busy indicator if asked);
    // returns its ticket.
    static std::uint64_t Begin(const std::string& flow, EnumRequestStart start);
    // Main thread, at the answer. False when the ticket is no longer the flow's latest; else
    // the flow is over and its busy indicator is cleared.
    static bool Settle(const std::string& flow, std::uint64_t ticket);
    static void ReportDropped(const std::string& flow);
    static std::weak_ptr<engine::Inbox> MainThreadInbox();
};
