#pragma once

// Makes the prisoner and coin components known to scene data: PrisonerComponent and
// CoinComponent (the HUD counters), PrisonerPickComponent and CoinPickComponent (the pick-ups).
void RegisterPickupComponents();
