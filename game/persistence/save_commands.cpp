/*
 * Adds the save commands to a command-line parser and carries them out. During parsing, the chosen
 * command's callback first sets the data directory, then runs the command and stores its exit code
 * in one static slot, which SaveCommandExitCode reads afterwards. Showing and exporting share
 * LoadSaved, which checks the record without changing files, while importing takes the save lock
 * and goes through PlayerDataManager. Failures end as a message on the error stream and exit code
 * 1.
 */
#include "game/persistence/save_commands.h"

#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/platform/atomic_file.h"
#include "engine/platform/bounded_json.h"
#include "engine/platform/paths.h"
#include "game/persistence/json_record.h"
#include "game/persistence/player_data_checks.h"
#include "game/persistence/player_data_manager.h"
#include "game/persistence/save_data_lock.h"
#include "game/persistence/save_load_data_manager.h"

namespace {
using Json = nlohmann::ordered_json;

// A cloud copy is a few kilobytes; anything far larger is not one.
constexpr std::size_t kMaxImportBytes = 4 * 1024 * 1024;

// One slot for the whole process. Empty means that no save command has run, which differs from a
// command that ran and returned 0.
std::optional<int>& ExitCode() {
    static std::optional<int> code;
    return code;
}

// Decides only how show prints a key: one listed here appears as nested JSON, any other as plain
// text.
bool IsJsonValued(EnumPlayerDetails key) {
    switch (key) {
        case EnumPlayerDetails::ArmoryWeapon:
        case EnumPlayerDetails::ArmoryGrenade:
        case EnumPlayerDetails::ArmoryHead:
        case EnumPlayerDetails::ArmoryBody:
        case EnumPlayerDetails::ArmoryArms:
        case EnumPlayerDetails::ArmoryFeet:
        case EnumPlayerDetails::StageStar:
        case EnumPlayerDetails::CreditedPurchaseIds:
            return true;
        default:
            return false;
    }
}

// Key names instead of numbers, and the armory and star lists as nested JSON where they decode.
Json Readable(const PlayerDataModel& record) {
    Json shown = Json::object();
    for (const auto& entry : record.PlayerDataDetails) {
        const auto number = static_cast<int32_t>(entry.EnumPlayerDetails);
        std::string name = EnumPlayerDetailsFromInt(number) ? ToString(entry.EnumPlayerDetails) : std::to_string(number);
        // A repeated key would overwrite the earlier one in the JSON object, so the second is
        // shown with " #2" and the third with " #3". The name is rebuilt from its base each time,
        // so suffixes do not pile up.
        for (int copy = 2; shown.contains(name); ++copy) {
            name = (EnumPlayerDetailsFromInt(number) ? ToString(entry.EnumPlayerDetails) : std::to_string(number)) +
                   " #" + std::to_string(copy);
        }
        Json value = entry.Value;
        if (IsJsonValued(entry.EnumPlayerDetails)) {
            // Text that does not decode within the limits stays as the plain string set above, so
            // show still prints it.
            if (auto nested = engine::parseOrderedJsonBounded(entry.Value, JsonRecord::Limits)) value = std::move(*nested);
        }
        shown[name] = std::move(value);
    }
    return shown;
}

// The saved record, read as the game's start-up would check it but without moving, restoring
// or writing any file: a damaged save is only reported, and the game's next start recovers it.
std::shared_ptr<PlayerDataModel> LoadSaved(std::ostream& err) {
    // A null result means that there is no record, while SaveDamagedError leads on to the look at
    // the backup below. Other exceptions pass through to the calling command, which reports them.
    const std::string path = SaveLoadDataManager::SavePath();
    try {
        auto record = SaveLoadDataManager::ReadObject(EnumSaveLoadData::GameData, CheckPlayerDataRecord, path);
        if (!record) err << "No player data in " << path << "\n";
        return record;
    } catch (const SaveDamagedError& damaged) {
        err << damaged.what() << "\n";
    }
    const std::string backup = SaveLoadDataManager::BackupPath();
    bool goodBackup = false;
    // The backup is read only to choose the message. Any failure here counts as having no good
    // backup, and its record is not returned even when it reads well.
    try {
        goodBackup = SaveLoadDataManager::ReadObject(EnumSaveLoadData::GameData, CheckPlayerDataRecord, backup) != nullptr;
    } catch (const std::exception&) {
    }
    if (goodBackup) {
        err << "The previous save " << backup << " reads; the game sets the damaged file aside and loads it when it next starts.\n";
    } else {
        err << "No readable previous save is kept; the game sets the damaged file aside and starts a new game when it next starts.\n";
    }
    return nullptr;
}

void Register(CLI::App& app, std::ostream& out, std::ostream& err) {
    auto* save = app.add_subcommand("save", "Show, export or import the player data");
    save->require_subcommand(1);

    // The parser writes into these strings after this function has returned, so the callbacks hold
    // shared ownership of them. The three commands can share them because exactly one must be
    // given.
    auto dataDir = std::make_shared<std::string>();
    auto file = std::make_shared<std::string>();
    // The directory may also come before the command, as an option of the game's own.
    CLI::App* root = &app;
    // The command's own --data-dir wins over one given before it, and with neither the current
    // path stays. The lookup gives null when the outer parser has no such option. The parser is
    // held by plain pointer, so it must still exist when parsing runs.
    auto useDataDir = [dataDir, root] {
        std::string directory = *dataDir;
        if (directory.empty()) {
            if (auto* outer = root->get_option_no_throw("--data-dir"); outer && outer->count() > 0) {
                directory = outer->as<std::string>();
            }
        }
        if (!directory.empty()) engine::Paths::setPersistentDataPath(directory);
    };

    auto* show = save->add_subcommand("show", "Print the player data as JSON");
    show->add_option("--data-dir", *dataDir, "Persistent data directory");
    // Both streams are captured by reference and must outlive the parse. The directory has to be
    // set first, because the command works out its paths from it.
    show->callback([&out, &err, useDataDir] {
        useDataDir();
        ExitCode() = RunSaveShow(out, err);
    });

    auto* exportCommand = save->add_subcommand("export", "Write the player data JSON to a file");
    exportCommand->add_option("FILE", *file, "File to write")->required();
    exportCommand->add_option("--data-dir", *dataDir, "Persistent data directory");
    exportCommand->callback([&out, &err, useDataDir, file] {
        useDataDir();
        ExitCode() = RunSaveExport(*file, out, err);
    });

    auto* importCommand = save->add_subcommand("import", "Replace the player data with a JSON file");
    // A missing file already fails the parse, so the callback does not run. Export has no such
    // check because its file may be new.
    importCommand->add_option("FILE", *file, "File to read")->required()->check(CLI::ExistingFile);
    importCommand->add_option("--data-dir", *dataDir, "Persistent data directory");
    importCommand->callback([&out, &err, useDataDir, file] {
        useDataDir();
        ExitCode() = RunSaveImport(*file, out, err);
    });
}
}  // namespace

void AddSaveCommands(CLI::App& app, std::ostream& out, std::ostream& err) {
    // Clears the code of an earlier parse, so that a command line without a save command does not
    // report an old result.
    ExitCode().reset();
    Register(app, out, err);
}

void AddSaveCommands(CLI::App& app) { AddSaveCommands(app, std::cout, std::cerr); }

std::optional<int> SaveCommandExitCode() { return ExitCode(); }

int RunSaveShow(std::ostream& out, std::ostream& err) {
    try {
        auto record = LoadSaved(err);
        if (!record) return 1;
        // Indents by two and leaves non-ASCII text unescaped. The replace handler puts a
        // substitute character in place of invalid UTF-8, where the default handler would throw
        // and nothing would be shown.
        out << Readable(*record).dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
        return 0;
    } catch (const std::exception& error) {
        err << "Cannot read the player data: " << error.what() << "\n";
        return 1;
    }
}

int RunSaveExport(const std::string& file, std::ostream& out, std::ostream& err) {
    try {
        auto record = LoadSaved(err);
        if (!record) return 1;
        std::string error;
        // Unlike show, this keeps the list values as escaped texts and the keys as numbers, the
        // form that import accepts.
        if (!engine::writeRegularFileAtomically(file, PlayerDataManager::EncodePlayerDataJson(*record), &error)) {
            err << "Cannot write " << file << ": " << error << "\n";
            return 1;
        }
        out << "Player data written to " << file << "\n";
        return 0;
    } catch (const std::exception& error) {
        err << "Cannot read the player data: " << error.what() << "\n";
        return 1;
    }
}

int RunSaveImport(const std::string& file, std::ostream& out, std::ostream& err) {
    // A game running on this directory would write its own record over the import.
    const auto lock = SaveDataLock::Take("", err);
    // The lock stays in a local until the function returns, so it spans reading the file, adopting
    // the record and saving it.
    if (!lock) {
        err << "Not imported, the player data is unchanged\n";
        return 1;
    }
    std::string text;
    std::string error;
    // The size limit applies before any decoding: 4 * 1024 * 1024 is 4194304 bytes.
    if (!engine::readWholeFile(file, text, kMaxImportBytes, &error)) {
        err << "Cannot read " << file << ": " << error << "\n";
        return 1;
    }
    try {
        // Two kinds of failure arrive here. False means that the record was accepted but the save
        // could not be written, and LastWriteError has the reason; an exception means that the
        // text was refused, and carries its own reason.
        if (!PlayerDataManager::SetPlayerDataJson(text)) {
            err << "Not imported, the player data is unchanged: " << SaveLoadDataManager::LastWriteError().value_or("")
                << "\n";
            return 1;
        }
    } catch (const std::exception& failed) {
        err << "Not imported, the player data is unchanged: " << failed.what() << "\n";
        return 1;
    }
    out << "Player data imported from " << file << " into " << SaveLoadDataManager::SavePath() << "\n";
    return 0;
}
