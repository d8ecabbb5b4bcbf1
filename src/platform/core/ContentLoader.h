#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Engine.h"

namespace zeplara {

// Limits far above any content of the game (a scene of about 160 objects, an object of 9
// components, an array field of 25 entries) that a damaged file still meets: each bounds the
// work a load, and then every step, does.
struct ContentLimits {
    // Objects in one scene's loaded tree, the copies of its templates included.
    static constexpr int SCENE_OBJECTS = 1024;
    // Objects in one template's tree, the templates it uses included.
    static constexpr int TEMPLATE_OBJECTS = 256;
    static constexpr int COMPONENTS_PER_OBJECT = 32;
    // Entries of one array field, and "set" entries of one object.
    static constexpr int ARRAY_ENTRIES = 1024;
    static constexpr int BUILD_LIST_SCENES = 256;
    // Components that make objects as they run (bubble, crate and balloon generators), each type.
    static constexpr int GENERATORS = 32;
};

// Reads the content files (build list, layer table, scenes, templates) into objects. Every
// failure names the file, the object path, the component and the field; nothing half-built
// is left behind.
class ContentLoader final {
public:
    explicit ContentLoader(Engine& engine) : engine_(engine) {}

    bool loadBuildList(std::vector<SceneEntry>& out, std::string& error);
    bool loadLayers(std::vector<std::string>& names, std::string& error);
    // Builds the scene's root objects (not yet created or in the scene).
    bool loadScene(const SceneEntry& entry, std::vector<std::unique_ptr<GameObject>>& roots, std::string& error);
    std::unique_ptr<ObjectTemplate> loadTemplate(const std::string& name, std::string& error);

    // A name usable as a file name: letters, digits, '_' and '-'.
    static bool isPlainName(const std::string& name);
    // Reads a JSON file; false with a message naming the file.
    static bool readJson(const std::string& path, nlohmann::json& out, std::string& error);

private:
    struct Context;
    std::unique_ptr<GameObject> buildObject(const nlohmann::json& node, GameObject* parent, Context& context,
                                            const std::string& where);
    void applyObjectKeys(const nlohmann::json& node, GameObject& object, Context& context, const std::string& where,
                         bool fromTemplate);
    void buildComponent(const nlohmann::json& node, GameObject& object, Context& context, const std::string& where);
    // Counts an object with its components (and, for a template's copy, its whole tree) against
    // the limits of the file being loaded.
    void count(const GameObject& tree, Context& context, const std::string& where);
    void countComponent(const std::string& type, Context& context, const std::string& where);
    void applyFieldValues(const nlohmann::json& node, Component& component, Context& context,
                          const std::string& where, bool allowType);
    void checkRange(const struct FieldEntry& entry, const std::string& where);
    void setField(const struct FieldEntry& entry, const nlohmann::json& value, Context& context,
                  const std::string& where);
    void resolveReferences(Context& context, std::vector<std::unique_ptr<GameObject>>& roots, GameObject* base);

    Engine& engine_;
    std::set<std::string> templatesLoading_;
};

}  // namespace zeplara
