#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Engine.h"

namespace zeplara {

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
