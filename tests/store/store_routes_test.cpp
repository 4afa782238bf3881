// The store over HTTP on loopback: the JSON of each route and the refusals.
#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "services/store/store_host.h"

namespace {

using Json = nlohmann::json;

// Each test gets its own host with an in-memory ledger, so no purchase carries over from one test
// to the next.
class StoreRoutesTest : public ::testing::Test {
protected:
    void SetUp() override {
        host = std::make_unique<services::StoreHost>(std::make_unique<services::StoreLedger>(":memory:"));
        // Port 0 lets the system pick a free port, so tests can run side by side; the client then
        // asks the host which one it got.
        ASSERT_TRUE(host->Start("127.0.0.1", 0));
        client = std::make_unique<httplib::Client>("127.0.0.1", host->Port());
    }

    // The answer's status and JSON body.
    std::pair<int, Json> Post(const std::string& route, const std::string& body) {
        auto answer = client->Post(("/store/v1/" + route).c_str(), body, "application/json");
        // Status 0 stands for no HTTP answer at all, which no expected status can match. With
        // exceptions turned off, a body that is not JSON gives a discarded value instead of
        // throwing out of the test.
        if (!answer) return {0, Json()};
        return {answer->status, Json::parse(answer->body, nullptr, false)};
    }
    std::pair<int, Json> Post(const std::string& route, const Json& body) { return Post(route, body.dump()); }

    // The host is declared before the client so that it is destroyed after it: members go in
    // reverse order, and the connection ends before the server does.
    std::unique_ptr<services::StoreHost> host;
    std::unique_ptr<httplib::Client> client;
};

// Follows one purchase through its states in order: awaiting once begun, pending once approved,
// completed at the end. Each step needs the transaction id that the begin step returned, because
// the host makes up its own ids.
TEST_F(StoreRoutesTest, APurchaseGoesFromTheCatalogueThroughApprovalToCompletion) {
    auto [status, listed] = Post("initialise", Json{{"install", "install-one"}, {"products", {"gold15000", "gold40000"}}});
    ASSERT_EQ(status, 200);
    EXPECT_EQ(listed["products"][0], (Json{{"id", "gold15000"}, {"title", "15000 Gold"}, {"price", "$0.99"}}));
    EXPECT_EQ(listed["products"].size(), 2u);
    EXPECT_EQ(listed["pending"], Json::array());

    auto [begun, purchase] = Post("purchases", Json{{"install", "install-one"}, {"product", "gold40000"}});
    ASSERT_EQ(begun, 200);
    EXPECT_EQ(purchase["state"], "awaiting");
    const std::string transaction = purchase["transaction"];
    // No card field is sent, and the approval goes through as paid; the refusal test sends one to
    // get a declined payment.
    EXPECT_EQ(Post("approve", Json{{"install", "install-one"}, {"transaction", transaction}}).second["state"], "pending");
    // An empty product list is a valid request and still returns the pending purchases, while
    // leaving the list out altogether is refused.
    EXPECT_EQ(Post("initialise", Json{{"install", "install-one"}, {"products", Json::array()}}).second["pending"][0],
              (Json{{"transaction", transaction}, {"product", "gold40000"}, {"state", "pending"}}));
    EXPECT_EQ(Post("complete", Json{{"install", "install-one"}, {"transaction", transaction}}).second["state"], "completed");

    // The listing is a GET with the install in the query, and a completed purchase stays in it
    // even though it is no longer pending. An install with no purchases gets an empty array and
    // not an error.
    auto listing = client->Get("/store/v1/purchases?install=install-one");
    ASSERT_TRUE(listing);
    EXPECT_EQ(Json::parse(listing->body)["purchases"].size(), 1u);
    EXPECT_EQ(Json::parse(client->Get("/store/v1/purchases?install=install-two")->body)["purchases"], Json::array());
}

TEST_F(StoreRoutesTest, RefusalsAnswerWithTheirNameAndStatus) {
    struct Case {
        const char* name;
        const char* route;
        std::string body;
        int status;
        const char* error;
    };
    // An empty body does not mean that nothing is sent: it marks the one case whose body must be
    // built at run time. The cases share one host, so a purchase begun by one would be seen by
    // those after it.
    const std::vector<Case> cases = {
        {"not JSON", "initialise", "{not json", 400, "InvalidRequest"},
        {"not an object", "purchases", "[1,2]", 400, "InvalidRequest"},
        // Refused while it is read, before anything walks (or frees) 20000 nested arrays, even in
        // a field no route reads.
        {"nested too deep", "purchases",
         R"({"install":"install-one","product":"gold15000","extra":)" + std::string(20000, '[') +
             std::string(20000, ']') + "}",
         400, "InvalidRequest"},
        {"no product list", "initialise", R"({"install":"install-one"})", 400, "InvalidRequest"},
        {"a product id that is a number", "initialise", R"({"install":"install-one","products":[5]})", 400, "InvalidRequest"},
        {"no install", "purchases", R"({"product":"gold15000"})", 400, "InvalidRequest"},
        {"an unknown product", "purchases", R"({"install":"install-one","product":"gold1"})", 404, "ProductUnavailable"},
        {"a declined card", "approve", "", 402, "PaymentDeclined"},
        {"an unknown transaction", "complete", R"({"install":"install-one","transaction":"T-none"})", 404,
         "UnknownTransaction"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string body = c.body;
        // A declined payment needs a real purchase that is still awaiting, and its id is known
        // only after it has begun. The purchase cases earlier in the list are all refused, so none
        // is left awaiting to block this one.
        if (body.empty()) {
            const std::string transaction =
                Post("purchases", Json{{"install", "install-one"}, {"product", "gold15000"}}).second["transaction"];
            body = Json{{"install", "install-one"}, {"transaction", transaction}, {"card", "declined"}}.dump();
        }
        auto [status, answer] = Post(c.route, body);
        EXPECT_EQ(status, c.status);
        // Every refusal has the same shape, an error object holding a name, so one check serves
        // all routes.
        EXPECT_EQ(answer["error"]["name"], c.error);
    }
}

}  // namespace
