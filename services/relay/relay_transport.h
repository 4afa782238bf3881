#pragma once
#include <cstdint>

typedef struct _ENetPeer ENetPeer;

namespace services {

/// ENet is started once per process, by the first relay or client made.
void EnsureEnetStarted();

/// How long a silent connection lives: after 2.5 seconds without an acknowledgement the other
/// side counts as gone (a relay that died, a game that froze).
void SetRelayPeerTimeouts(ENetPeer* peer);

}  // namespace services
