/*
 * Builds a detached entity tree from JSON by recursion. For each entity it settles the name and
 * path used in errors, starts from a template or an empty entity, applies the fields that are
 * present, then reads the components and finally the children. Templates come from
 * TemplateLibrary, which calls back into build for JSON definitions, so the two files recurse
 * through each other. Any problem throws, and the unique_ptr that owns the partial tree frees it.
 */
#include "engine/scene/scene_builder.h"

#include <algorithm>
#include <map>

#include "engine/physics/layers.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/field_reader.h"
#include "engine/scene/template_library.h"

namespace engine {
namespace {
// Bounds the recursion: the root is depth 0, so depth 64 is still built and 65 is refused.
constexpr int kMaxDepth = 64;

// The `skip`-th component of the type (0 is the first) among the first `limit`, or nullptr.
Component* findOfType(Entity& e, const std::string& type, int skip, std::size_t limit) {
    const auto& all = e.components();
    for (std::size_t i = 0; i < limit && i < all.size(); ++i) {
        // The counter drops only when the type matches, because && stops early. With types A, B, A
        // and skip 1, index 0 uses up the skip and index 2 is returned.
        if (all[i]->typeName() == type && skip-- == 0) return all[i].get();
    }
    return nullptr;
}
}  // namespace

std::unique_ptr<Entity> SceneBuilder::build(const nlohmann::json& definition, const std::string& file) {
    return buildEntity(definition, file, "", 0);
}

std::unique_ptr<Entity> SceneBuilder::buildEntity(const nlohmann::json& def, const std::string& file,
                                                  const std::string& parentPath, int depth) {
    if (depth > kMaxDepth) throw ContentError(file + ": entities nested too deeply under '" + parentPath + "'");
    if (!def.is_object()) throw ContentError(file + ": entity under '" + parentPath + "' is not an object");
    std::string name = def.value("name", std::string());
    // An unnamed instance is called after the last part of its template name, so "Props/Crate"
    // becomes "Crate". A name that is present but empty does not take this route and ends up as
    // "Entity".
    if (!def.contains("name") && def.contains("template") && def["template"].is_string()) {
        name = def["template"].get<std::string>();
        if (auto slash = name.rfind('/'); slash != std::string::npos) name = name.substr(slash + 1);
    }
    if (name.empty()) name = "Entity";
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    FieldReader r(def, file + ": entity '" + path + "'");

    std::unique_ptr<Entity> entity;
    std::string templateName;
    if (r.field("template", templateName)) {
        try {
            // Passing the depth on makes nesting by children count towards the template limit as
            // well. The library refuses a depth above 16, so an entity at depth 15 may still name
            // a template and one at depth 16 may not.
            entity = TemplateLibrary::build(templateName, depth + 1);
        } catch (const ContentError& e) {
            // Wraps the inner error, so the message leads from the outer file and entity down to
            // the fault inside the template.
            throw ContentError(file + ": entity '" + path + "' template '" + templateName + "': " + e.what());
        }
    } else {
        entity = std::make_unique<Entity>();
    }
    r.ignore("name");
    entity->setName(name);

    std::string tag;
    if (r.field("tag", tag)) entity->setTag(tag);
    if (const auto* layer = r.take("layer")) {
        if (layer->is_string()) {
            auto index = Layers::indexOf(layer->get<std::string>());
            if (!index) r.fail("layer", "unknown layer " + layer->dump());
            entity->setLayer(*index);
        } else {
            int index = 0;
            // Reads the same key again through field to reuse its whole-number checks and error
            // text.
            r.field("layer", index);
            if (index < 0 || index >= Layers::kCount) r.fail("layer", "layer out of range");
            entity->setLayer(index);
        }
    }
    bool active = true;
    if (r.field("active", active)) entity->activeSelf_ = active;
    bool persistent = false;
    if (r.field("persistent", persistent)) entity->persistent_ = persistent;
    // Starts from the current transform, so an instance that gives only a position keeps its
    // template's rotation and scale.
    Transform placement = entity->local();
    r.field("position", placement.position);
    r.field("rotation", placement.rotation);
    r.field("scale", placement.scale);
    entity->setLocal(placement);

    if (const auto* components = r.take("components")) {
        if (!components->is_array()) r.fail("components", "expected a list");
        // A template instance's n-th listed component of a type sets fields on the template's n-th
        // component of that type; any beyond those (and everything on a plain entity) is added.
        std::map<std::string, int> matched;
        // Taken before the loop so components attached by it are never matched. If the template
        // has one BoxCollider2D and the instance lists two, the first entry updates the existing
        // one; the second looks for another within the first fromTemplate components, finds none
        // and attaches a new one.
        const std::size_t fromTemplate = entity->components().size();
        for (std::size_t i = 0; i < components->size(); ++i) {
            const auto& cdef = (*components)[i];
            if (!cdef.is_object() || !cdef.contains("type") || !cdef["type"].is_string()) {
                throw ContentError(file + ": entity '" + path + "' component #" + std::to_string(i) +
                                   ": needs a \"type\"");
            }
            const std::string type = cdef["type"].get<std::string>();
            Component* component = nullptr;
            if (fromTemplate > 0) {
                component = findOfType(*entity, type, matched[type], fromTemplate);
                if (component) ++matched[type];
            }
            if (!component) {
                auto made = ComponentRegistry::create(type);
                if (!made) throw ContentError(file + ": entity '" + path + "': unknown component type '" + type + "'");
                // The component is attached before its fields are read, so its read runs with the
                // component already on the entity.
                component = entity->attachComponent(std::move(made), type);
            }
            FieldReader cr(cdef, file + ": entity '" + path + "' component '" + type + "'");
            cr.ignore("type");
            bool enabled = component->enabled();
            if (cr.field("enabled", enabled)) component->enabled_ = enabled;
            component->read(cr);
            // Must follow read, which is what marks the component's own fields as known; called
            // earlier, it would refuse them.
            cr.finish();
        }
    }
    if (const auto* children = r.take("children")) {
        if (!children->is_array()) r.fail("children", "expected a list");
        for (const auto& childDef : *children) {
            auto child = buildEntity(childDef, file, path, depth + 1);
            child->parent_ = entity.get();
            child->markTransformChanged();
            // Children are appended after those the template brought; unlike components, they are
            // not matched against existing ones.
            entity->children_.push_back(std::move(child));
        }
    }
    r.finish();
    return entity;
}

}  // namespace engine
