#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace services {

/// A JSON route: gets the request and its decoded body (an empty object for a GET), answers
/// with a JSON object. A ServiceError thrown by it is answered with its status and error body;
/// any other exception with InternalError, its text logged but not sent.
using JsonRoute = std::function<nlohmann::json(const httplib::Request&, const nlohmann::json& body)>;

/// The largest request body any route takes; larger ones get RequestTooLarge.
inline constexpr std::size_t kMaxRequestBytes = 96 * 1024;

void AddJsonGet(httplib::Server& server, const std::string& path, JsonRoute route);
void AddJsonPost(httplib::Server& server, const std::string& path, JsonRoute route);

/// Answers unknown routes, oversized bodies and transport faults with named JSON errors, and
/// makes the server refuse a port that another process holds (no shared listening).
void PrepareJsonServer(httplib::Server& server);

/// The value of a header, or nothing.
std::optional<std::string> HeaderValue(const httplib::Request& request, const std::string& name);

/// The text field `name` of a body object; InvalidRequest when absent or not text.
std::string RequireText(const nlohmann::json& body, const std::string& name);

}  // namespace services
