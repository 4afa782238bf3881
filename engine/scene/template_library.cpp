/*
 * Builds entities from named templates, looking first at builders registered in code, then at
 * stored definitions, then at files, whose parsed JSON is stored for next time. JSON definitions
 * go to SceneBuilder, which calls back here when an entity names another template. A shared chain
 * of the names being built spans those calls and serves to detect cycles and limit nesting. All of
 * this is unlocked static state, so calls from several threads need outside synchronisation.
 */
#include "engine/scene/template_library.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <vector>

#include "engine/platform/bounded_json.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/paths.h"
#include "engine/scene/field_reader.h"
#include "engine/scene/scene_builder.h"

namespace engine {
namespace {
constexpr std::size_t kMaxTemplateBytes = 16u << 20;
// Applies both to the depth handed in by SceneBuilder and to the number of templates open at once.
constexpr int kMaxTemplateDepth = 16;

struct State {
    std::map<std::string, nlohmann::json> definitions;
    std::map<std::string, TemplateLibrary::Builder> builders;
};
State& state() {
    static State s;
    return s;
}

std::string fileOf(const std::string& name) { return Paths::asset("templates/" + name + ".json"); }

// The templates being built, outermost first. A template met again while it is being built
// includes itself; building it would never end.
std::vector<std::string>& chain() {
    static std::vector<std::string> names;
    return names;
}

class ChainLink {
public:
    explicit ChainLink(const std::string& name) { chain().push_back(name); }
    // Runs during an exception too, so a failed build does not leave its name behind to look like
    // a cycle later.
    ~ChainLink() { chain().pop_back(); }
    ChainLink(const ChainLink&) = delete;
    ChainLink& operator=(const ChainLink&) = delete;
};

void refuseCycle(const std::string& name) {
    const auto& names = chain();
    auto first = std::find(names.begin(), names.end(), name);
    if (first == names.end()) return;
    std::string cycle;
    // Lists only the loop itself: with A, B, C open and B requested again, the message reads "B ->
    // C -> B".
    for (auto it = first; it != names.end(); ++it) cycle += *it + " -> ";
    throw ContentError("template cycle: " + cycle + name);
}
}  // namespace

bool TemplateLibrary::isSafeName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
    for (const auto& part : std::filesystem::path(name)) {
        // Checks whole path parts, so "a/../b" is refused while "a..b" is allowed.
        if (part == ".." || part == ".") return false;
    }
    return true;
}

std::unique_ptr<Entity> TemplateLibrary::build(const std::string& name, int depth) {
    // Must come before the link is pushed, or the template would find its own name and report a
    // cycle.
    refuseCycle(name);
    if (depth > kMaxTemplateDepth || chain().size() >= static_cast<std::size_t>(kMaxTemplateDepth)) {
        throw ContentError("template '" + name + "': templates nested too deeply");
    }
    const ChainLink link(name);
    if (auto b = state().builders.find(name); b != state().builders.end()) return b->second();
    auto it = state().definitions.find(name);
    if (it == state().definitions.end()) {
        if (!isSafeName(name)) throw ContentError("template name '" + name + "' is not allowed");
        std::string text, error;
        if (!readWholeFile(fileOf(name), text, kMaxTemplateBytes, &error)) {
            throw ContentError("template '" + name + "' not found (" + error + ")");
        }
        nlohmann::json parsed;
        try {
            parsed = parseJsonBoundedOrThrow(text);
        } catch (const std::exception& e) {
            throw ContentError("templates/" + name + ".json: not valid JSON: " + e.what());
        }
        // Stored only after parsing succeeds, so a broken file is read again on the next try. A
        // good one is reused until clear, and later edits to the file go unseen.
        it = state().definitions.emplace(name, std::move(parsed)).first;
    }
    // The definition is passed by reference while nested templates may add entries; std::map keeps
    // existing elements in place, so it stays valid. Calling clear during a build would destroy
    // it.
    return SceneBuilder::build(it->second, "templates/" + name + ".json");
}

bool TemplateLibrary::exists(const std::string& name) {
    if (state().builders.count(name) || state().definitions.count(name)) return true;
    // Only looks for the file without parsing it, so build can still throw for a template that
    // exists.
    return isSafeName(name) && std::filesystem::exists(fileOf(name));
}

void TemplateLibrary::registerDefinition(const std::string& name, nlohmann::json definition) {
    state().definitions[name] = std::move(definition);
}

void TemplateLibrary::registerBuilder(const std::string& name, Builder builder) {
    state().builders[name] = std::move(builder);
}

void TemplateLibrary::clear() { state() = State{}; }

}  // namespace engine
