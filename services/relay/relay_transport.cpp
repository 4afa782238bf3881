/*
 * Holds the ENet set-up needed before any host is made, and the timeouts for a peer.
 */
#include "services/relay/relay_transport.h"

#include <enet/enet.h>

#include <cstdlib>
#include <mutex>
#include <stdexcept>

namespace services {

void EnsureEnetStarted() {
    static std::once_flag once;
    std::call_once(once, [] {
        // An exception leaves the once_flag unset, so the next call tries again.
        if (enet_initialize() != 0) throw std::runtime_error("ENet could not be started");
        std::atexit(enet_deinitialize);
    });
}

// Repeated unanswered resends can end a connection after 1000 ms; 2500 ms is the upper limit.
void SetRelayPeerTimeouts(ENetPeer* peer) { enet_peer_timeout(peer, 32, 1000, 2500); }

}  // namespace services
