/*
 * Points the game at its data directory and tries to lock it, giving a held lock, an empty lock
 * object or no object.
 */
#include "game/persistence/save_data_lock.h"

#include <ostream>

#include "engine/platform/log.h"
#include "engine/platform/paths.h"

std::optional<SaveDataLock> SaveDataLock::Take(const std::string& dataDir, std::ostream& err) {
    // Must precede the read below, or the lock would be sought in the previously set directory.
    if (!dataDir.empty()) engine::Paths::setPersistentDataPath(dataDir);
    const std::string directory = engine::Paths::persistentDataPath();
    std::string error;
    bool heldElsewhere = false;
    auto lock = engine::FileLock::tryAcquire(directory + "/" + FileName, &error, &heldElsewhere);
    if (lock) return SaveDataLock(std::move(lock));
    if (!heldElsewhere) {
        engine::Log::warning("The data directory cannot be locked (" + error + "); going on without the lock");
        // Engaged but null: callers test the optional to go on, IsHeld() only for real ownership.
        return SaveDataLock(nullptr);
    }
    err << "Quillfire is already running with the data directory " << directory
        << "; close it first (save show and save export work while it runs)\n";
    return std::nullopt;
}
