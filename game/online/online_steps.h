#pragma once

// Registers what the online services do around the game's own flow: before every scene
// change the advertising service is asked for its adverts, so it loads those it lacks.
void RegisterOnlineSteps();
