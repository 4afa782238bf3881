/*
 * Runs the store as a process of its own: it parses the options, opens the ledger, starts the HTTP
 * host and then waits until SIGINT or SIGTERM asks it to end. A ledger that cannot be opened or an
 * address that cannot be listened on is reported on stderr with exit status 1.
 */
#include <CLI/CLI.hpp>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <iostream>
#include <memory>
#include <mutex>

#include "services/store/store_host.h"

namespace {
// A signal handler may write this type portably; locking a mutex or notifying a condition variable
// from there is not allowed.
volatile std::sig_atomic_t stopRequested = 0;
void RequestStop(int) { stopRequested = 1; }
}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"quillfire-store: the local store of the game's gold packs"};
    int port = QUILLFIRE_STORE_PORT;
    std::string host = "127.0.0.1";
    std::string ledger;
    cli.add_option("--port", port, "Port to listen on (0: any free port)")->check(CLI::Range(0, 65535));
    cli.add_option("--host", host, "Address to listen on (loopback unless told otherwise)");
    cli.add_option("--db", ledger, "SQLite file of the purchases (default: the user's data home)");
    CLI11_PARSE(cli, argc, argv);

    std::unique_ptr<services::StoreHost> store;
    try {
        const std::string file = ledger.empty() ? services::DefaultStoreLedgerFile() : ledger;
        store = std::make_unique<services::StoreHost>(std::make_unique<services::StoreLedger>(file));
    } catch (const std::exception& error) {
        std::cerr << "quillfire-store: " << error.what() << "\n";
        return 1;
    }
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    if (!store->Start(host, port)) {
        std::cerr << "quillfire-store: cannot listen on " << host << ":" << port << "\n";
        return 1;
    }
    // With --port 0 the real number is known only after Start, so the host is asked for it.
    std::cout << "quillfire-store listening on " << host << ":" << store->Port() << std::endl;
    // Signals only set the flag; this thread looks at it a few times a second.
    std::mutex mutex;
    // Nothing notifies this, so a signal is noticed when the wait times out, within about 200 ms.
    std::condition_variable wake;
    std::unique_lock lock(mutex);
    while (!stopRequested) wake.wait_for(lock, std::chrono::milliseconds(200));
    store->Stop();
    std::cout << "quillfire-store stopped" << std::endl;
    return 0;
}
