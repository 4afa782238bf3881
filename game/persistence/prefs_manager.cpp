/*
 * Passes each call straight to the engine's preference store and holds no state of its own.
 */
#include "game/persistence/prefs_manager.h"

#include "engine/platform/prefs.h"

void PrefsManager::SaveInt(const std::string& key, int value) { engine::Prefs::setInt(key, value); }
int PrefsManager::LoadInt(const std::string& key, int defaultValue) { return engine::Prefs::getInt(key, defaultValue); }

void PrefsManager::SaveFloat(const std::string& key, float value) { engine::Prefs::setFloat(key, value); }
float PrefsManager::LoadFloat(const std::string& key, float defaultValue) {
    return engine::Prefs::getFloat(key, defaultValue);
}

void PrefsManager::SaveString(const std::string& key, const std::string& value) {
    engine::Prefs::setString(key, value);
}
std::string PrefsManager::LoadString(const std::string& key, const std::string& defaultValue) {
    return engine::Prefs::getString(key, defaultValue);
}

// Booleans share the integer entries, so LoadInt on the same key sees 1 or 0.
void PrefsManager::SaveBool(const std::string& key, bool value) { engine::Prefs::setInt(key, value ? 1 : 0); }
// The default takes the same 1 or 0 form on its way through getInt, so an absent key gives back
// exactly the default passed in.
bool PrefsManager::LoadBool(const std::string& key, bool defaultValue) {
    return engine::Prefs::getInt(key, defaultValue ? 1 : 0) != 0;
}

void PrefsManager::ClearPrefsData() { engine::Prefs::deleteAll(); }
