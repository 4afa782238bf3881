#pragma once

// Registers the health, lives, respawn, checkpoint and killer components with the scene data.
void RegisterHealthComponents();
