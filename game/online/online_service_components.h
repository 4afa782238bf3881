#pragma once

// Registers the components the advertising service and the store draw in the game: the
// advert overlay and the store's confirmation window.
void RegisterOnlineServiceComponents();
