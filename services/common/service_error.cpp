/*
 * Turns an EnumServiceError into what an answer needs: a name, an HTTP status and a JSON body with
 * the number, the name and a message. The functions are plain lookups without shared state, and
 * ErrorBody takes its name from ErrorName, so the two cannot disagree.
 */
#include "services/common/service_error.h"

#include <nlohmann/json.hpp>

namespace services {

// The switch has no default, so a compiler with switch warnings on can point out an enumerator
// without a name. The return after it serves only values outside the enum.
const char* ErrorName(EnumServiceError error) {
    switch (error) {
        case EnumServiceError::InvalidRequest: return "InvalidRequest";
        case EnumServiceError::AccountNotFound: return "AccountNotFound";
        case EnumServiceError::InvalidSessionTicket: return "InvalidSessionTicket";
        case EnumServiceError::ExpiredSessionTicket: return "ExpiredSessionTicket";
        case EnumServiceError::NotAuthorizedForPlayer: return "NotAuthorizedForPlayer";
        case EnumServiceError::InvalidDisplayName: return "InvalidDisplayName";
        case EnumServiceError::RequestTooLarge: return "RequestTooLarge";
        case EnumServiceError::InvalidSocialToken: return "InvalidSocialToken";
        case EnumServiceError::ExpiredSocialToken: return "ExpiredSocialToken";
        case EnumServiceError::InvalidUserData: return "InvalidUserData";
        case EnumServiceError::UnknownTestUser: return "UnknownTestUser";
        case EnumServiceError::NotFound: return "NotFound";
        case EnumServiceError::InternalError: return "InternalError";
        case EnumServiceError::ServiceUnavailable: return "ServiceUnavailable";
        case EnumServiceError::InvalidStatistic: return "InvalidStatistic";
    }
    return "InternalError";
}

int ErrorStatus(EnumServiceError error) {
    switch (error) {
        case EnumServiceError::AccountNotFound:
        case EnumServiceError::UnknownTestUser:
        case EnumServiceError::NotFound: return 404;
        case EnumServiceError::InvalidSessionTicket:
        case EnumServiceError::ExpiredSessionTicket:
        case EnumServiceError::InvalidSocialToken:
        case EnumServiceError::ExpiredSocialToken: return 401;
        case EnumServiceError::NotAuthorizedForPlayer: return 403;
        case EnumServiceError::RequestTooLarge: return 413;
        case EnumServiceError::InternalError: return 500;
        case EnumServiceError::ServiceUnavailable: return 503;
        // InvalidRequest, InvalidDisplayName, InvalidUserData and InvalidStatistic end up here,
        // and so would a new enumerator that gets no case of its own.
        default: return 400;
    }
}

std::string ErrorBody(EnumServiceError error, const std::string& message) {
    nlohmann::json body;
    // nlohmann::json sorts object keys, so the dumped text has code, message, name whatever the
    // order here.
    body["error"] = {{"code", static_cast<int>(error)}, {"name", ErrorName(error)}, {"message", message}};
    return body.dump();
}

}  // namespace services
