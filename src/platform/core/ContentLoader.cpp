/*
 * Turns the JSON files of the content folder (build list, layer table, scenes, templates) into
 * engine data and object trees. A load reads its document, checks version and top-level keys, then
 * builds recursively: buildObject makes or clones an object, applyObjectKeys fills it,
 * buildComponent adds components and applyFieldValues writes their described fields. The Context
 * passed down carries the object and component tallies and the object references found on the way,
 * which resolveReferences binds once the whole tree stands. Bad content throws ContentFault from
 * any depth; the public loads catch it, fill the error text and leave the caller's output as it
 * was.
 */
#include "platform/core/ContentLoader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/base/JsonFile.h"
#include "platform/base/Text.h"
#include "platform/core/FieldCopy.h"
#include "platform/core/PhysicsLimits.h"
#include "platform/core/Physics.h"
#include "platform/core/Registry.h"

namespace zeplara {

using nlohmann::json;

namespace {

// Thrown inside a load, caught at its boundary and turned into the load's error message.
struct ContentFault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Being marked noreturn matters to the callers: functions and lambdas with a return value may end
// in a call to it, as indexOf and channel do, without a dummy return after it.
[[noreturn]] void fail(const std::string& where, const std::string& what) { throw ContentFault(where + ": " + what); }

// A name from the file, as it may appear in a message.
std::string nameText(const std::string& name) { return "'" + printableText(name, 60) + "'"; }

// Objects nest at most this deep in a loaded tree, templates included: copying, destroying and
// walking a tree recurse, and a tree deeper than this is a mistake in the file.
constexpr int MAX_OBJECT_DEPTH = 32;

// Read as a double first, because converting a double outside the float range is undefined. A file
// value such as 1e300 is refused here with its place in the file, instead of reaching the fields
// as infinity.
float number(const json& value, const std::string& where) {
    if (!value.is_number()) fail(where, "expected a number, got " + std::string(value.type_name()));
    const double wide = value.get<double>();
    if (!isFiniteFloat(wide)) fail(where, "the number " + JsonFile::quote(value) + " does not fit in a float");
    return static_cast<float>(wide);
}

// The size is checked before the elements are read, so indexing 0 and 1 stays within the array. A
// bad element is reported under the same place as the whole pair.
Vec2 vec2(const json& value, const std::string& where) {
    if (!value.is_array() || value.size() != 2) fail(where, "expected [x, y]");
    return {number(value[0], where), number(value[1], where)};
}

// A missing z becomes 0, so [3, 4] gives (3, 4, 0). That suits positions and rotations;
// applyObjectKeys has to put z back to 1 for a scale.
Vec3 vec3(const json& value, const std::string& where) {
    if (!value.is_array() || value.size() < 2 || value.size() > 3) fail(where, "expected [x, y] or [x, y, z]");
    return {number(value[0], where), number(value[1], where), value.size() == 3 ? number(value[2], where) : 0.0f};
}

// Text gives channels from 0 to 1 by dividing each byte by 255: "#FF8000" becomes 1, 128/255
// (about 0.502) and 0, with alpha 1 as there are no eighth and ninth characters. An array is taken
// as written, without scaling or clamping, and its alpha is 1 too when left out.
Color color(const json& value, const std::string& where) {
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        if ((text.size() != 7 && text.size() != 9) || text[0] != '#') fail(where, "expected \"#RRGGBB\" or \"#RRGGBBAA\"");
        // std::stoi reports bad text with its own exception types, which the load boundary does
        // not catch. They are turned into a ContentFault here so that a mistyped colour ends as an
        // error message.
        auto channel = [&](size_t at) {
            try {
                return static_cast<float>(std::stoi(text.substr(at, 2), nullptr, 16)) / 255.0f;
            } catch (const std::exception&) {
                fail(where, "bad hex colour '" + text + "'");
            }
        };
        return {channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f};
    }
    if (!value.is_array() || value.size() < 3 || value.size() > 4) fail(where, "expected [r, g, b] or [r, g, b, a]");
    return {number(value[0], where), number(value[1], where), number(value[2], where),
            value.size() == 4 ? number(value[3], where) : 1.0f};
}

// Only JSON integers pass: 2.0 is a floating-point number to the parser and is refused, not
// rounded.
int integer(const json& value, const std::string& where) {
    if (!value.is_number_integer()) fail(where, "expected an integer, got " + std::string(value.type_name()));
    // A large unsigned value read as long long could wrap into range: 18446744073709551615 would
    // come out as -1. Every unsigned value above 2147483647 is therefore replaced by 2147483648,
    // one past the largest int, which the next check refuses. Smaller and negative values are read
    // as they are.
    const long long wide = value.is_number_unsigned() && value.get<unsigned long long>() > 0x7fffffffULL
                               ? 0x80000000LL
                               : value.get<long long>();
    if (wide < -0x7fffffffLL - 1 || wide > 0x7fffffffLL) fail(where, "the integer " + JsonFile::quote(value) + " is too large");
    return static_cast<int>(wide);
}

std::string text(const json& value, const std::string& where) {
    if (!value.is_string()) fail(where, "expected a string, got " + std::string(value.type_name()));
    return value.get<std::string>();
}

void checkVersionValue(const json& document, const std::string& file);

// Comes first in each load, so the code after it can look up keys knowing that the document is an
// object.
void checkVersion(const json& document, const std::string& file) {
    if (!document.is_object()) fail(file, "expected an object at the top");
    checkVersionValue(document, file);
}

// The key must be known to exist before it is indexed, since operator[] on a const json object
// with a missing key is undefined in nlohmann::json. Version 1 is the only one accepted, and it
// has to be written as an integer.
void checkVersionValue(const json& document, const std::string& file) {
    if (!document.contains("version") || !document["version"].is_number_integer()) {
        fail(file, "missing integer field 'version'");
    }
    if (document["version"] != 1) fail(file, "unsupported version " + JsonFile::quote(document["version"]));
}

// Top-level keys of a file: anything else is a typo that would otherwise be ignored.
void checkTopKeys(const json& document, const std::string& file, std::initializer_list<const char*> known) {
    // Also used on the entries of the build list, with the entry's place given as the file. An
    // optional key must be in the known list as well, or files that use it stop loading.
    for (const auto& item : document.items()) {
        bool found = false;
        for (const char* key : known) found = found || item.key() == key;
        if (!found) fail(file, "unknown key " + nameText(item.key()));
    }
}

// A stream is used because std::to_string prints six decimals for a float: 0.5 would read as
// 0.500000 in the message.
std::string rangeText(FieldRange range) {
    std::ostringstream out;
    out << "must be from " << range.min << " to " << range.max;
    return out.str();
}

// The vector overloads below check one axis after the other through this one and stop at the first
// outside the range. The message gives the value at fault but not which axis it was.
void within(float value, FieldRange range, const std::string& where) {
    if (!inRange(value, range)) {
        std::ostringstream shown;
        shown << value;
        fail(where, rangeText(range) + ", is " + shown.str());
    }
}
void within(Vec2 value, FieldRange range, const std::string& where) {
    within(value.x, range, where);
    within(value.y, range, where);
}
void within(Vec3 value, FieldRange range, const std::string& where) {
    within(value.x, range, where);
    within(value.y, range, where);
    within(value.z, range, where);
}

// A relative path inside the content folder: no absolute paths, no "..".
// The height of a tree (1 for a leaf), walked without recursion.
int treeHeight(const GameObject& root) {
    int height = 0;
    // Each pending entry carries its own level, so the order of the walk does not matter: the
    // result is the largest level seen. A root with one child that has one child gives 3.
    std::vector<std::pair<const GameObject*, int>> pending{{&root, 1}};
    while (!pending.empty()) {
        const auto [object, level] = pending.back();
        pending.pop_back();
        height = std::max(height, level);
        for (const auto& child : object->children()) pending.push_back({child.get(), level + 1});
    }
    return height;
}

// An array read from a file, refused past `most` entries.
const json& entries(const json& value, size_t most, const std::string& where, const char* what) {
    // Hands back the array it was given, so a caller can check and loop in one expression. The
    // limit is tested before any entry is read, which keeps an oversized array from being built up
    // first.
    if (!value.is_array()) fail(where, "expected an array");
    if (value.size() > most) {
        fail(where, "has " + std::to_string(value.size()) + " " + what + ", at most " + std::to_string(most));
    }
    return value;
}

// Parts are compared whole, so "a/../b.json" is refused while "a..b/c.json" passes. Backslashes
// are refused everywhere because Windows takes them as separators, and the same content file
// should mean the same on each platform.
bool isSafeRelativePath(const std::string& path) {
    if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos) return false;
    for (const auto& part : std::filesystem::path(path)) {
        if (part == "..") return false;
    }
    return true;
}

}  // namespace

// State of one load of one file, shared by everything built in it. The object and component
// tallies therefore run over all roots of a scene together, not per root. A template loads with a
// Context of its own and its own limits.
struct ContentLoader::Context {
    std::string file;
    // A reference read from a field but not bound yet, as the object it names may come later in
    // the file. It points into the component's own field, so that field must stay where it is
    // until resolveReferences has run. With component set, componentRef is used and bind is empty;
    // otherwise bind is used and componentRef is null.
    struct PendingRef {
        std::function<void(GameObject*)> bind;
        std::string path;
        std::string where;
        bool component = false;
        AnyComponentRef* componentRef = nullptr;
    };
    std::vector<PendingRef> refs;
    bool isTemplate = false;
    int objects = 0;
    std::map<std::string, int> limitedComponents;
};

// Takes 1 to 100 ASCII letters, digits, underscores or hyphens. loadTemplate puts the name
// straight into a file path, so dots and slashes must stay out of it. The ranges are spelled out
// instead of using isalnum, whose answer depends on the locale.
bool ContentLoader::isPlainName(const std::string& name) {
    if (name.empty() || name.size() > 100) return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

bool ContentLoader::readJson(const std::string& path, json& out, std::string& error) {
    return JsonFile::read(path, out, error);
}

bool ContentLoader::loadBuildList(std::vector<SceneEntry>& out, std::string& error) {
    const std::string path = engine_.contentDir() + "/build.json";
    const std::string file = printablePath(path);
    json document;
    if (!readJson(path, document, error)) return false;
    try {
        checkVersion(document, file);
        checkTopKeys(document, file, {"version", "scenes"});
        if (!document.contains("scenes") || !document["scenes"].is_array() || document["scenes"].empty()) {
            fail(file, "missing array 'scenes' of at least one scene");
        }
        entries(document["scenes"], ContentLimits::BUILD_LIST_SCENES, file + ": scenes", "scenes");
        // Collected in a local list and moved to the caller only after the last entry has passed,
        // so a fault in the third scene does not leave the first two behind.
        std::vector<SceneEntry> scenes;
        for (size_t i = 0; i < document["scenes"].size(); ++i) {
            const json& scene = document["scenes"][i];
            const std::string where = file + ": scenes[" + std::to_string(i) + "]";
            if (!scene.is_object()) fail(where, "expected an object");
            checkTopKeys(scene, where, {"name", "file"});
            // A missing key is read as null, which text() refuses with "expected a string, got
            // null". Absent and wrongly typed names thus share one error path.
            SceneEntry entry{text(scene.value("name", json()), where + ".name"),
                             text(scene.value("file", json()), where + ".file")};
            if (!isSafeRelativePath(entry.file)) fail(where + ".file", "must be a path inside the content folder");
            // Compares with each scene accepted so far. Only the names must differ; two entries
            // may use the same file.
            for (const auto& earlier : scenes) {
                if (earlier.name == entry.name) fail(where + ".name", "duplicate scene name " + nameText(entry.name));
            }
            scenes.push_back(entry);
        }
        out = std::move(scenes);
    } catch (const ContentFault& fault) {
        error = fault.what();
        return false;
    }
    return true;
}

bool ContentLoader::loadLayers(std::vector<std::string>& names, std::string& error) {
    const std::string path = engine_.contentDir() + "/layers.json";
    const std::string file = printablePath(path);
    json document;
    if (!readJson(path, document, error)) return false;
    try {
        checkVersion(document, file);
        checkTopKeys(document, file, {"version", "layers", "noContact"});
        if (!document.contains("layers") || !document["layers"].is_array()) fail(file, "missing array 'layers'");
        std::vector<std::string> layers;
        for (const auto& layer : document["layers"]) layers.push_back(text(layer, file + ": layers"));
        if (layers.empty() || layers.size() > 16) fail(file + ": layers", "expected 1 to 16 layers");
        // Starts with every layer touching every layer, itself included; noContact only takes
        // pairs away. With 3 layers this is a 3 by 3 table of true.
        std::vector<std::vector<bool>> touches(layers.size(), std::vector<bool>(layers.size(), true));
        auto indexOf = [&](const std::string& name, const std::string& where) {
            for (size_t i = 0; i < layers.size(); ++i) {
                if (layers[i] == name) return i;
            }
            fail(where, "unknown layer " + nameText(name));
        };
        if (document.contains("noContact")) {
            if (!document["noContact"].is_array()) fail(file + ": noContact", "expected an array of pairs");
            // The bound is the number of ordered pairs there can be, so 3 layers allow 9 entries.
            // Repeating a pair within that bound does no harm, as it only clears the same cells
            // again.
            entries(document["noContact"], layers.size() * layers.size(), file + ": noContact", "pairs");
            for (const auto& pair : document["noContact"]) {
                const std::string where = file + ": noContact";
                if (!pair.is_array() || pair.size() != 2) fail(where, "expected pairs [\"layerA\", \"layerB\"]");
                const size_t a = indexOf(text(pair[0], where), where);
                const size_t b = indexOf(text(pair[1], where), where);
                // Both cells are cleared to keep the table symmetric, so the order of names in a
                // pair makes no difference. A pair naming one layer twice clears its diagonal
                // cell, and the layer stops touching itself.
                touches[a][b] = false;
                touches[b][a] = false;
            }
        }
        // The table goes to the physics only after the whole file has passed, together with the
        // names. Rows and columns follow the order of the names, so the two must be replaced
        // together.
        engine_.physics().setLayerTable(touches);
        names = std::move(layers);
    } catch (const ContentFault& fault) {
        error = fault.what();
        return false;
    }
    return true;
}

bool ContentLoader::loadScene(const SceneEntry& entry, std::vector<std::unique_ptr<GameObject>>& roots,
                              std::string& error) {
    const std::string path = engine_.contentDir() + "/" + entry.file;
    const std::string file = printablePath(path);
    json document;
    if (!readJson(path, document, error)) return false;
    Context context;
    context.file = file;
    // Owns the tree while it is being made: after a fault it frees all that was built, and the
    // caller's roots are untouched.
    std::vector<std::unique_ptr<GameObject>> built;
    try {
        checkVersion(document, file);
        checkTopKeys(document, file, {"version", "objects"});
        if (!document.contains("objects") || !document["objects"].is_array()) fail(file, "missing array 'objects'");
        for (const json& node : document["objects"]) built.push_back(buildObject(node, nullptr, context, file));
        // Has to wait for the last root, since an object may refer to one further down the file.
        resolveReferences(context, built, nullptr);
    } catch (const ContentFault& fault) {
        error = fault.what();
        return false;
    }
    roots = std::move(built);
    return true;
}

std::unique_ptr<ObjectTemplate> ContentLoader::loadTemplate(const std::string& name, std::string& error) {
    if (!isPlainName(name)) {
        error = "template name " + nameText(name) + " is not a plain name";
        return nullptr;
    }
    // A name still in the set means that this call came from within the build of that same
    // template. Going on would recurse without end, so the inner load fails and the fault passes
    // outwards.
    if (templatesLoading_.count(name)) {
        error = "template " + nameText(name) + " contains itself";
        return nullptr;
    }
    const std::string path = engine_.contentDir() + "/templates/" + name + ".json";
    const std::string file = printablePath(path);
    json document;
    if (!readJson(path, document, error)) return nullptr;
    // Entered only once the file has been read, so the early returns above have nothing to undo.
    // From here on both the success path and the fault path must erase it, or the template would
    // be reported as containing itself on the next load.
    templatesLoading_.insert(name);
    Context context;
    context.file = file;
    context.isTemplate = true;
    auto made = std::make_unique<ObjectTemplate>();
    made->name = name;
    try {
        checkVersion(document, file);
        checkTopKeys(document, file, {"version", "object"});
        if (!document.contains("object") || !document["object"].is_object()) fail(file, "missing object 'object'");
        made->prototype = buildObject(document["object"], nullptr, context, file);
        // resolveReferences takes a list of roots, so the prototype is moved into a list of one
        // and back. Only the owning pointer moves; the object keeps its address, and the recorded
        // references stay good. If resolving fails, the list frees the tree.
        std::vector<std::unique_ptr<GameObject>> single;
        single.push_back(std::move(made->prototype));
        resolveReferences(context, single, single.front().get());
        made->prototype = std::move(single.front());
    } catch (const ContentFault& fault) {
        error = fault.what();
        templatesLoading_.erase(name);
        return nullptr;
    }
    templatesLoading_.erase(name);
    // Marks the whole tree as a template and inactive. Each component keeps its own copy of its
    // object's active state, so both must be cleared here, or a component of the prototype would
    // still take its object for active. The recursion is bounded by the nesting limit enforced in
    // buildObject.
    std::function<void(GameObject&)> hide = [&](GameObject& node) {
        node.isTemplate_ = true;
        node.activeInTree_ = false;
        for (auto& component : node.components_) component->objectActive_ = false;
        for (auto& childObject : node.children_) hide(*childObject);
    };
    hide(*made->prototype);
    return made;
}

std::unique_ptr<GameObject> ContentLoader::buildObject(const json& node, GameObject* parent, Context& context,
                                                       const std::string& where) {
    if (!node.is_object()) fail(where, "expected an object");
    if (!node.contains("name")) fail(where, "object without 'name'");
    const std::string name = text(node["name"], where + ": name");
    // Names the object by its full path, such as "Door/Handle", in all messages about it. That is
    // why children are built with just the file name as their place: passing the parent's text
    // along would repeat the path at each level.
    const std::string here =
        where + ": object " + nameText((parent ? parent->path() + "/" : std::string()) + name);
    // The root counts as 1, and each parent link adds 1. This relies on the parent's own parent_
    // being set before its children are built.
    int depth = 1;
    for (const GameObject* up = parent; up; up = up->parent_) ++depth;
    if (depth > MAX_OBJECT_DEPTH) fail(here, "objects nested deeper than " + std::to_string(MAX_OBJECT_DEPTH));
    std::unique_ptr<GameObject> object;
    if (node.contains("template")) {
        const std::string templateName = text(node["template"], here + ": template");
        const ObjectTemplate* source = engine_.findTemplate(templateName);
        if (!source) fail(here + ": template", engine_.lastError());
        // The template's root takes the place of this object, hence the minus 1. At depth 30 a
        // template of height 3 ends at 32 and is accepted; one of height 4 would end at 33 and is
        // refused.
        if (depth - 1 + treeHeight(*source->prototype) > MAX_OBJECT_DEPTH) {
            fail(here + ": template", "objects nested deeper than " + std::to_string(MAX_OBJECT_DEPTH) +
                                          " with the template's own");
        }
        // Counted on the prototype, before the copy is made, so a scene over its limit fails
        // without cloning the tree that breaks it. Each use of a template counts in full.
        count(*source->prototype, context, here + ": template");
        object = engine_.cloneTree(*source->prototype, parent);
        object->setName(name);
        applyObjectKeys(node, *object, context, here, true);
    } else {
        object = std::make_unique<GameObject>(engine_, name);
        // Set before the keys are applied: children built from them climb parent_ for their depth
        // and ask the parent for its path.
        object->parent_ = parent;
        count(*object, context, here);
        applyObjectKeys(node, *object, context, here, false);
    }
    return object;
}

// Fills a new or cloned object from its node. Keys that are absent leave the value as it is, so a
// clone keeps what its template gave it. The order is fixed by the code, not by the file:
// components, then children, then 'set', which can therefore also reach components and children
// this node has just added.
void ContentLoader::applyObjectKeys(const json& node, GameObject& object, Context& context, const std::string& here,
                                    bool fromTemplate) {
    static const std::set<std::string> known = {"name",  "tag",      "layer",      "active",   "position", "rotation",
                                                "scale", "template", "components", "children", "set"};
    for (const auto& [key, value] : node.items()) {
        if (!known.count(key)) fail(here, "unknown key " + nameText(key));
    }
    if (node.contains("tag")) object.tag_ = text(node["tag"], here + ": tag");
    if (node.contains("layer")) {
        const std::string layer = text(node["layer"], here + ": layer");
        // The name is turned into its index now, so the engine must know the layer names before a
        // scene or template that uses them is loaded.
        const int index = engine_.layerIndex(layer);
        if (index < 0) fail(here + ": layer", "unknown layer " + nameText(layer));
        object.layer_ = index;
    }
    if (node.contains("active")) {
        if (!node["active"].is_boolean()) fail(here + ": active", "expected true or false");
        object.activeSelf_ = node["active"].get<bool>();
    }
    if (node.contains("position")) {
        object.localPosition_ = vec3(node["position"], here + ": position");
        within(object.localPosition_, PhysicsLimits::COORDINATE, here + ": position");
    }
    if (node.contains("rotation")) {
        const json& rotation = node["rotation"];
        // A single number is a turn about z: 90 becomes (0, 0, 90).
        object.localEuler_ = rotation.is_number() ? Vec3{0, 0, number(rotation, here + ": rotation")}
                                                  : vec3(rotation, here + ": rotation");
        within(object.localEuler_, PhysicsLimits::ANGLE, here + ": rotation");
    }
    if (node.contains("scale")) {
        const json& scale = node["scale"];
        if (scale.is_number()) {
            const float s = number(scale, here + ": scale");
            object.localScale_ = {s, s, s};
        } else {
            object.localScale_ = vec3(scale, here + ": scale");
            // vec3 fills a missing z with 0, which would flatten the object along z. [2, 3]
            // becomes (2, 3, 1); a z written in the file is kept, and a single number has already
            // set all three axes.
            if (scale.size() == 2) object.localScale_.z = 1.0f;
        }
        within(object.localScale_, PhysicsLimits::SCALE, here + ": scale");
    }
    if (node.contains("components")) {
        // What is left of the per-object limit after the components a clone brought along. The min
        // keeps the unsigned subtraction from wrapping to a huge allowance should the object
        // already hold more than the limit.
        const size_t most = ContentLimits::COMPONENTS_PER_OBJECT - std::min<size_t>(object.components_.size(), ContentLimits::COMPONENTS_PER_OBJECT);
        entries(node["components"], most, here + ": components",
                object.components_.empty() ? "components" : "components besides the template's");
        for (const json& componentNode : node["components"]) buildComponent(componentNode, object, context, here);
    }
    if (node.contains("children")) {
        if (!node["children"].is_array()) fail(here + ": children", "expected an array");
        for (const json& childNode : node["children"]) {
            object.children_.push_back(buildObject(childNode, &object, context, context.file));
        }
    }
    if (node.contains("set")) {
        // A plain object can write the same values in its own components, so 'set' is kept for
        // changing what came from a template.
        if (!fromTemplate) fail(here + ": set", "'set' only applies to an object made from a template");
        if (!node["set"].is_object()) fail(here + ": set", "expected an object of \"Type.field\": value");
        if (node["set"].size() > static_cast<size_t>(ContentLimits::ARRAY_ENTRIES)) {
            fail(here + ": set", "has " + std::to_string(node["set"].size()) + " entries, at most " +
                                     std::to_string(ContentLimits::ARRAY_ENTRIES));
        }
        // "Child/Path:Type.field" or "Type.field" on the template's root.
        for (const auto& [key, value] : node["set"].items()) {
            // For "Arm/Hand:BoxCollider.size" the path is "Arm/Hand", the type "BoxCollider" and
            // the field "size". The type ends at the first dot after the colon. Without a colon
            // the path is empty and stands for the object itself.
            const size_t colon = key.find(':');
            const std::string path = colon == std::string::npos ? "" : key.substr(0, colon);
            const std::string rest = colon == std::string::npos ? key : key.substr(colon + 1);
            const size_t dot = rest.find('.');
            if (dot == std::string::npos) fail(here + ": set", "expected \"Type.field\" in " + nameText(key));
            GameObject* target = object.find(path);
            if (!target) fail(here + ": set", "no object " + nameText(path) + " in the template");
            Component* found = nullptr;
            // The first component of that type wins; with two of the same type on one object, the
            // second cannot be reached by 'set'.
            for (auto& component : target->components_) {
                if (rest.substr(0, dot) == component->typeName()) {
                    found = component.get();
                    break;
                }
            }
            if (!found) fail(here + ": set", "no component " + nameText(rest.substr(0, dot)) + " on " + nameText(target->name()));
            // Wrapped as an object with one field so that it takes the same path as a component's
            // own fields, with the same type and range checks. The "enabled" key works here too,
            // while "type" gets no special treatment.
            json single = json::object();
            single[rest.substr(dot + 1)] = value;
            applyFieldValues(single, *found, context, here + ": set " + nameText(key), false);
        }
    }
}

// Creates a component through the registry and links it to its object and engine before any field
// is written. No hook such as onCreate is called here; loading only sets data.
void ContentLoader::buildComponent(const json& node, GameObject& object, Context& context, const std::string& here) {
    if (!node.is_object() || !node.contains("type")) fail(here + ": components", "a component needs a 'type'");
    const std::string type = text(node["type"], here + ": components: type");
    std::unique_ptr<Component> component = Registry::instance().create(type);
    if (!component) fail(here, "unknown component type " + nameText(type));
    component->object_ = &object;
    component->objectActive_ = object.activeInTree_;
    component->engine_ = &engine_;
    countComponent(type, context, here + ": component " + printableText(type, 60));
    // Taken before the owning pointer moves into the object's list. The component itself stays in
    // place on the heap, so the reference holds, and if a field is bad the object already owns the
    // component and frees it.
    Component& added = *component;
    // Adds to the object's flag and never clears it: one component that follows the transform is
    // enough for the object to count as watched.
    object.watched_ |= added.watchesTransform_;
    object.components_.push_back(std::move(component));
    applyFieldValues(node, added, context, here + ": component " + printableText(type, 60), true);
}

void ContentLoader::count(const GameObject& tree, Context& context, const std::string& where) {
    const int most = context.isTemplate ? ContentLimits::TEMPLATE_OBJECTS : ContentLimits::SCENE_OBJECTS;
    // Walks with its own list instead of recursing. A newly made plain object adds 1 and no
    // components, as its components and children are counted when they are built; a template's
    // prototype is counted whole.
    std::vector<const GameObject*> pending{&tree};
    while (!pending.empty()) {
        const GameObject* object = pending.back();
        pending.pop_back();
        if (++context.objects > most) {
            fail(where, std::string("makes more than ") + std::to_string(most) + " objects in " +
                            (context.isTemplate ? "this template" : "this scene"));
        }
        for (const auto& component : object->components_) countComponent(component->typeName(), context, where);
        for (const auto& child : object->children_) pending.push_back(child.get());
    }
}

void ContentLoader::countComponent(const std::string& type, Context& context, const std::string& where) {
    const int most = Registry::instance().sceneLimit(type);
    // A limit of 0 or less means none, and such types are not tallied at all. The tally is raised
    // before the comparison, so with a limit of 2 the third component fails.
    if (most > 0 && ++context.limitedComponents[type] > most) {
        fail(where, "makes more than " + std::to_string(most) + " " + printableText(type, 60) + " components in " +
                        (context.isTemplate ? "this template" : "this scene"));
    }
}

void ContentLoader::applyFieldValues(const json& node, Component& component, Context& context,
                                     const std::string& where, bool allowType) {
    // describe() lists the component's own members, so the entries point straight into it and
    // setField writes there. The list only serves while this component is in place.
    Fields fields;
    component.describe(fields);
    for (const auto& [key, value] : node.items()) {
        if (allowType && key == "type") continue;
        if (key == "enabled") {
            if (!value.is_boolean()) fail(where + ": field 'enabled'", "expected true or false");
            component.enabled_ = value.get<bool>();
            continue;
        }
        const FieldEntry* entry = fields.find(key);
        if (!entry) fail(where, "unknown field " + nameText(key));
        setField(*entry, value, context, where + ": field '" + key + "'");
        // Checked after writing, on the value as stored. An out-of-range value is thus in the
        // field for a moment, but the fault that follows discards the whole tree.
        checkRange(*entry, where + ": field '" + key + "'");
    }
}

void ContentLoader::checkRange(const FieldEntry& entry, const std::string& where) {
    if (!entry.range) return;
    const FieldRange range = *entry.range;
    std::visit(
        [&](auto target) {
            using T = decltype(target);
            // Ranges apply to floats, vectors and lists of them, each element or axis on its own.
            // For other field types a declared range has no effect here.
            if constexpr (std::is_same_v<T, float*> || std::is_same_v<T, Vec2*> || std::is_same_v<T, Vec3*>) {
                within(*target, range, where);
            } else if constexpr (std::is_same_v<T, std::vector<float>*> || std::is_same_v<T, std::vector<Vec2>*> ||
                                 std::is_same_v<T, std::vector<Vec3>*>) {
                for (const auto& value : *target) within(value, range, where);
            }
        },
        entry.target);
}

void ContentLoader::setField(const FieldEntry& entry, const json& value, Context& context, const std::string& where) {
    // Null or empty text clears the reference at once. Otherwise the path is only noted, with a
    // callback that holds the address of ref, so ref must not move before resolveReferences runs.
    auto objectRef = [&](ObjectRef& ref, const json& v) {
        if (v.is_null() || (v.is_string() && v.get<std::string>().empty())) {
            ref.reset();
            return;
        }
        const std::string path = text(v, where);
        context.refs.push_back({[&ref](GameObject* target) { ref = target->handle(); }, path, where, false, nullptr});
    };
    // Looked up at once, unlike object references: a template is found by name through the engine
    // and does not depend on how far this file has been built.
    auto templateRef = [&](TemplateRef& ref, const json& v) {
        ref.name = v.is_null() ? std::string() : text(v, where);
        ref.target = nullptr;
        if (ref.name.empty()) return;
        ref.target = engine_.findTemplate(ref.name);
        if (!ref.target) fail(where, engine_.lastError());
    };
    // Only checks that the asset exists and keeps its name. A wrong name is thus reported while
    // loading, with its place in the file, and not when the asset is first used.
    auto asset = [&](AssetRef& ref, const json& v) {
        ref.name = v.is_null() ? std::string() : text(v, where);
        if (!ref.name.empty() && !Registry::instance().assetExists(entry.assetKind, engine_.contentDir(), ref.name)) {
            fail(where, "no " + entry.assetKind + " named " + nameText(ref.name));
        }
    };
    auto array = [&](const json& v) -> const json& {
        return entries(v, ContentLimits::ARRAY_ENTRIES, where, "entries");
    };
    // Picks the conversion by the field's C++ type, not by the JSON. The chain has no final else,
    // so a field type added to FieldEntry without a branch here would compile and silently keep
    // its old value. List fields are replaced, not extended: values from the template do not
    // remain in front of the new ones.
    std::visit(
        [&](auto target) {
            using T = decltype(target);
            if constexpr (std::is_same_v<T, int*>) *target = integer(value, where);
            else if constexpr (std::is_same_v<T, float*>) *target = number(value, where);
            else if constexpr (std::is_same_v<T, bool*>) {
                if (!value.is_boolean()) fail(where, "expected true or false");
                *target = value.get<bool>();
            } else if constexpr (std::is_same_v<T, std::string*>) *target = text(value, where);
            else if constexpr (std::is_same_v<T, Vec2*>) *target = vec2(value, where);
            else if constexpr (std::is_same_v<T, Vec3*>) *target = vec3(value, where);
            else if constexpr (std::is_same_v<T, Color*>) *target = color(value, where);
            else if constexpr (std::is_same_v<T, ObjectRef*>) objectRef(*target, value);
            else if constexpr (std::is_same_v<T, AnyComponentRef*>) {
                if (value.is_null() || (value.is_string() && value.get<std::string>().empty())) {
                    target->bindComponent(nullptr);
                    return;
                }
                context.refs.push_back({nullptr, text(value, where), where, true, target});
            } else if constexpr (std::is_same_v<T, TemplateRef*>) templateRef(*target, value);
            else if constexpr (std::is_same_v<T, AssetRef*>) asset(*target, value);
            else if constexpr (std::is_same_v<T, EnumField>) {
                const std::string name = text(value, where);
                for (const auto& [enumName, enumValue] : target.names) {
                    if (enumName == name) {
                        *target.value = enumValue;
                        return;
                    }
                }
                std::string choices;
                for (const auto& [enumName, enumValue] : target.names) choices += (choices.empty() ? "" : ", ") + enumName;
                fail(where, "unknown value " + nameText(name) + " (expected one of: " + choices + ")");
            } else if constexpr (std::is_same_v<T, std::vector<int>*>) {
                target->clear();
                // Booleans are accepted among the integers and stored as 1 or 0: [true, 3, false]
                // gives 1, 3, 0.
                for (const json& v : array(value)) target->push_back(v.is_boolean() ? (v.get<bool>() ? 1 : 0) : integer(v, where));
            } else if constexpr (std::is_same_v<T, std::vector<float>*>) {
                target->clear();
                for (const json& v : array(value)) target->push_back(number(v, where));
            } else if constexpr (std::is_same_v<T, std::vector<std::string>*>) {
                target->clear();
                for (const json& v : array(value)) target->push_back(text(v, where));
            } else if constexpr (std::is_same_v<T, std::vector<Vec2>*>) {
                target->clear();
                for (const json& v : array(value)) target->push_back(vec2(v, where));
            } else if constexpr (std::is_same_v<T, std::vector<Vec3>*>) {
                target->clear();
                for (const json& v : array(value)) target->push_back(vec3(v, where));
            } else if constexpr (std::is_same_v<T, std::vector<Color>*>) {
                target->clear();
                for (const json& v : array(value)) target->push_back(color(v, where));
            } else if constexpr (std::is_same_v<T, std::vector<ObjectRef>*>) {
                // Sized in full before any element is read, since objectRef notes the address of
                // each one. Adding them one by one could move the earlier elements and leave those
                // addresses dangling.
                target->assign(array(value).size(), ObjectRef());
                for (size_t i = 0; i < value.size(); ++i) objectRef((*target)[i], value[i]);
            } else if constexpr (std::is_same_v<T, std::vector<TemplateRef>*>) {
                target->assign(array(value).size(), TemplateRef());
                for (size_t i = 0; i < value.size(); ++i) templateRef((*target)[i], value[i]);
            } else if constexpr (std::is_same_v<T, std::vector<AssetRef>*>) {
                target->assign(array(value).size(), AssetRef());
                for (size_t i = 0; i < value.size(); ++i) asset((*target)[i], value[i]);
            }
        },
        entry.target);
}

// Binds the noted references in the order they were read and stops at the first that fails. With a
// base, as for templates, paths start below that root and cannot leave the template; without one,
// the first part of a path names a scene root.
void ContentLoader::resolveReferences(Context& context, std::vector<std::unique_ptr<GameObject>>& roots,
                                      GameObject* base) {
    for (const auto& ref : context.refs) {
        GameObject* target = nullptr;
        if (base) {
            target = base->find(ref.path);
        } else {
            // Without a slash, substr up to npos gives the whole path, and the root itself is the
            // target.
            const size_t slash = ref.path.find('/');
            const std::string head = ref.path.substr(0, slash);
            for (const auto& rootObject : roots) {
                if (rootObject->name() != head) continue;
                target = slash == std::string::npos ? rootObject.get() : rootObject->find(ref.path.substr(slash + 1));
                // Roots may share a name, so the search goes on until one holds the rest of the
                // path: with two roots "Door", "Door/Handle" finds the second if only that one has
                // a Handle. If both have it, the first in the file wins.
                if (target) break;
            }
        }
        if (!target) fail(ref.where, "no object " + nameText(ref.path) + " in " + (base ? "this template" : "this scene"));
        if (ref.component) {
            if (!ref.componentRef->bindTo(target)) {
                fail(ref.where, "object " + nameText(ref.path) + " has no component of the referenced type");
            }
        } else {
            ref.bind(target);
        }
    }
}

}  // namespace zeplara
