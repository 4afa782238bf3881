/*
 * Turns HTTP requests into StoreService calls and their results into JSON. The POST routes go
 * through Post, which checks and parses the body, runs the route's lambda and maps exceptions to
 * error answers, so those lambdas just pick fields and may throw. The GET list takes its install
 * from the query and does the same mapping itself. The lambdas hold the service by reference, so
 * it must outlive the server.
 */
#include "services/store/store_routes.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

#include "services/common/http_routes.h"
#include "services/store/store_service.h"

namespace services {

namespace {

using Json = nlohmann::json;
constexpr const char* kJson = "application/json";
constexpr std::size_t kMaxBody = 64 * 1024;

// The install id is left out of the answer.
Json PurchaseJson(const PurchaseRecord& purchase) {
    return {{"transaction", purchase.transaction}, {"product", purchase.product}, {"state", ToString(purchase.state)}};
}

void Refuse(httplib::Response& response, const std::string& name, int status, const std::string& message) {
    response.status = status;
    response.set_content(Json{{"error", {{"name", name}, {"message", message}}}}.dump(), kJson);
}

// Absent, null and non-string fields are all refused with 400. An empty string passes here and is
// left to the service to judge.
std::string Text(const Json& body, const char* field) {
    auto it = body.find(field);
    if (it == body.end() || !it->is_string()) throw StoreError("InvalidRequest", 400, std::string("No text ") + field);
    return it->get<std::string>();
}

// Runs `answer` on the request's JSON body and sends what it gives; refusals become errors.
template <class Answer>
httplib::Server::Handler Post(Answer answer) {
    // `answer` is captured by copy because the handler is called long after Post has returned.
    return [answer](const httplib::Request& request, httplib::Response& response) {
        try {
            // This check lets a body of exactly 65536 bytes through; one byte more is a 413.
            if (request.body.size() > kMaxBody) throw StoreError("InvalidRequest", 413, "The request is too large");
            const Json body = ParseRequestBody(request.body);
            // Json::value, used by approve, throws its own type error on an array or a number,
            // which would come out as a 500 without this check.
            if (!body.is_object()) throw StoreError("InvalidRequest", 400, "The request is not a JSON object");
            response.set_content(answer(body).dump(), kJson);
        } catch (const StoreError& error) {
            // StoreError is itself a std::exception, so this clause must stay first; otherwise
            // every refusal would be sent as "Unavailable" with 500.
            Refuse(response, error.name, error.status, error.what());
        } catch (const std::exception& error) {
            Refuse(response, "Unavailable", 500, error.what());
        }
    };
}

}  // namespace

void AddStoreRoutes(httplib::Server& server, StoreService& store) {
    server.set_payload_max_length(kMaxBody);
    server.Get("/store/v1/health", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(Json{{"store", "quillfire"}}.dump(), kJson);
    });
    server.Post("/store/v1/initialise", Post([&store](const Json& body) {
        std::vector<std::string> ids;
        auto products = body.find("products");
        if (products == body.end() || !products->is_array()) throw StoreError("InvalidRequest", 400, "No product list");
        // The whole list is checked before the service is called, so one bad id refuses the
        // request before any awaiting purchase is cancelled.
        for (const Json& id : *products) {
            if (!id.is_string()) throw StoreError("InvalidRequest", 400, "A product id is not a text");
            ids.push_back(id.get<std::string>());
        }
        const StoreInitialisation answer = store.Initialise(Text(body, "install"), ids);
        // Started as arrays so that an empty result is sent as [] and not as null.
        Json listed = Json::array(), pending = Json::array();
        for (const StoreListing& listing : answer.products) {
            listed.push_back({{"id", listing.id}, {"title", listing.title}, {"price", listing.price}});
        }
        for (const PurchaseRecord& purchase : answer.pending) pending.push_back(PurchaseJson(purchase));
        return Json{{"products", listed}, {"pending", pending}};
    }));
    server.Post("/store/v1/purchases", Post([&store](const Json& body) {
        return PurchaseJson(store.BeginPurchase(Text(body, "install"), Text(body, "product")));
    }));
    server.Post("/store/v1/approve", Post([&store](const Json& body) {
        // Only the exact text "declined" refuses the payment; an absent card counts as accepted.
        const bool declined = body.value("card", std::string()) == "declined";
        return PurchaseJson(store.Approve(Text(body, "install"), Text(body, "transaction"), declined));
    }));
    server.Post("/store/v1/cancel", Post([&store](const Json& body) {
        return PurchaseJson(store.Cancel(Text(body, "install"), Text(body, "transaction")));
    }));
    server.Post("/store/v1/complete", Post([&store](const Json& body) {
        return PurchaseJson(store.Complete(Text(body, "install"), Text(body, "transaction")));
    }));
    server.Get("/store/v1/purchases", [&store](const httplib::Request& request, httplib::Response& response) {
        try {
            Json purchases = Json::array();
            // A missing parameter arrives as an empty string, which is too short for an install id
            // and so becomes a 400.
            for (const PurchaseRecord& purchase : store.Purchases(request.get_param_value("install"))) {
                purchases.push_back(PurchaseJson(purchase));
            }
            response.set_content(Json{{"purchases", purchases}}.dump(), kJson);
        } catch (const StoreError& error) {
            Refuse(response, error.name, error.status, error.what());
        } catch (const std::exception& error) {
            Refuse(response, "Unavailable", 500, error.what());
        }
    });
}

}  // namespace services
