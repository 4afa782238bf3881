/*
 * Keeps the preferences as one JSON object in memory, loaded on first access and shared by the
 * getters and setters. A getter answers its fallback when the key is missing or holds another
 * type. A setter or deletion changes the object and then rewrites the whole file, so memory and
 * file agree unless a write fails, which is logged.
 */
#include "engine/platform/prefs.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/platform/atomic_file.h"
#include "engine/platform/log.h"
#include "engine/platform/paths.h"

namespace engine {
namespace {
using Json = nlohmann::ordered_json;

std::optional<Json>& cache() {
    static std::optional<Json> c;
    return c;
}

Json& values() {
    if (!cache()) {
        Json loaded = Json::object();
        std::ifstream in(Prefs::filePath());
        if (in) {
            try {
                in >> loaded;
                // Valid JSON of another kind, such as an array, is replaced as well, because the
                // setters index by key and that would throw on it.
                if (!loaded.is_object()) loaded = Json::object();
            } catch (const std::exception& e) {
                Log::warning("Preferences unreadable, starting empty: " + std::string(e.what()));
                loaded = Json::object();
            }
        }
        cache() = std::move(loaded);
    }
    return *cache();
}

void save() {
    std::string error;
    if (!writeFileAtomically(Prefs::filePath(), values().dump(2), &error)) {
        Log::error("Preferences not written: " + error);
    }
}
}  // namespace

std::string Prefs::filePath() { return Paths::configPath() + "/prefs.json"; }

int Prefs::getInt(const std::string& key, int fallback) {
    auto& v = values();
    auto it = v.find(key);
    // A value stored by setFloat, even 2.0, is not an integer here and gives the fallback, while
    // getFloat accepts both kinds of number.
    return it != v.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

float Prefs::getFloat(const std::string& key, float fallback) {
    auto& v = values();
    auto it = v.find(key);
    return it != v.end() && it->is_number() ? it->get<float>() : fallback;
}

std::string Prefs::getString(const std::string& key, const std::string& fallback) {
    auto& v = values();
    auto it = v.find(key);
    return it != v.end() && it->is_string() ? it->get<std::string>() : fallback;
}

bool Prefs::hasKey(const std::string& key) { return values().contains(key); }

void Prefs::setInt(const std::string& key, int value) {
    values()[key] = value;
    save();
}

void Prefs::setFloat(const std::string& key, float value) {
    values()[key] = value;
    save();
}

void Prefs::setString(const std::string& key, const std::string& value) {
    values()[key] = value;
    save();
}

void Prefs::deleteKey(const std::string& key) {
    values().erase(key);
    save();
}

void Prefs::deleteAll() {
    values() = Json::object();
    save();
}

void Prefs::reload() { cache().reset(); }

}  // namespace engine
