#pragma once
#include <stdexcept>
#include <string>

namespace services {

/// The named errors the services answer with. The numbers are part of the wire format: the
/// game keeps a copy of those it acts on (game/online/backend_error.h).
enum class EnumServiceError : int {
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
    UnknownTestUser = 1010,
    NotFound = 1011,
    InternalError = 1012,
    ServiceUnavailable = 1013,
    InvalidStatistic = 1014,
};

/// "AccountNotFound".
const char* ErrorName(EnumServiceError error);
/// The HTTP status the error is answered with.
int ErrorStatus(EnumServiceError error);

/// Thrown by a route to answer with a named error; the message is shown to the player as is.
class ServiceError : public std::runtime_error {
public:
    ServiceError(EnumServiceError error, const std::string& message) : std::runtime_error(message), _error(error) {}
    EnumServiceError Error() const { return _error; }

private:
    EnumServiceError _error;
};

/// {"error":{"code":1001,"name":"AccountNotFound","message":"account not found"}}
std::string ErrorBody(EnumServiceError error, const std::string& message);

}  // namespace services
