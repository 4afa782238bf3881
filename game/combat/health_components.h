#pragma once

// Registers the health, lives, respawn, checkpoint and killer components with the scene data.
void RegisterHealthComponents();

// Registers the revival a stage's end screen asks for and the stage-scope resets of health,
// lives and respawn.
void RegisterHealthSteps();
