#include "game/persistence/save_load_data_manager.h"

#include <cerrno>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <unistd.h>

#include "engine/platform/atomic_file.h"
#include "engine/platform/log.h"
#include "engine/platform/paths.h"
#include "game/persistence/nrbf/limits.h"
#include "game/persistence/nrbf/save_file_codec.h"

namespace {

struct StoreState {
    nrbf::SaveFileData playerData;
    // The save file's bytes as the latest load read and decoded them into playerData; none when
    // there was no file or it could not be used.
    std::optional<std::string> fileBytes;
    std::optional<std::string> recoveryNotice;
    // The file on disk is a damaged save that could not be moved aside: the next write must not
    // turn it into the backup.
    bool keepBackupOnNextWrite = false;
    std::optional<std::string> writeError;
};

StoreState& State() {
    static StoreState state;
    return state;
}

std::string UtcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%SZ", &parts);
    return text;
}

// Reads a whole save file. False when there is none. DecodeError when it cannot be a save;
// std::runtime_error when it exists but cannot be read.
bool ReadSave(const std::string& path, std::string& bytes) {
    std::error_code ec;
    auto status = std::filesystem::symlink_status(path, ec);
    if (ec || !std::filesystem::exists(status)) return false;
    if (!std::filesystem::is_regular_file(std::filesystem::status(path, ec))) {
        throw nrbf::DecodeError("it is not a regular file");
    }
    auto size = std::filesystem::file_size(path, ec);
    if (!ec && size > nrbf::MaxDocumentBytes) {
        throw nrbf::DecodeError("it is larger than " + std::to_string(nrbf::MaxDocumentBytes) + " bytes");
    }
    std::string error;
    if (!engine::readWholeFile(path, bytes, nrbf::MaxDocumentBytes, &error)) {
        throw std::runtime_error("Could not read the save file: " + error);
    }
    return true;
}

// Moves a damaged file to a new name with the time in it. An existing file is never replaced:
// the name gets a counter until it is free.
std::optional<std::string> SetAside(const std::string& path) {
    const std::string base = path + ".damaged-" + UtcStamp();
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        std::string candidate = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        if (::link(path.c_str(), candidate.c_str()) == 0) {
            if (::unlink(path.c_str()) == 0) return candidate;
            ::unlink(candidate.c_str());
            return std::nullopt;
        }
        if (errno == EEXIST) continue;
        // Without hard links (or for a directory) fall back to a rename onto a name that is free.
        std::error_code ec;
        if (std::filesystem::exists(std::filesystem::symlink_status(candidate, ec))) continue;
        if (::rename(path.c_str(), candidate.c_str()) == 0) return candidate;
        return std::nullopt;
    }
    return std::nullopt;
}

std::string FileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

using RecordCheck = SaveLoadDataManager::RecordCheck;

// Decodes a save and runs `check` on the player's record in it: a record the game cannot use
// makes the file as damaged as bytes that do not decode.
nrbf::SaveFileData DecodeChecked(std::string_view bytes, const RecordCheck& check) {
    nrbf::SaveFileData data = nrbf::DecodeSaveFile(bytes);
    if (!check) return data;
    for (const auto& pair : data.pairs) {
        if (!pair.holdsModel || !pair.model) continue;
        try {
            check(*pair.model);
        } catch (const std::invalid_argument& error) {
            throw nrbf::DecodeError(std::string("the player's record holds what the game cannot use: ") + error.what());
        }
    }
    return data;
}

std::shared_ptr<PlayerDataModel> ModelUnder(nrbf::SaveFileData& data, EnumSaveLoadData key) {
    nrbf::SaveFilePair* pair = data.Find(static_cast<int32_t>(key));
    if (!pair) return nullptr;
    if (pair->holdsModel) return pair->model;
    const nrbf::ClassObject* stored = pair->storedPair.object();
    const nrbf::Value* value = stored ? stored->Find("value") : nullptr;
    if (!value || value->IsNull()) return nullptr;
    try {
        return nrbf::DecodePlayerDataModel(*value);
    } catch (const nrbf::DecodeError& error) {
        throw SaveDataTypeError("The save data under key " + std::to_string(static_cast<int32_t>(key)) +
                                " is not a player record: " + error.what());
    }
}

// Loads the backup into the store; false when there is none or it is damaged too.
bool RestoreBackup(const RecordCheck& check) {
    const std::string backup = SaveLoadDataManager::BackupPath();
    try {
        std::string bytes;
        if (!ReadSave(backup, bytes)) return false;
        State().playerData = DecodeChecked(bytes, check);
        engine::Log::warning("Loaded the previous save " + backup + " instead");
        return true;
    } catch (const std::exception& error) {
        engine::Log::error("The previous save " + backup + " cannot be used either (" + error.what() + ")");
        return false;
    }
}

void Recover(const std::string& path, const std::string& reason, const RecordCheck& check) {
    StoreState& state = State();
    std::optional<std::string> aside = SetAside(path);
    if (aside) {
        engine::Log::error("The save file " + path + " is damaged (" + reason + "); it was moved to " + *aside);
    } else {
        engine::Log::error("The save file " + path + " is damaged (" + reason + ") and could not be moved aside");
        state.keepBackupOnNextWrite = true;
    }
    const bool restored = RestoreBackup(check);
    if (!restored) {
        state.playerData = nrbf::SaveFileData{};
        engine::Log::warning("Starting with empty save data");
    }
    std::string notice = restored ? "Your saved progress could not be read, so your last good save was loaded."
                                  : "Your saved progress could not be read, so a new game was started.";
    notice += aside ? " The damaged file was kept as " + FileName(*aside) + "." : " The damaged file could not be kept.";
    state.recoveryNotice = notice;
}

// Storing the value would give the file's own bytes but for the dictionary's change count, which
// every store bumps: then there is nothing to write.
bool FileAlreadyHolds(const nrbf::SaveFileData& data, const std::string& fileBytes, EnumSaveLoadData key,
                      const std::shared_ptr<PlayerDataModel>& value) {
    nrbf::SaveFileData stored = data;
    stored.Set(static_cast<int32_t>(key), value);
    stored.version = data.version;
    try {
        return nrbf::EncodeSaveFile(stored) == fileBytes;
    } catch (const nrbf::EncodeError&) {
        return false;  // the write reports it
    }
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

}  // namespace

bool SaveLoadDataManager::SaveObject(EnumSaveLoadData key, const std::shared_ptr<PlayerDataModel>& value) {
    return SetData(key, value);
}

std::shared_ptr<PlayerDataModel> SaveLoadDataManager::LoadObject(EnumSaveLoadData key) { return GetData(key); }

std::shared_ptr<PlayerDataModel> SaveLoadDataManager::LoadCheckedObject(EnumSaveLoadData key, const RecordCheck& check) {
    const std::string path = SavePath();
    if (!Exists(path) && Exists(BackupPath())) {
        // A save that is gone while its backup is kept: the progress is in the backup, which the
        // second write of a new game would otherwise replace.
        engine::Log::warning("The save file " + path + " is missing");
        if (RestoreBackup(check)) {
            State().recoveryNotice = "Your saved progress was missing, so your last good save was loaded.";
            return ModelUnder(State().playerData, key);
        }
    }
    return ModelUnder(LoadDataBinary(check), key);
}

std::shared_ptr<PlayerDataModel> SaveLoadDataManager::ReadObject(EnumSaveLoadData key, const RecordCheck& check,
                                                                 const std::string& path) {
    nrbf::SaveFileData data;
    try {
        std::string bytes;
        if (!ReadSave(path, bytes)) return nullptr;
        data = DecodeChecked(bytes, check);
    } catch (const nrbf::DecodeError& error) {
        throw SaveDamagedError("The save file " + path + " is damaged: " + error.what());
    }
    return ModelUnder(data, key);
}

bool SaveLoadDataManager::SetData(EnumSaveLoadData prefName, const std::shared_ptr<PlayerDataModel>& prefObject) {
    nrbf::SaveFileData& data = LoadDataBinary();
    if (State().fileBytes && FileAlreadyHolds(data, *State().fileBytes, prefName, prefObject)) {
        State().writeError.reset();
        return true;
    }
    data.Set(static_cast<int32_t>(prefName), prefObject);
    return SaveDataBinary(data);
}

std::shared_ptr<PlayerDataModel> SaveLoadDataManager::GetData(EnumSaveLoadData prefName) {
    return ModelUnder(LoadDataBinary(), prefName);
}

std::string SaveLoadDataManager::SavePath() { return engine::Paths::persistentDataPath() + PlayerDataName; }

std::string SaveLoadDataManager::BackupPath() { return SavePath() + ".bak"; }

std::optional<std::string> SaveLoadDataManager::TakeRecoveryNotice() {
    std::optional<std::string> notice;
    notice.swap(State().recoveryNotice);
    return notice;
}

std::optional<std::string> SaveLoadDataManager::LastWriteError() { return State().writeError; }

void SaveLoadDataManager::ResetForTests() { State() = StoreState{}; }

nrbf::SaveFileData& SaveLoadDataManager::LoadDataBinary(const RecordCheck& check) {
    const std::string path = SavePath();
    State().fileBytes.reset();
    try {
        std::string bytes;
        if (ReadSave(path, bytes)) {
            State().playerData = DecodeChecked(bytes, check);
            State().fileBytes = std::move(bytes);
        }
    } catch (const nrbf::DecodeError& error) {
        Recover(path, error.what(), check);
    }
    return State().playerData;  // without a file: the store as it was
}

bool SaveLoadDataManager::SaveDataBinary(const nrbf::SaveFileData& data) {
    StoreState& state = State();
    std::string error;
    try {
        const std::string bytes = nrbf::EncodeSaveFile(data);
        const std::string backup = state.keepBackupOnNextWrite ? std::string() : BackupPath();
        if (bytes.size() > nrbf::MaxDocumentBytes) {
            error = "The save data is too large to store (" + std::to_string(bytes.size()) + " bytes)";
        } else if (!engine::writeFileAtomically(SavePath(), bytes, &error, backup)) {
            error = "Could not write the save file: " + error;
        }
    } catch (const nrbf::EncodeError& failed) {
        error = std::string("The save data cannot be stored: ") + failed.what();
    }
    if (!error.empty()) {
        // Told once per run of failures: a stage writes the save many times.
        if (state.writeError != error) {
            engine::Log::error(error + "; the previous save was kept, play goes on and the next change tries again");
        }
        state.writeError = error;
        return false;
    }
    if (state.writeError) engine::Log::info("The save file is written again");
    state.writeError.reset();
    state.keepBackupOnNextWrite = false;
    return true;
}
