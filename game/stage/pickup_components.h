#pragma once

// Makes the prisoner, coin and mystery-box components known to scene data: PrisonerComponent
// and CoinComponent (the HUD counters), PrisonerPickComponent and CoinPickComponent (the
// pick-ups), MysteryBoxComponent (the panel), MysteryBoxCollectComponent (the reveal) and
// AnimatedImageComponent (animated UI images).
void RegisterPickupComponents();
