#pragma once
#include <string>

// This install's name at the store, so that the store hands it only its own purchases: 32
// hexadecimal digits made at random the first time and kept in the data directory beside the
// save (StoreInstallFileName). Main thread.
std::string StoreInstallId();

inline constexpr const char* StoreInstallFileName = "StoreInstall";
