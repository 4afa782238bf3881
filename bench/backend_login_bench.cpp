// What one backend process serves: a social login and a read of the player's data (two requests)
// over loopback HTTP, from 1 and 8 clients at once, on SQLite and on PostgreSQL. The PostgreSQL
// cases need QUILLFIRE_TEST_POSTGRES (libpq keywords of a server, as scripts/test.sh or
// scripts/postgres-cluster.sh give); each run uses a database of its own, dropped afterwards.
// items_per_second is requests per second.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <libpq-fe.h>

#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "services/backend/backend_host.h"
#include "services/common/secure_token.h"
#include "support/temp_folder.h"

namespace {
using Json = nlohmann::json;

// A database of the run's own on the PostgreSQL server.
class BenchDatabase {
public:
    // The token suffix keeps the databases of separate runs apart. The name goes unquoted into the
    // SQL, so it must stay a plain identifier.
    explicit BenchDatabase(std::string server) : _server(std::move(server)), _name("quillfire_bench_" + services::NewSecureToken(4)) {
        Admin("CREATE DATABASE " + _name);
    }
    // PostgreSQL refuses to drop a database that still has sessions; FORCE ends them first.
    ~BenchDatabase() { Admin("DROP DATABASE IF EXISTS " + _name + " WITH (FORCE)"); }
    // The server text must be in keyword form, since the database name is appended as one more
    // keyword.
    std::string Url() const { return _server + " dbname=" + _name; }

private:
    // Connects to the postgres database because a session cannot drop the database it is connected
    // to.
    void Admin(const std::string& sql) {
        PGconn* connection = PQconnectdb((_server + " dbname=postgres").c_str());
        PQclear(PQexec(connection, sql.c_str()));
        PQfinish(connection);
    }
    std::string _server;
    std::string _name;
};

// Members are destroyed in reverse order, so the host and the storage it was given go before the
// database is dropped or the folder is released. Keep the host declared after both.
struct Backend {
    std::unique_ptr<TempFolder> folder;
    std::unique_ptr<BenchDatabase> database;
    std::unique_ptr<services::BackendHost> host;
    std::vector<std::string> accessTokens;  // one test user per client thread
};

// Shared by the client threads of a run. Start replaces it, which destroys the previous run's
// backend, and the last one lives until the process exits.
std::unique_ptr<Backend> backend;

// Returns text, not a JSON object, because the caller stores it as a string value. The 28 values
// of 100 characters make 2,800 characters before the JSON around them.
std::string PlayerDataJson() {
    Json details = Json::array();
    for (int key = 0; key < 28; ++key) details.push_back({{"EnumPlayerDetails", key}, {"Value", std::string(100, 'v')}});
    return Json{{"PlayerDataDetails", details}}.dump();
}

// Runs on one thread, before the timed loop. It logs in each client and stores a full record for
// it, so that the timed read has data to return. On false the run has already been marked as
// skipped.
bool Start(bool postgres, int clients, benchmark::State& state) {
    backend = std::make_unique<Backend>();
    std::unique_ptr<services::IBackendStorage> storage;
    if (postgres) {
        const char* server = std::getenv("QUILLFIRE_TEST_POSTGRES");
        if (!server) {
            state.SkipWithError("QUILLFIRE_TEST_POSTGRES is not set");
            return false;
        }
        backend->database = std::make_unique<BenchDatabase>(server);
        storage = services::OpenPostgresStorage(backend->database->Url());
    } else {
        backend->folder = std::make_unique<TempFolder>("quillfire_backend_bench");
        storage = services::OpenSqliteStorage((backend->folder->path() / "backend.db").string());
    }
    backend->host = std::make_unique<services::BackendHost>(std::move(storage), std::make_shared<services::SystemClock>());
    // Port 0 lets the system pick a free port, which Port() gives afterwards.
    if (!backend->host->Start("127.0.0.1", 0)) {
        state.SkipWithError("the backend cannot listen");
        return false;
    }
    httplib::Client client("127.0.0.1", backend->host->Port());
    client.set_tcp_nodelay(true);
    const std::vector<std::string> users{"ann", "bo", "cy", "dee"};
    for (int i = 0; i < clients; ++i) {
        // The names wrap around: client 4 is "ann" again, so eight clients use each name twice,
        // though each client still gets an access token entry of its own.
        auto login = client.Post("/social/v1/login", Json{{"user", users[i % users.size()]}}.dump(), "application/json");
        const std::string token = Json::parse(login->body)["accessToken"];
        backend->accessTokens.push_back(token);
        auto session = client.Post("/v1/login/social", Json{{"accessToken", token}}.dump(), "application/json");
        const std::string ticket = Json::parse(session->body)["sessionTicket"];
        client.Post("/v1/player/data", httplib::Headers{{"X-Session-Ticket", ticket}},
                    Json{{"data", {{"PlayerData", PlayerDataJson()}}}}.dump(), "application/json");
    }
    return true;
}

void LoginAndReadData(benchmark::State& state, bool postgres) {
    if (state.thread_index() == 0 && !Start(postgres, state.threads(), state)) return;
    std::unique_ptr<httplib::Client> client;
    std::string body;
    // Every thread waits at the loop's start for the first one to have made the backend.
    for (auto _ : state) {
        // Made in the first iteration and not before the loop, because the port and the tokens are
        // certain to exist only once the loop has started. From then on the threads only read the
        // shared backend, so they need no lock, and keep-alive lets later iterations reuse the
        // connection.
        if (!client) {
            client = std::make_unique<httplib::Client>("127.0.0.1", backend->host->Port());
            client->set_keep_alive(true);
            client->set_tcp_nodelay(true);
            body = Json{{"accessToken", backend->accessTokens[state.thread_index()]}}.dump();
        }
        auto login = client->Post("/v1/login/social", body, "application/json");
        if (!login || login->status != 200) {
            state.SkipWithError("login failed");
            continue;
        }
        const std::string ticket = Json::parse(login->body)["sessionTicket"];
        auto data = client->Get("/v1/player/data", httplib::Headers{{"X-Session-Ticket", ticket}});
        if (!data || data->status != 200) {
            state.SkipWithError("data read failed");
            continue;
        }
        benchmark::DoNotOptimize(data->body.size());
    }
    // Each iteration makes two requests, so 100 iterations count as 200 items.
    state.SetItemsProcessed(state.iterations() * 2);
}

void BM_LoginAndReadData_Sqlite(benchmark::State& state) { LoginAndReadData(state, false); }
void BM_LoginAndReadData_Postgres(benchmark::State& state) { LoginAndReadData(state, true); }

// Real time is needed because the server works on other threads while the client waits, which the
// client's CPU time would leave out.
BENCHMARK(BM_LoginAndReadData_Sqlite)->Threads(1)->Threads(8)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_LoginAndReadData_Postgres)->Threads(1)->Threads(8)->UseRealTime()->MinTime(2.0);

}  // namespace
