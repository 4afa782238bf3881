#pragma once
#include <optional>
#include <string>

/// The backend's error codes that the game acts on; the numbers are those the backend sends.
enum class EnumBackendErrorCode : int {
    InvalidRequest = 1000,
    AccountNotFound = 1001,
    InvalidSessionTicket = 1002,
    ExpiredSessionTicket = 1003,
    NotAuthorizedForPlayer = 1004,
    InvalidDisplayName = 1005,
    RequestTooLarge = 1006,
    InvalidSocialToken = 1007,
    ExpiredSocialToken = 1008,
    InvalidUserData = 1009,
    InternalError = 1012,
    // Nothing answered in time, or the answer was not the backend's.
    ServiceUnavailable = 1013,
};

/// A failed backend call: the code, its name ("AccountNotFound"), the message for the player,
/// and where it happened. Holds no ticket or token.
struct BackendError {
    int Error = 0;
    std::string ErrorName;
    std::string ErrorMessage;
    std::string Request;  // "POST /v1/player/data"
    int HttpStatus = 0;   // 0 when nothing answered

    bool Is(EnumBackendErrorCode code) const { return Error == static_cast<int>(code); }
    /// "AccountNotFound (1001): account not found [POST /v1/login/social, HTTP 404]"
    std::string GenerateErrorReport() const;

    static BackendError Unavailable(const std::string& request, const std::string& message);
};

/// What a backend call answers: a value, or the error.
template <class T>
struct BackendResult {
    std::optional<T> Value;
    BackendError Failure;

    bool Ok() const { return Value.has_value(); }
    static BackendResult Success(T value) { return BackendResult{std::move(value), {}}; }
    static BackendResult Failed(BackendError error) { return BackendResult{std::nullopt, std::move(error)}; }
};
