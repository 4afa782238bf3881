/*
 * Tries out the packaged content by loading it and lists what fails. CheckContent registers the
 * component types first, then builds the scene entities and templates and installs the database,
 * with each check appending to one shared list. A failure usually arrives as an exception, which
 * is caught per file, so the remaining files are still checked. RunCheckContent prints the list
 * and returns 0 when it is empty, 1 otherwise.
 */
#include "game/app/content_check.h"

#include <filesystem>
#include <fstream>
#include <ostream>

#include "engine/platform/atomic_file.h"
#include "engine/platform/paths.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_builder.h"
#include "engine/scene/template_library.h"
#include "game/app/game_components.h"
#include "game/armory/database_content_check.h"
#include "game/armory/database_query_manager.h"

namespace fs = std::filesystem;

namespace {

// 32u << 20 is 33,554,432 bytes (32 MiB), the size limit for reading one scene file.
constexpr std::size_t kMaxContentFile = 32u << 20;

// Gives an empty list when dir is not a directory. Directory iteration has no defined order, so
// the sort keeps the report in the same order from run to run.
std::vector<fs::path> jsonFilesUnder(const fs::path& dir) {
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(dir, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

void checkScenes(std::vector<ContentProblem>& problems) {
    const fs::path dir = engine::Paths::asset("scenes");
    for (const auto& file : jsonFilesUnder(dir)) {
        const std::string name = "scenes/" + fs::relative(file, dir).replace_extension().string() + ".json";
        try {
            std::string text;
            std::string error;
            if (!engine::readWholeFile(file.string(), text, kMaxContentFile, &error)) throw std::runtime_error(error);
            const auto scene = nlohmann::json::parse(text);
            // Building is itself the check, and the result is dropped. The first entity that
            // throws ends this file, so a scene adds at most one problem.
            for (const auto& def : scene.at("entities")) engine::SceneBuilder::build(def, name);
        } catch (const std::exception& e) {
            problems.push_back({name, e.what()});
        }
    }
}

void checkTemplates(std::vector<ContentProblem>& problems) {
    const fs::path dir = engine::Paths::asset("templates");
    for (const auto& file : jsonFilesUnder(dir)) {
        const std::string name = fs::relative(file, dir).replace_extension().string();
        try {
            engine::TemplateLibrary::build(name);
        } catch (const std::exception& e) {
            problems.push_back({"templates/" + name + ".json", e.what()});
        }
    }
}

void checkDatabase(std::vector<ContentProblem>& problems) {
    // The database is installed into a scratch data directory so the player's is untouched.
    const std::string previous = engine::Paths::persistentDataPath();
    // The process id keeps two checks running at once from sharing a scratch directory.
    const fs::path scratch = fs::temp_directory_path() / ("quillfire-check-" + std::to_string(::getpid()));
    engine::Paths::setPersistentDataPath(scratch.string());
    try {
        DatabaseQueryManager::Init();
        for (const auto& problem : CheckDatabaseContent()) {
            problems.push_back({"QuillfireDB.db", DescribeDatabaseProblem(problem)});
        }
    } catch (const std::exception& e) {
        problems.push_back({"QuillfireDB.db", e.what()});
    }
    // Placed after the catch so that a failed Init also restores the path. The error_code form of
    // remove_all reports a failed cleanup without throwing.
    engine::Paths::setPersistentDataPath(previous);
    std::error_code ec;
    fs::remove_all(scratch, ec);
}

}  // namespace

std::vector<ContentProblem> CheckContent() {
    engine::ComponentRegistry::registerEngineComponents();
    RegisterGameComponents();
    std::vector<ContentProblem> problems;
    checkScenes(problems);
    checkTemplates(problems);
    checkDatabase(problems);
    return problems;
}

int RunCheckContent(std::ostream& out) {
    const auto problems = CheckContent();
    for (const auto& p : problems) out << p.file << ": " << p.message << "\n";
    if (problems.empty()) out << "Content OK\n";
    return problems.empty() ? 0 : 1;
}
