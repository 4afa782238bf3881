#pragma once
#include <string>

// The game backend served from inside the game's own process, for when nothing answers at the
// default address: on that loopback port, with its SQLite file in the user's data home (the
// same file a standalone quillfire-backend uses by default), so that every game on the machine
// shares one backend. Any thread. True when one of this process listens there now (made by
// this call or an earlier one); false when the port is taken or the database cannot be opened
// (logged).
bool StartEmbeddedBackend(const std::string& host, int port);

// Stops the embedded backend, if any (also at exit).
void StopEmbeddedBackend();
