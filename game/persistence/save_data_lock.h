#pragma once
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/file_lock.h"

// While the game runs its data directory is its own: a second game on the same directory would
// write the same save and replace the first one's progress. The game and save import take this
// lock for as long as they run; save show and save export only read and do not.
class SaveDataLock {
public:
    // The lock file's name inside the data directory.
    static constexpr const char* FileName = "Quillfire.lock";

    // `dataDir` is the --data-dir option (empty: the default directory); it becomes the
    // persistent data path. Nothing when another game holds the directory, after telling `err`.
    // A directory that cannot hold the lock file (a read-only disk) is only warned about in the
    // log: the game goes on, as it does with a save it cannot write.
    static std::optional<SaveDataLock> Take(const std::string& dataDir, std::ostream& err);

    bool IsHeld() const { return _lock != nullptr; }

private:
    explicit SaveDataLock(std::unique_ptr<engine::FileLock> lock) : _lock(std::move(lock)) {}

    std::unique_ptr<engine::FileLock> _lock;
};
