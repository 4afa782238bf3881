/*
 * Wraps JSON handlers as httplib routes and turns their failures into JSON error bodies. For a
 * POST, Run checks the size, parses the body and requires an object before it calls the route; a
 * GET skips straight to the route with an empty object. What the route returns or throws decides
 * the response. PrepareJsonServer covers failures outside the routes and has to be called before
 * the server binds, since the socket options are applied then.
 */
#include "services/common/http_routes.h"

#include <httplib.h>
#include <sys/socket.h>

#include <iostream>

#include "services/common/service_error.h"

namespace services {
namespace {

// A request body as JSON, nested at most kMaxRequestDepth deep: anything else reads as
// discarded, so a body of brackets cannot exhaust the stack of whatever walks it later.
constexpr int kMaxRequestDepth = 32;

// The outermost bracket has depth 0, so 32 nested levels pass and the opening of a 33rd throws.
// Throwing stops the parse at once, whereas returning false from the callback would only drop that
// value and read on. Both failures fall through to the discarded value at the end.
nlohmann::json ParseRequestBody(const std::string& text) {
    struct TooDeep {};
    try {
        return nlohmann::json::parse(text, [](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
            const bool opens = event == nlohmann::json::parse_event_t::object_start ||
                               event == nlohmann::json::parse_event_t::array_start;
            if (opens && depth >= kMaxRequestDepth) throw TooDeep{};
            return true;
        });
    } catch (const TooDeep&) {
    } catch (const nlohmann::json::exception&) {
    }
    return nlohmann::json(nlohmann::json::value_t::discarded);
}

void Answer(httplib::Response& response, EnumServiceError error, const std::string& message) {
    response.status = ErrorStatus(error);
    response.set_content(ErrorBody(error, message), "application/json");
}

// The order of the handlers matters: JSON exceptions derive from std::exception, so they must be
// caught before it or a wrongly typed field would be reported as an internal error.
void Run(const JsonRoute& route, const httplib::Request& request, httplib::Response& response, bool hasBody) {
    try {
        nlohmann::json body = nlohmann::json::object();
        if (hasBody) {
            // The limit itself is allowed: exactly kMaxRequestBytes passes and one byte more is
            // refused.
            if (request.body.size() > kMaxRequestBytes) {
                Answer(response, EnumServiceError::RequestTooLarge, "The request body is too large");
                return;
            }
            // A POST that carries nothing is an empty object.
            body = request.body.empty() ? nlohmann::json::object() : ParseRequestBody(request.body);
            // Valid JSON of another kind, such as [1] or "a", is refused too, so a route can look
            // up fields without checking the body's type.
            if (body.is_discarded() || !body.is_object()) {
                Answer(response, EnumServiceError::InvalidRequest, "The request body is not a JSON object");
                return;
            }
        }
        nlohmann::json answer = route(request, body);
        response.status = 200;
        response.set_content(answer.dump(), "application/json");
    } catch (const ServiceError& error) {
        Answer(response, error.Error(), error.what());
    } catch (const nlohmann::json::exception&) {
        Answer(response, EnumServiceError::InvalidRequest, "A field of the request has the wrong type");
    } catch (const std::exception& error) {
        // The details go to the log only; the client gets a fixed text.
        std::cerr << "service: " << request.method << " " << request.path << " failed: " << error.what() << "\n";
        Answer(response, EnumServiceError::InternalError, "The service could not answer");
    }
}

}  // namespace

// The server keeps the route for its own lifetime and its workers may call it at the same time, so
// whatever the route captures must outlive the server and allow concurrent use.
void AddJsonGet(httplib::Server& server, const std::string& path, JsonRoute route) {
    server.Get(path, [route = std::move(route)](const httplib::Request& request, httplib::Response& response) {
        Run(route, request, response, false);
    });
}

void AddJsonPost(httplib::Server& server, const std::string& path, JsonRoute route) {
    server.Post(path, [route = std::move(route)](const httplib::Request& request, httplib::Response& response) {
        Run(route, request, response, true);
    });
}

void PrepareJsonServer(httplib::Server& server) {
    // Refuse a port that is in use, so a second process finds the first one instead of sharing.
    server.set_socket_options([](int socket) {
        // Replaces httplib's default socket options. SO_REUSEADDR alone still lets a restarted
        // service bind while old connections linger.
        int yes = 1;
        ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    server.set_payload_max_length(kMaxRequestBytes);
    server.set_tcp_nodelay(true);
    server.set_read_timeout(5, 0);
    server.set_write_timeout(5, 0);
    server.set_error_handler([](const httplib::Request&, httplib::Response& response) {
        // httplib calls this for error statuses set by routes as well, so a body already written
        // by Answer is kept.
        if (!response.body.empty()) return;
        if (response.status == 413) {
            Answer(response, EnumServiceError::RequestTooLarge, "The request body is too large");
        } else if (response.status == 404) {
            Answer(response, EnumServiceError::NotFound, "No such route");
        } else if (response.status >= 400 && response.status < 500) {
            Answer(response, EnumServiceError::InvalidRequest, "The request is not valid");
        }
    });
    // Reached by exceptions that Run does not catch, those not derived from std::exception.
    server.set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
        Answer(response, EnumServiceError::InternalError, "The service could not answer");
    });
}

// Keeps a missing header apart from one that is present but empty.
std::optional<std::string> HeaderValue(const httplib::Request& request, const std::string& name) {
    if (!request.has_header(name.c_str())) return std::nullopt;
    return request.get_header_value(name.c_str());
}

// An empty string counts as present and is returned.
std::string RequireText(const nlohmann::json& body, const std::string& name) {
    auto found = body.find(name);
    if (found == body.end() || !found->is_string()) {
        throw ServiceError(EnumServiceError::InvalidRequest, "The request needs the text field " + name);
    }
    return found->get<std::string>();
}

}  // namespace services
