/*
 * Turns a character's JSON text into a description, and that description into objects. Parse
 * checks the structure, then configures a loose component for each entry, so bad class names,
 * settings and references are refused before anything is built. Build adds the real components and
 * runs the same Configure on them with a resolver that looks inside the object. Register connects
 * the two by giving a template a callback that runs Build on the shared description, and
 * RegisterAll does this for the JSON files in the character folder.
 */
#include "engine/platformer/CharacterFile.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/platformer/BodyController.h"
#include "engine/platformer/Character.h"
#include "engine/platformer/CharacterAbility.h"
#include "engine/platformer/CharacterComponentRegistry.h"
#include "engine/platformer/CharacterSettings.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace engine::platformer {

namespace {

// A structural fault: where in the file, and what.
struct FileFault {
    // A place such as "nodes[2].components[0]"; Parse puts it between the file name and the
    // message.
    std::string where;
    std::string message;
};

// FileFault is caught only by the first half of Parse, so helpers that call this must run inside
// that try block.
[[noreturn]] void Fault(std::string where, std::string message) {
    throw FileFault{std::move(where), std::move(message)};
}

// Refuses keys outside the list, so a misspelt optional field is reported instead of quietly
// leaving its default. The value must already be known to be an object, because key() throws on an
// array's iterator.
void AllowKeys(const nlohmann::json& object, std::string_view where,
               std::initializer_list<std::string_view> keys) {
    for (auto it = object.begin(); it != object.end(); ++it)
        if (std::find(keys.begin(), keys.end(), it.key()) == keys.end())
            Fault(std::string(where), fmt::format("\"{}\" is not a known field", it.key()));
}

// An absent optional key gives the fallback, but a key holding another type, null included, is a
// fault even when optional. An empty string passes, so callers that need a real name test for that
// themselves.
std::string Text(const nlohmann::json& object, const char* key, std::string_view where, bool required,
                 std::string fallback = {}) {
    auto it = object.find(key);
    if (it == object.end()) {
        if (required)
            Fault(std::string(where), fmt::format("\"{}\" is missing", key));
        return fallback;
    }
    if (!it->is_string())
        Fault(std::string(where), fmt::format("\"{}\" must be a text", key));
    return it->get<std::string>();
}

Vector2 Pair(const nlohmann::json& value, std::string_view where, const char* key) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
        Fault(std::string(where), fmt::format("\"{}\" must be a list of two numbers", key));
    const double x = value[0].get<double>();
    const double y = value[1].get<double>();
    // Tested as doubles before narrowing to float: 1e300 would not fit a float, and is refused
    // here. The limit itself is allowed, so [-1000000, 0] passes and [1000001, 0] does not.
    // Negative values pass because offsets may need them; the size is tested again by Parse.
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 1e6 || std::fabs(y) > 1e6)
        Fault(std::string(where), fmt::format("\"{}\" must hold finite numbers", key));
    return Vector2(float(x), float(y));
}

template <class E>
std::vector<E> States(const nlohmann::json& entry, const char* key, std::string_view where) {
    std::vector<E> result;
    auto it = entry.find(key);
    // An absent key means an empty list, which blocks nothing.
    if (it == entry.end())
        return result;
    if (!it->is_array())
        Fault(std::string(where), fmt::format("\"{}\" must be a list of state names", key));
    for (const nlohmann::json& name : *it) {
        if (!name.is_string())
            Fault(std::string(where), fmt::format("\"{}\" must be a list of state names", key));
        // E{} only picks which enum's names to search; its value is not used.
        std::optional<int32_t> value = EnumInfoOf(E{}).ValueOf(name.get_ref<const std::string&>());
        if (!value)
            Fault(std::string(where), fmt::format("\"{}\" names an unknown state \"{}\"", key,
                                                  name.get_ref<const std::string&>()));
        result.push_back(E(*value));
    }
    return result;
}

// Checks only the shape of an entry. Whether the type is registered and the settings fit it waits
// for Parse's second half, because a setting may refer to a node that comes later in the file.
CharacterComponentDescription Entry(const nlohmann::json& entry, std::string where) {
    if (!entry.is_object())
        Fault(where, "must be an object");
    AllowKeys(entry, where,
              {"type", "settings", "permitted", "blockingMovementStates", "blockingConditionStates",
               "startFeedbacks", "stopFeedbacks"});
    CharacterComponentDescription result;
    result.where = where;
    result.type = Text(entry, "type", where, true);
    if (auto it = entry.find("settings"); it != entry.end()) {
        if (!it->is_object())
            Fault(where, "\"settings\" must be an object");
        result.settings = *it;
    } else {
        // An empty object rather than null, so the settings reader gets an object either way.
        result.settings = nlohmann::json::object();
    }
    // Stays unset when the key is absent, which lets Configure tell "not given" from an explicit
    // true and keep the class's own default.
    if (auto it = entry.find("permitted"); it != entry.end()) {
        if (!it->is_boolean())
            Fault(where, "\"permitted\" must be true or false");
        result.permitted = it->get<bool>();
    }
    result.blockingMovementStates = States<MovementStates>(entry, "blockingMovementStates", where);
    result.blockingConditionStates = States<CharacterConditions>(entry, "blockingConditionStates", where);
    // Kept as raw JSON and read later by Configure. An explicit null is then treated like an
    // absent key.
    if (auto it = entry.find("startFeedbacks"); it != entry.end())
        result.startFeedbacks = *it;
    if (auto it = entry.find("stopFeedbacks"); it != entry.end())
        result.stopFeedbacks = *it;
    return result;
}

bool HasAbilityKeys(const CharacterComponentDescription& entry) {
    // Tests whether "permitted" was given, not its value, so an explicit false counts as well.
    return entry.permitted || !entry.blockingMovementStates.empty() ||
           !entry.blockingConditionStates.empty() || !entry.startFeedbacks.is_null() ||
           !entry.stopFeedbacks.is_null();
}

// Resolves against the description alone: the node must exist and carry a component of that name.
class DescriptionResolver final : public CharacterReferenceResolver {
public:
    explicit DescriptionResolver(const CharacterDescription& description) {
        // The root goes under the empty path, the same way references name it.
        auto& root = types_[""];
        root.insert(description.controller.type);
        root.insert(description.character.type);
        for (const auto& entry : description.components)
            root.insert(entry.type);
        for (const auto& node : description.nodes) {
            // The lookup creates the path's set even for a node without components, so a reference
            // to the bare node still resolves.
            auto& types = types_[node.path()];
            for (const auto& entry : node.components)
                types.insert(entry.type);
        }
    }
    // Leaves both output pointers untouched, as no object exists while a file is being checked;
    // only the returned answer has meaning.
    bool Resolve(std::string_view node, std::string_view type, GameObject*&, Component*&) override {
        auto it = types_.find(node);
        if (it == types_.end())
            return false;
        return type.empty() || it->second.count(type) != 0;
    }

private:
    std::map<std::string, std::set<std::string, std::less<>>, std::less<>> types_;
};

// Resolves inside a built object.
class ObjectResolver final : public CharacterReferenceResolver {
public:
    explicit ObjectResolver(GameObject& root) : root_(root) {}
    bool Resolve(std::string_view node, std::string_view type, GameObject*& object,
                 Component*& component) override {
        object = node.empty() ? &root_ : nullptr;
        if (!object)
            if (Transform* found = root_.transform()->Find(node))
                object = found->gameObject();
        if (!object)
            return false;
        // An empty type asks for the object alone, so success here leaves the component output
        // unset.
        if (type.empty())
            return true;
        const CharacterComponentRegistry::Entry* entry = CharacterComponentRegistry::Find(type);
        component = entry ? entry->find(*object) : nullptr;
        return component != nullptr;
    }

private:
    GameObject& root_;
};

// Reads an entry's settings into a component, and its ability keys; throws CharacterFileError.
void Configure(const CharacterComponentDescription& entry, Component& component,
               CharacterReferenceResolver& resolver, bool checking) {
    // Not tested for null: Parse refuses an unregistered type before calling this, and Build lists
    // only components whose class it found.
    const CharacterComponentRegistry::Entry* registered = CharacterComponentRegistry::Find(entry.type);
    CharacterSettings settings(entry.settings, &resolver);
    settings.SetChecking(checking);
    if (registered->configure)
        registered->configure(component, settings);
    // Must follow the class's own reading, which marks the fields it knows. A class without a
    // configure function reads nothing, so for it any setting at all is refused.
    if (std::optional<std::string> unknown = settings.FirstUnread())
        CharacterSettings::Fail(*unknown, "is not a field of this class");
    auto* ability = dynamic_cast<CharacterAbility*>(&component);
    // Ability keys on another kind of component are an error rather than being dropped, since they
    // would have no effect there.
    if (!ability) {
        if (HasAbilityKeys(entry))
            CharacterSettings::Fail(entry.permitted ? "permitted" : "blockingMovementStates",
                                    "applies to abilities only");
        return;
    }
    if (entry.permitted)
        ability->AbilityPermitted = *entry.permitted;
    // Unlike "permitted", both lists are assigned even when the file leaves them out, so blocking
    // states set by a class's constructor do not survive this.
    ability->BlockingMovementStates = entry.blockingMovementStates;
    ability->BlockingConditionStates = entry.blockingConditionStates;
    // Wraps the two feedback values in an object of their own, so they pass through the same
    // reader, and the same reference resolver, as ordinary settings.
    nlohmann::json feedbacks = nlohmann::json::object();
    if (!entry.startFeedbacks.is_null())
        feedbacks["startFeedbacks"] = entry.startFeedbacks;
    if (!entry.stopFeedbacks.is_null())
        feedbacks["stopFeedbacks"] = entry.stopFeedbacks;
    CharacterSettings feedbackSettings(feedbacks, &resolver);
    feedbackSettings.Read("startFeedbacks", ability->AbilityStartFeedbacks);
    feedbackSettings.Read("stopFeedbacks", ability->AbilityStopFeedbacks);
}

// Gives, for example, "hero.json: components[1] (CharacterJump): ..." so that an entry can be
// found by both its position and its class.
std::string Describe(const std::string& file, const CharacterComponentDescription& entry,
                     const std::string& message) {
    return fmt::format("{}: {} ({}): {}", file, entry.where, entry.type, message);
}

} // namespace

// Stops at the first fault, fills in the error and returns nothing; on success the error is left
// as it was. The structural half reports through FileFault, the half that checks classes through
// CharacterFileError.
std::optional<CharacterDescription> CharacterDescription::Parse(std::string_view text, std::string_view file,
                                                                std::string& error) {
    CharacterDescription result;
    result.file = std::string(file);
    // The last argument turns parse exceptions off, so broken JSON comes back as a discarded value
    // and is reported like other faults.
    const nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    try {
        if (doc.is_discarded())
            Fault("file", "does not parse as JSON");
        if (!doc.is_object())
            Fault("file", "must hold an object");
        AllowKeys(doc, "file",
                  {"version", "name", "tag", "layer", "collider", "body", "controller", "character",
                   "components", "nodes", "additionalAbilityNodes"});
        auto version = doc.find("version");
        if (version == doc.end() || !version->is_number_integer())
            Fault("version", "must be a whole number");
        // Clamped while still 64 bits wide, so a huge number cannot wrap into an accepted version:
        // 4294967297 would narrow to 1, but becomes 1000 here. The message prints the number as
        // written.
        result.version = int(std::clamp<int64_t>(version->get<int64_t>(), -1, 1000));
        if (result.version != kVersion)
            Fault("version", fmt::format("{} is not a version this program reads (it reads {})",
                                         version->dump(), kVersion));
        result.name = Text(doc, "name", "name", true);
        if (result.name.empty() || result.name.find('/') != std::string::npos)
            Fault("name", "must be a non-empty name without '/'");
        result.tag = Text(doc, "tag", "tag", false, "Untagged");
        if (auto layer = doc.find("layer"); layer != doc.end()) {
            // A layer that is not a string becomes -1 and so shares the fault for unknown names;
            // an absent one keeps the description's default.
            result.layer =
                layer->is_string() ? LayerMask::NameToLayer(layer->get_ref<const std::string&>()) : -1;
            if (!layer->is_string() || result.layer < 0)
                Fault("layer", fmt::format("{} is not a known layer", layer->dump()));
        }
        if (auto collider = doc.find("collider"); collider != doc.end()) {
            if (!collider->is_object())
                Fault("collider", "must be an object");
            AllowKeys(*collider, "collider", {"size", "offset"});
            if (auto size = collider->find("size"); size != collider->end())
                result.colliderSize = Pair(*size, "collider", "size");
            if (auto offset = collider->find("offset"); offset != collider->end())
                result.colliderOffset = Pair(*offset, "collider", "offset");
            // Runs after both fields are read, and one axis at zero or below is enough to refuse
            // the file: [0, 2] fails.
            if (result.colliderSize.x <= 0 || result.colliderSize.y <= 0)
                Fault("collider", "\"size\" must be positive");
        }
        result.body = Text(doc, "body", "body", false, "Kinematic");
        // Only checked, never used to choose: Build makes the body kinematic without looking at
        // this text.
        if (result.body != "Kinematic")
            Fault("body",
                  fmt::format("\"{}\" is not a body this program builds (only \"Kinematic\")", result.body));
        // The presence test must come first, because operator[] on a const JSON object has
        // undefined behaviour for a missing key.
        if (!doc.contains("controller"))
            Fault("controller", "is missing");
        result.controller = Entry(doc["controller"], "controller");
        if (!doc.contains("character"))
            Fault("character", "is missing");
        result.character = Entry(doc["character"], "character");
        if (auto components = doc.find("components"); components != doc.end()) {
            if (!components->is_array())
                Fault("components", "must be a list");
            for (size_t i = 0; i < components->size(); ++i)
                result.components.push_back(Entry((*components)[i], fmt::format("components[{}]", i)));
        }
        // Holds the paths of the nodes read so far. A parent must already be in it, which rules
        // out cycles and lets Build create the nodes in file order.
        std::set<std::string> paths;
        if (auto nodes = doc.find("nodes"); nodes != doc.end()) {
            if (!nodes->is_array())
                Fault("nodes", "must be a list");
            for (size_t i = 0; i < nodes->size(); ++i) {
                const std::string where = fmt::format("nodes[{}]", i);
                const nlohmann::json& node = (*nodes)[i];
                if (!node.is_object())
                    Fault(where, "must be an object");
                AllowKeys(node, where, {"name", "parent", "active", "components"});
                CharacterNodeDescription description;
                description.name = Text(node, "name", where, true);
                // A '/' inside a name could be mistaken for a step down to a child when the path
                // is looked up.
                if (description.name.empty() || description.name.find('/') != std::string::npos)
                    Fault(where, "\"name\" must be a non-empty name without '/'");
                description.parent = Text(node, "parent", where, false);
                if (!description.parent.empty() && !paths.count(description.parent))
                    Fault(where, fmt::format("\"parent\" \"{}\" is not an earlier node", description.parent));
                if (auto active = node.find("active"); active != node.end()) {
                    if (!active->is_boolean())
                        Fault(where, "\"active\" must be true or false");
                    description.active = active->get<bool>();
                }
                // The whole path must be unique, not the name: two nodes called "Hand" may sit
                // under different parents, but not under the same one.
                if (!paths.insert(description.path()).second)
                    Fault(where, fmt::format("\"{}\" is there twice", description.path()));
                if (auto components = node.find("components"); components != node.end()) {
                    if (!components->is_array())
                        Fault(where, "\"components\" must be a list");
                    for (size_t j = 0; j < components->size(); ++j)
                        description.components.push_back(
                            Entry((*components)[j], fmt::format("{}.components[{}]", where, j)));
                }
                result.nodes.push_back(std::move(description));
            }
        }
        if (auto extra = doc.find("additionalAbilityNodes"); extra != doc.end()) {
            if (!extra->is_array())
                Fault("additionalAbilityNodes", "must be a list of node paths");
            for (const nlohmann::json& path : *extra) {
                // Checked after all nodes are read, so the full set of paths is known here.
                if (!path.is_string() || !paths.count(path.get<std::string>()))
                    Fault("additionalAbilityNodes",
                          fmt::format("{} is not a node of this file", path.dump()));
                result.additionalAbilityNodes.push_back(path.get<std::string>());
            }
        }
    } catch (const FileFault& fault) {
        error = fmt::format("{}: {}: {}", file, fault.where, fault.message);
        return std::nullopt;
    }

    // Every component: a known class of the right kind whose settings it reads in full.
    DescriptionResolver resolver(result);
    // Points into the result, so the description must not be moved or its lists changed until the
    // loop ends. The kind checks below also compare these addresses to recognise the controller
    // and character entries.
    std::vector<const CharacterComponentDescription*> entries = {&result.controller, &result.character};
    for (const auto& entry : result.components)
        entries.push_back(&entry);
    for (const auto& node : result.nodes)
        for (const auto& entry : node.components)
            entries.push_back(&entry);
    for (const CharacterComponentDescription* entry : entries) {
        const CharacterComponentRegistry::Entry* registered = CharacterComponentRegistry::Find(entry->type);
        if (!registered) {
            error = Describe(result.file, *entry, "\"type\" names no registered class");
            return std::nullopt;
        }
        // A component on no object is enough to test the class by dynamic_cast and to try out its
        // settings.
        std::shared_ptr<Component> loose = registered->make();
        if (entry == &result.controller && !dynamic_cast<BodyController*>(loose.get())) {
            error = Describe(result.file, *entry, "\"type\" is not a body controller");
            return std::nullopt;
        }
        if (entry == &result.character && !dynamic_cast<Character*>(loose.get())) {
            error = Describe(result.file, *entry, "\"type\" is not a character");
            return std::nullopt;
        }
        // Keeps each file to one controller and one character, so Build's later lookup of the
        // character finds the one declared under "character".
        if (entry != &result.controller && entry != &result.character &&
            (dynamic_cast<BodyController*>(loose.get()) || dynamic_cast<Character*>(loose.get()))) {
            error = Describe(result.file, *entry, "\"type\" belongs under \"controller\" or \"character\"");
            return std::nullopt;
        }
        try {
            Configure(*entry, *loose, resolver, true);
        } catch (const CharacterFileError& fault) {
            error = Describe(result.file, *entry, fault.what());
            return std::nullopt;
        }
    }
    return result;
}

void CharacterDescription::Build(GameObject& root) const {
    root.tag = tag;
    root.SetLayer(layer);
    auto* box = root.AddComponent<phys2d::BoxCollider2D>();
    box->SetSize(colliderSize);
    box->SetOffset(colliderOffset);
    root.AddComponent<phys2d::Rigidbody2D>()->bodyType = phys2d::RigidbodyType2D::Kinematic;

    // Components are collected here and configured only once all of them exist, so a setting may
    // refer to a component or node declared further down the file.
    std::vector<std::pair<const CharacterComponentDescription*, Component*>> made;
    auto add = [&](const CharacterComponentDescription& entry, GameObject& object) {
        const CharacterComponentRegistry::Entry* registered = CharacterComponentRegistry::Find(entry.type);
        if (registered)
            made.emplace_back(&entry, registered->add(object));
    };
    // Controller before character, then the other root components, then the nodes: this is also
    // the order in which they are configured below.
    add(controller, root);
    add(character, root);
    for (const auto& entry : components)
        add(entry, root);
    std::vector<GameObject*> nodeObjects;
    for (const auto& node : nodes) {
        // Parents come earlier in the file, so the parent object has already been created when its
        // child looks for it by path.
        Transform* parent = node.parent.empty() ? root.transform() : root.transform()->Find(node.parent);
        GameObject* object = GameObject::Create(node.name, parent ? parent : root.transform());
        object->SetLayer(layer);
        // Grows in step with the nodes, so index i is the object of node i; the last loop depends
        // on that.
        nodeObjects.push_back(object);
        for (const auto& entry : node.components)
            add(entry, *object);
    }

    ObjectResolver resolver(root);
    for (auto& [entry, component] : made) {
        // A fault is logged and the loop goes on, so one bad component does not stop the others
        // from being configured. It keeps whatever was set before the throw.
        try {
            Configure(*entry, *component, resolver, false);
        } catch (const CharacterFileError& fault) {
            Log::Error("{}", Describe(file, *entry, fault.what()));
        }
    }
    if (auto* owner = root.GetComponent<Character>()) {
        // Cleared first, so the file's list replaces anything already there instead of adding to
        // it.
        owner->AdditionalAbilityNodes.clear();
        for (const std::string& path : additionalAbilityNodes)
            if (Transform* node = root.transform()->Find(path))
                owner->AdditionalAbilityNodes.emplace_back(node->gameObject());
    }
    // Done last, so components are added, configured and looked up while the nodes have not yet
    // been switched off by this function.
    for (size_t i = 0; i < nodes.size(); ++i)
        if (!nodes[i].active)
            nodeObjects[i]->SetActive(false);
}

bool CharacterFile::Register(std::string_view relative) {
    // Used for messages and kept in the description; the read itself takes the relative path.
    const std::string file = std::string("content/") + std::string(relative);
    std::optional<std::string> text = Resources::ReadContentText(relative);
    if (!text) {
        Log::Error("{}: the character file cannot be read", file);
        return false;
    }
    std::string error;
    std::optional<CharacterDescription> description = CharacterDescription::Parse(*text, file, error);
    // Both failures log and return before the template is registered, so a bad file leaves no
    // half-made template behind.
    if (!description) {
        Log::Error("{}", error);
        return false;
    }
    // The callback holds a share of the description, which keeps it alive after this function
    // returns. It is const because each object built from the template reads the same one.
    auto shared = std::make_shared<const CharacterDescription>(std::move(*description));
    Template::Register(shared->templatePath(), shared->name,
                       [shared](GameObject& root) { shared->Build(root); });
    return true;
}

int CharacterFile::RegisterAll() {
    namespace fs = std::filesystem;
    const fs::path folder = Resources::ContentPath(CharacterDescription::kFolder);
    std::error_code ec;
    std::vector<std::string> names;
    // A folder that cannot be opened sets the error code and yields the end iterator, so the loop
    // runs zero times and the result is 0. The error-code forms are used so that a failure does
    // not throw.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".json")
            names.push_back(it->path().filename().string());
    // Directory order is unspecified, so sorting keeps the order of registration and of logged
    // errors the same from run to run.
    std::sort(names.begin(), names.end());
    int registered = 0;
    // A file that fails is not counted and does not stop the rest: three files with one bad give
    // 2.
    for (const std::string& name : names)
        registered += Register(std::string(CharacterDescription::kFolder) + "/" + name) ? 1 : 0;
    return registered;
}

} // namespace engine::platformer
