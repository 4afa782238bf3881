// quillfire-relay-flood: sends malformed datagrams to a relay on this machine, to show that it
// stays up and its rooms go on (scripts/relay-flood.sh). Loopback only, bounded in count and time.
//   quillfire-relay-flood --port 47616 --count 100000 --rate 20000 --seconds 30
// Most datagrams are raw junk from a plain socket; every tenth goes through a real connection as
// a malformed relay message (bad magic, version, kind or length, over the size cap, cut short, a
// relay-to-game kind, a float that is not finite), so the relay also closes that connection and
// the tool connects again. Prints one JSON line of what it sent.
#include <arpa/inet.h>
#include <enet/enet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cmath>
#include <cstring>
#include <iostream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>

#include "services/relay/relay_protocol.h"
#include "services/relay/relay_transport.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string MalformedMessage(std::mt19937& random, int variant) {
    services::RelayMessage state;
    state.kind = services::RelayKind::State;
    state.viewId = 1;
    state.values = {services::RelayVec3{1, 2, 0}};
    std::string good = services::EncodeRelayMessage(state);
    switch (variant % 8) {
        case 0: good[0] = 'X'; break;                                  // magic
        case 1: good[2] = 9; break;                                    // header version
        case 2: good[3] = 77; break;                                   // no such kind
        case 3: good[4] = static_cast<char>(good[4] + 3); break;       // length field off
        case 4: good.resize(good.size() - 3); break;                   // cut short
        case 5: good.assign(services::RelayMaxMessageBytes + 200, 'Q'); break;  // over the cap
        case 6: good[3] = static_cast<char>(services::RelayKind::Welcome); break;  // a relay's kind
        case 7: {                                                      // a NaN float
            const std::size_t at = good.size() - 4;
            good[at] = good[at + 1] = 0;
            good[at + 2] = static_cast<char>(0xc0);
            good[at + 3] = 0x7f;
            break;
        }
    }
    if (variant % 16 == 15) {
        good.resize(random() % 40);
        for (char& c : good) c = static_cast<char>(random());
    }
    return good;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"quillfire-relay-flood: malformed datagrams to a relay on loopback"};
    int port = 0;
    long count = 100000;
    long rate = 20000;
    double seconds = 30.0;
    cli.add_option("--port", port, "The relay's UDP port on 127.0.0.1")->required()->check(CLI::Range(1, 65535));
    cli.add_option("--count", count, "Datagrams to send")->check(CLI::Range(1L, 1000000L));
    cli.add_option("--rate", rate, "Datagrams per second at most")->check(CLI::Range(1L, 200000L));
    cli.add_option("--seconds", seconds, "Stop after this long whatever was sent")->check(CLI::Range(0.1, 120.0));
    CLI11_PARSE(cli, argc, argv);

    services::EnsureEnetStarted();
    const int raw = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (raw < 0) {
        std::cerr << "quillfire-relay-flood: no socket\n";
        return 1;
    }
    sockaddr_in relay{};
    relay.sin_family = AF_INET;
    relay.sin_port = htons(static_cast<std::uint16_t>(port));
    relay.sin_addr.s_addr = htonl(INADDR_LOOPBACK);

    ENetHost* host = enet_host_create(nullptr, 1, services::RelayChannelCount, 0, 0);
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = static_cast<enet_uint16>(port);
    ENetPeer* peer = nullptr;
    bool connected = false;

    std::mt19937 random(19);
    long sentRaw = 0, sentFramed = 0, connects = 0, closedByRelay = 0;
    const auto start = Clock::now();
    const auto deadline = start + std::chrono::duration<double>(seconds);
    char junk[1500];
    for (long i = 0; i < count && Clock::now() < deadline; ++i) {
        // Pace: datagram i goes out no earlier than i / rate seconds after the start.
        const auto due = start + std::chrono::duration<double>(static_cast<double>(i) / static_cast<double>(rate));
        if (due > Clock::now()) std::this_thread::sleep_until(due);

        if (!peer) {
            peer = enet_host_connect(host, &address, services::RelayChannelCount, 0);
            connected = false;
            ++connects;
        }
        ENetEvent event;
        while (enet_host_service(host, &event, 0) > 0) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) connected = true;
            if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
            if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
                if (connected) ++closedByRelay;
                peer = nullptr;
                connected = false;
            }
        }

        if (i % 10 == 9 && connected && peer) {
            const std::string bytes = MalformedMessage(random, static_cast<int>(i / 10));
            ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
            if (enet_peer_send(peer, services::RelayReliableChannel, packet) != 0) enet_packet_destroy(packet);
            enet_host_flush(host);
            ++sentFramed;
            continue;
        }
        const std::size_t size = 1 + random() % 600;
        for (std::size_t b = 0; b < size; ++b) junk[b] = static_cast<char>(random());
        if (i % 3 == 0 && size >= 8) {
            // Looks like an ENet header for a connection that is not there.
            junk[0] = static_cast<char>(random() % 0x10);
            junk[1] = static_cast<char>(random());
        }
        if (::sendto(raw, junk, size, 0, reinterpret_cast<const sockaddr*>(&relay), sizeof relay) >= 0) ++sentRaw;
    }
    if (peer) enet_peer_reset(peer);
    enet_host_destroy(host);
    ::close(raw);
    const double took = std::chrono::duration<double>(Clock::now() - start).count();
    const nlohmann::ordered_json report = {{"sent", sentRaw + sentFramed}, {"raw", sentRaw}, {"framed", sentFramed},
                                           {"connects", connects},        {"closedByRelay", closedByRelay},
                                           {"seconds", std::round(took * 1000.0) / 1000.0}};
    std::cout << report.dump() << std::endl;
    return 0;
}
