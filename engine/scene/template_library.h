#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/entity.h"

namespace engine {

// Templates (prefabs) by name: files assets/templates/<name>.json holding one entity
// definition, or definitions and builders registered in code (stage maps, tests).
class TemplateLibrary {
public:
    using Builder = std::function<std::unique_ptr<Entity>()>;

    // Throws ContentError naming the file and entity at fault; a template that includes
    // itself, directly or through others, is refused as "template cycle: A -> B -> A".
    static std::unique_ptr<Entity> build(const std::string& name, int depth = 0);
    static bool exists(const std::string& name);

    static void registerDefinition(const std::string& name, nlohmann::json definition);
    static void registerBuilder(const std::string& name, Builder builder);
    static void clear();

    // True for names that stay inside the templates folder ("Enemies/Rifleman").
    static bool isSafeName(const std::string& name);
};

}  // namespace engine
