// quillfire-relay: the arena relay as a program of its own, for games given --relay HOST:PORT.
//   quillfire-relay --port 47616 [--host 127.0.0.1]
// It serves until SIGINT or SIGTERM, then prints what it has seen as one JSON line.
#include <CLI/CLI.hpp>
#include <atomic>
#include <chrono>
#include <csignal>
#include <iostream>
#include <nlohmann/json.hpp>
#include <thread>

#include "services/relay/relay_server.h"

namespace {
std::atomic<bool> gQuit{false};
void OnSignal(int) { gQuit = true; }
}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"quillfire-relay: the arena relay"};
    std::string host = "127.0.0.1";
    int port = QUILLFIRE_RELAY_PORT;
    cli.add_option("--host", host, "Address to serve on (0.0.0.0 for every interface)");
    cli.add_option("--port", port, "UDP port (0: any free port)")->check(CLI::Range(0, 65535));
    CLI11_PARSE(cli, argc, argv);

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    services::RelayServer relay;
    std::string error;
    if (!relay.Start(host, port, &error)) {
        std::cerr << "quillfire-relay: " << error << "\n";
        return 1;
    }
    std::cerr << "quillfire-relay: serving on " << host << ":" << relay.Port() << std::endl;
    while (!gQuit.load()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const services::RelayStats stats = relay.Stats();
    relay.Stop();
    const nlohmann::ordered_json report = {
        {"port", relay.Port()},
        {"connections", stats.connections},
        {"messages", stats.messages},
        {"sent", stats.sent},
        {"refused", stats.refused},
        {"malformedMessages", stats.malformedMessages},
        {"malformedDatagrams", stats.malformedDatagrams},
        {"closedForMalformed", stats.closedForMalformed},
        {"statesForwarded", stats.statesForwarded},
    };
    std::cout << report.dump() << std::endl;
    return 0;
}
