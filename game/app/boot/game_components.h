#pragma once

// Makes every game component known to scene and template data by its type name.
// Also registers the game's steps (RegisterGameSteps) and loads the physics layers.
void RegisterGameComponents();

// Every step one subsystem runs for another (arming, revival, unlocking, before-load asks)
// and every stage-scope reset, and the game's start-up services. Safe to call again.
void RegisterGameSteps();
