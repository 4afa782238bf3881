#pragma once

// Hands the player data store the armory catalogue's complete weapon and grenade lists, so
// that unlocking an item by world finds every kind the database knows.
void RegisterArmoryCatalogue();
