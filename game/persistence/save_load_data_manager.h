#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "game/persistence/nrbf/save_file_codec.h"
#include "game/persistence/player_data_model.h"

// The keys of the save file's store.
enum class EnumSaveLoadData : int32_t { GameData = 0 };

// A stored value is not the kind of object asked for.
class SaveDataTypeError : public std::runtime_error {
public:
    explicit SaveDataTypeError(const std::string& what) : std::runtime_error(what) {}
};

// A save file that does not decode, or whose record the game cannot use, seen by a reader that
// only looks and so leaves it where it is.
class SaveDamagedError : public std::runtime_error {
public:
    explicit SaveDamagedError(const std::string& what) : std::runtime_error(what) {}
};

// A small key-to-object store backed by the save file. Nothing is cached between calls: every
// keyed read and every write first reads the whole file back, and every write rewrites it whole,
// unless the file already holds the record being stored: then nothing is written.
//
// Writes go to a temporary file that replaces the save only once it is complete on disk; the
// previous save is kept beside it as a backup. A save that cannot be read is moved aside under
// a dated name (never overwritten), the backup is used instead when it reads, and otherwise the
// store starts empty; the player is told through TakeRecoveryNotice(). Only the game's own
// reads do this: ReadObject, for tools, never moves, restores or writes a file.
class SaveLoadDataManager {
public:
    static constexpr const char* PlayerDataName = "Quillfire.dat";

    // Throws std::invalid_argument, saying why, when the game cannot use a stored record.
    using RecordCheck = std::function<void(const PlayerDataModel&)>;

    // The same as SetData.
    static bool SaveObject(EnumSaveLoadData key, const std::shared_ptr<PlayerDataModel>& value);
    // The record under the key, or null when the key is absent. Throws SaveDataTypeError when
    // the key holds another kind of object.
    static std::shared_ptr<PlayerDataModel> LoadObject(EnumSaveLoadData key);
    // The game's load at start-up: LoadObject, where a record under the key that fails `check`
    // makes the save damaged just as bytes that do not decode do, and the backup must pass it
    // too. A save that is missing while a good backup is kept loads the backup.
    static std::shared_ptr<PlayerDataModel> LoadCheckedObject(EnumSaveLoadData key, const RecordCheck& check);
    // For tools that only look: the record under the key in the file at `path` (the save or its
    // backup), or null when there is no file or no such key. Nothing is moved, restored or
    // written. Throws SaveDamagedError when the file is damaged or its record fails `check`.
    static std::shared_ptr<PlayerDataModel> ReadObject(EnumSaveLoadData key, const RecordCheck& check,
                                                       const std::string& path);

    // Stores the value under the key and rewrites the file. False when the file could not be
    // written (a full or read-only disk, a record too large to store): the previous file is then
    // left as it was, LastWriteError() says why, and the next write tries again.
    static bool SetData(EnumSaveLoadData prefName, const std::shared_ptr<PlayerDataModel>& prefObject);
    static std::shared_ptr<PlayerDataModel> GetData(EnumSaveLoadData prefName);

    // The persistent data path with the file name appended directly, with no separator: the
    // place where saves already on devices are.
    static std::string SavePath();
    // The previous good save, beside it.
    static std::string BackupPath();

    // The message for the player after a damaged save was set aside; given once.
    static std::optional<std::string> TakeRecoveryNotice();
    // Why the latest write failed; none while writes succeed.
    static std::optional<std::string> LastWriteError();

    // Forgets the in-memory store and any pending notice.
    static void ResetForTests();

private:
    // Replaces the in-memory dictionary with the file's, when there is a file, and returns it.
    static nrbf::SaveFileData& LoadDataBinary(const RecordCheck& check = {});
    static bool SaveDataBinary(const nrbf::SaveFileData& data);
};
