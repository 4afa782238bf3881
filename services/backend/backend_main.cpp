/*
 * Runs the backend as a program: it reads the options, opens the storage, stores the title data,
 * then serves until SIGINT or SIGTERM arrives. The title data is stored before the server starts,
 * so the first request already sees it. The exit code is 1 when the storage cannot be opened or
 * the address cannot be bound, and 2 for title data that is malformed or refused.
 */
#include <CLI/CLI.hpp>
#include <csignal>
#include <iostream>
#include <memory>
#include <mutex>
#include <condition_variable>

#include "services/backend/backend_host.h"
#include "services/backend/backend_service.h"

namespace {
std::mutex stopMutex;
std::condition_variable stopSignal;
volatile std::sig_atomic_t stopRequested = 0;

// A signal handler may do very little, so it sets a flag and does not notify stopSignal. The wait
// in main therefore times out every 200 ms to look at the flag.
void RequestStop(int) { stopRequested = 1; }
}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"quillfire-backend: the game backend and the local social network"};
    int port = QUILLFIRE_BACKEND_PORT;
    std::string host = "127.0.0.1";
    std::string database;
    std::string postgres;
    std::vector<std::string> titleData;
    long long clockOffsetSeconds = 0;
    cli.add_option("--port", port, "Port to listen on (0: any free port)")->check(CLI::Range(0, 65535));
    cli.add_option("--host", host, "Address to listen on (loopback unless told otherwise)");
    auto* db = cli.add_option("--db", database, "SQLite file (default: the user's data home)");
    cli.add_option("--postgres", postgres, "PostgreSQL connection address instead of SQLite")->excludes(db);
    cli.add_option("--title", titleData, "Title data to store at start, KEY=VALUE (for example Version=1.2.0)");
    // The range is 100 years of 365 days, 3,153,600,000 seconds either way, which does not fit a
    // 32-bit integer.
    cli.add_option("--clock-offset", clockOffsetSeconds,
                   "Seconds added to the system clock (tests cross day boundaries with it; may be negative)")
        ->check(CLI::Range(-100LL * 365 * 86400, 100LL * 365 * 86400));
    CLI11_PARSE(cli, argc, argv);

    std::unique_ptr<services::IBackendStorage> storage;
    try {
        storage = postgres.empty() ? services::OpenSqliteStorage(database.empty() ? services::DefaultBackendDatabaseFile() : database)
                                   : services::OpenPostgresStorage(postgres);
    } catch (const std::exception& error) {
        std::cerr << "quillfire-backend: " << error.what() << "\n";
        return 1;
    }
    // The description is taken now because the next line moves the storage into the host.
    const std::string storageName = storage->Describe();
    services::BackendHost backend(std::move(storage), std::make_shared<services::SystemClock>(std::chrono::seconds(clockOffsetSeconds)));
    for (const std::string& entry : titleData) {
        // The first equals sign splits the entry, so a value may contain more of them: A=b=c
        // stores b=c under A. An entry without a key, such as =b, is refused, while A= passes an
        // empty value on.
        const auto equals = entry.find('=');
        if (equals == std::string::npos || equals == 0) {
            std::cerr << "quillfire-backend: --title takes KEY=VALUE\n";
            return 2;
        }
        try {
            backend.Backend().SetTitleData(entry.substr(0, equals), entry.substr(equals + 1));
        } catch (const std::exception& error) {
            std::cerr << "quillfire-backend: " << error.what() << "\n";
            return 2;
        }
    }

    // The handlers are installed before the start, so a signal that arrives while the server is
    // starting still leads to the orderly stop below.
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    if (!backend.Start(host, port)) return 1;
    // The port is asked of the host because option 0 lets the system choose one. The flush makes
    // the line visible at once to a process reading this output.
    std::cout << "quillfire-backend listening on " << host << ":" << backend.Port() << " (" << storageName << ")"
              << std::endl;
    // Signals only set the flag; this thread looks at it a few times a second.
    std::unique_lock lock(stopMutex);
    while (!stopRequested) stopSignal.wait_for(lock, std::chrono::milliseconds(200));
    backend.Stop();
    std::cout << "quillfire-backend stopped" << std::endl;
    return 0;
}
