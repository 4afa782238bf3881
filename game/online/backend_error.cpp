/*
 * Builds the one-line text for a failed backend call, and the error used when no usable answer
 * came back.
 */
#include "game/online/backend_error.h"

std::string BackendError::GenerateErrorReport() const {
    std::string report = ErrorName + " (" + std::to_string(Error) + "): " + ErrorMessage;
    if (!Request.empty()) {
        report += " [" + Request;
        report += HttpStatus ? ", HTTP " + std::to_string(HttpStatus) + "]" : ", no answer]";
    }
    return report;
}

// HttpStatus stays 0 here, so the report of such an error ends in ", no answer]".
BackendError BackendError::Unavailable(const std::string& request, const std::string& message) {
    BackendError error;
    error.Error = static_cast<int>(EnumBackendErrorCode::ServiceUnavailable);
    error.ErrorName = "ServiceUnavailable";
    error.ErrorMessage = message;
    error.Request = request;
    return error;
}
