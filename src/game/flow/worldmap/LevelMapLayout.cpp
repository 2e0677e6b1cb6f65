/*
 * Reads a map layout from JSON and checks it against the level settings. ReadFile hands the bytes
 * to Parse, which calls ReadLayout and, through it, ReadNode for each node. The small readers
 * throw LayoutError at the first fault, and Parse turns that into an empty result with one error
 * line. Check and EmptyRings work on a finished layout and collect problems instead of stopping.
 */
#include "game/flow/worldmap/LevelMapLayout.h"

#include "engine/core/Resources.h"
#include "engine/save/AtomicFile.h"
#include "game/services/LevelMapSetting.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <map>
#include <set>
#include <stdexcept>

namespace {

using Json = nlohmann::json;

// A fault in the file: ITEM and reason; Parse turns it into one error line.
struct LayoutError : std::runtime_error {
    std::string item;
    LayoutError(std::string item, const std::string& reason)
        : std::runtime_error(reason), item(std::move(item)) {}
};

// An explicit null counts as an absent key, so "scene": null leaves the field at its default.
const Json* Member(const Json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

// When the key is absent `out` is not touched, so the default comes from the struct: a node
// without "isMain" stays on the main path.
void ReadBool(const Json& object, const char* key, bool& out, const std::string& item) {
    if (const Json* value = Member(object, key)) {
        if (!value->is_boolean())
            throw LayoutError(item, fmt::format("\"{}\" is not true or false", key));
        out = value->get<bool>();
    }
}

void ReadString(const Json& object, const char* key, std::string& out, const std::string& item) {
    if (const Json* value = Member(object, key)) {
        if (!value->is_string())
            throw LayoutError(item, fmt::format("\"{}\" is not a text", key));
        out = value->get<std::string>();
    }
}

// An empty text still counts as present. For "line" it then fails the id lookup in ReadLayout,
// since no node id may be empty.
void ReadOptionalString(const Json& object, const char* key, std::optional<std::string>& out,
                        const std::string& item) {
    if (const Json* value = Member(object, key)) {
        if (!value->is_string())
            throw LayoutError(item, fmt::format("\"{}\" is not a text", key));
        out = value->get<std::string>();
    }
}

float Finite(const Json& value, const char* key, const std::string& item) {
    if (!value.is_number())
        throw LayoutError(item, fmt::format("\"{}\" is not a number", key));
    const double number = value.get<double>();
    // Tested as a double, before narrowing, so a value such as 1e300 is refused instead of being
    // converted outside the range of float.
    if (!std::isfinite(number) || std::fabs(number) > 1e7)
        throw LayoutError(item, fmt::format("\"{}\" is not a finite number", key));
    return static_cast<float>(number);
}

engine::Vector2 ReadVector(const Json& object, const char* key, engine::Vector2 fallback,
                           const std::string& item) {
    const Json* value = Member(object, key);
    if (!value)
        return fallback;
    if (!value->is_array() || value->size() != 2)
        throw LayoutError(item, fmt::format("\"{}\" is not a pair of numbers [x, y]", key));
    return {Finite((*value)[0], key, item), Finite((*value)[1], key, item)};
}

LevelMapLayoutNode ReadNode(const Json& item, size_t index) {
    if (!item.is_object())
        throw LayoutError(fmt::format("node {}", index), "not an object");
    LevelMapLayoutNode node;
    const Json* id = Member(item, "id");
    // The order matters: get_ref throws on a value that is not a string, so the type is tested
    // first. Until the id is known, errors name the node by its index, counted from 0.
    if (!id || !id->is_string() || id->get_ref<const std::string&>().empty())
        throw LayoutError(fmt::format("node {}", index), "\"id\" is missing or not a non-empty text");
    node.id = id->get<std::string>();
    const std::string name = fmt::format("node \"{}\"", node.id);
    ReadString(item, "levelName", node.levelName, name);
    node.position = ReadVector(item, "position", {}, name);
    ReadBool(item, "isEmpty", node.isEmpty, name);
    ReadBool(item, "isMain", node.isMain, name);
    ReadBool(item, "forceUnlock", node.forceUnlock, name);
    ReadBool(item, "hasHidden", node.hasHidden, name);
    ReadBool(item, "useDirectScene", node.useDirectScene, name);
    ReadOptionalString(item, "scene", node.scene, name);
    if (const Json* links = Member(item, "links")) {
        if (!links->is_array())
            throw LayoutError(name, "\"links\" is not a list of node ids");
        // The limit is tested before any link is copied.
        if (links->size() > LevelMapLayout::kMaxLinks)
            throw LayoutError(name, fmt::format("more than {} links", LevelMapLayout::kMaxLinks));
        for (const Json& link : *links) {
            if (!link.is_string())
                throw LayoutError(name, "\"links\" holds something other than a node id");
            node.links.push_back(link.get<std::string>());
        }
    }
    ReadOptionalString(item, "line", node.line, name);
    // The flag and the name must agree. A node with only an id is refused, because isEmpty
    // defaults to false while its level name is empty.
    if (node.isEmpty != node.levelName.empty())
        throw LayoutError(name,
                          node.isEmpty ? "an empty node has a level name" : "a level node has no level name");
    return node;
}

LevelMapLayout ReadLayout(const Json& doc) {
    if (!doc.is_object())
        throw LayoutError("(file)", "not a JSON object");
    LevelMapLayout layout;
    ReadString(doc, "world", layout.world, "world");
    // The struct's own value is the fallback, so a file without "mapSize" keeps (0, 90).
    layout.mapSize = ReadVector(doc, "mapSize", layout.mapSize, "mapSize");
    if (const Json* size = Member(doc, "orgOrthSize"))
        layout.orgOrthSize = Finite(*size, "orgOrthSize", "orgOrthSize");
    ReadString(doc, "firstNode", layout.firstNode, "firstNode");
    const Json* nodes = Member(doc, "nodes");
    if (!nodes || !nodes->is_array())
        throw LayoutError("nodes", "missing or not a list");
    if (nodes->size() > LevelMapLayout::kMaxNodes)
        throw LayoutError("nodes", fmt::format("more than {} nodes", LevelMapLayout::kMaxNodes));
    std::set<std::string> ids;
    std::set<std::string> levels;
    for (size_t i = 0; i < nodes->size(); ++i) {
        LevelMapLayoutNode node = ReadNode((*nodes)[i], i);
        // insert reports false in `second` when the id is already in the set, so one call both
        // tests and records it.
        if (!ids.insert(node.id).second)
            throw LayoutError(fmt::format("node \"{}\"", node.id), "the id is repeated");
        // Empty names are left out of the set; otherwise the second empty node would count as a
        // repeat.
        if (!node.levelName.empty() && !levels.insert(node.levelName).second)
            throw LayoutError(fmt::format("node \"{}\"", node.id),
                              fmt::format("the level name \"{}\" is repeated", node.levelName));
        layout.nodes.push_back(std::move(node));
    }
    // Links need a second pass, once all ids are known, because a node may link to one that comes
    // later in the file.
    for (const LevelMapLayoutNode& node : layout.nodes) {
        for (const std::string& link : node.links)
            if (!ids.count(link))
                throw LayoutError(fmt::format("node \"{}\"", node.id),
                                  fmt::format("links the unknown node \"{}\"", link));
        if (node.line && !ids.count(*node.line))
            throw LayoutError(fmt::format("node \"{}\"", node.id),
                              fmt::format("draws its line from the unknown node \"{}\"", *node.line));
    }
    // A missing first node passes here and is reported by Check; only a name that matches no node
    // is refused.
    if (!layout.firstNode.empty() && !ids.count(layout.firstNode))
        throw LayoutError("firstNode", fmt::format("names the unknown node \"{}\"", layout.firstNode));
    return layout;
}

} // namespace

const LevelMapLayoutNode* LevelMapLayout::Find(std::string_view id) const {
    const size_t index = IndexOf(id);
    // The pointer goes into `nodes`, so it holds only until that vector is changed or destroyed.
    return index < nodes.size() ? &nodes[index] : nullptr;
}

size_t LevelMapLayout::IndexOf(std::string_view id) const {
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].id == id)
            return i;
    return nodes.size();
}

std::optional<LevelMapLayout> LevelMapLayout::Parse(std::string_view text, const std::string& file,
                                                    std::string& error) {
    // With exceptions turned off, a syntax error gives a discarded value, tested next, instead of
    // a throw.
    const Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        error = fmt::format("{}: (file): not valid JSON", file);
        return std::nullopt;
    }
    try {
        return ReadLayout(doc);
    } catch (const LayoutError& fault) {
        // LayoutError is itself a std::exception, so its handler must come first or the item would
        // be lost from the message.
        error = fmt::format("{}: {}: {}", file, fault.item, fault.what());
    } catch (const std::exception& fault) {
        error = fmt::format("{}: (file): {}", file, fault.what());
    }
    return std::nullopt;
}

std::optional<LevelMapLayout> LevelMapLayout::ReadFile(const std::filesystem::path& file,
                                                       std::string& error) {
    try {
        // An empty result is reported as a missing file, while a thrown failure goes to the
        // handler below; both reach the caller through `error`.
        auto bytes = engine::save::ReadFileLimited(file, kMaxFileSize, file.string());
        if (!bytes) {
            error = fmt::format("{}: (file): no such file", file.string());
            return std::nullopt;
        }
        return Parse(*bytes, file.string(), error);
    } catch (const std::exception& fault) {
        error = fmt::format("{}: (file): {}", file.string(), fault.what());
        return std::nullopt;
    }
}

std::filesystem::path LevelMapLayout::FileOf(const std::string& mapScene) {
    // The extension is added as text, so a scene name with a dot keeps it: "a.b" gives "a.b.json".
    return engine::Resources::ContentPath(kFolder) / (mapScene + ".json");
}

std::vector<size_t> LevelMapLayout::EmptyRings() const {
    std::vector<size_t> rings;
    // Every member of a ring has its two links inside the ring.
    auto corridor = [&](const LevelMapLayoutNode& node) { return node.isEmpty && node.links.size() == 2; };
    std::vector<bool> seen(nodes.size(), false);
    for (size_t start = 0; start < nodes.size(); ++start) {
        if (seen[start] || !corridor(nodes[start]))
            continue;
        // The group is also the work queue: it grows while the loop below walks it, which is why
        // that loop uses an index and not iterators.
        std::vector<size_t> group{start};
        seen[start] = true;
        bool closed = true;
        for (size_t at = 0; at < group.size(); ++at)
            for (const std::string& link : nodes[group[at]].links) {
                const size_t index = IndexOf(link);
                if (index >= nodes.size() || !corridor(nodes[index])) {
                    // The walk goes on after finding a way out, so the rest of the corridor is
                    // marked seen and does not start a search of its own.
                    closed = false;
                    continue;
                }
                if (!seen[index]) {
                    seen[index] = true;
                    group.push_back(index);
                }
            }
        // If A, B and C are empty and each links the other two, the group closes and A's index is
        // added. If C links a level node instead of B, nothing is added. The start has the lowest
        // index in its group, as nodes are tried in order.
        if (closed)
            rings.push_back(start);
    }
    return rings;
}

// Problems are gathered in one list, so a single run reports them together.
std::vector<LevelMapLayout::Problem> LevelMapLayout::Check(const LevelMapSetting& setting) const {
    std::vector<Problem> problems;
    auto nodeItem = [](const LevelMapLayoutNode& node) { return fmt::format("node \"{}\"", node.id); };
    if (firstNode.empty())
        problems.push_back({"firstNode", "missing: a marker without a current level would stand nowhere"});
    if (world != setting.worldKey)
        problems.push_back(
            {"world", fmt::format("\"{}\" is not the setting's world \"{}\"", world, setting.worldKey)});
    for (const LevelMapLayoutNode& node : nodes)
        for (const std::string& link : node.links)
            if (link == node.id)
                problems.push_back({nodeItem(node), "links itself"});

    for (const size_t start : EmptyRings())
        problems.push_back({nodeItem(nodes[start]), "starts a ring of empty nodes with two links each"});

    // Goes from the settings to the layout: each level with a setting needs exactly one node. The
    // last loop goes the other way and finds level nodes without a setting.
    if (setting.nodeSettings)
        for (const LevelMapNodeSetting& wanted : *setting.nodeSettings) {
            // After Parse at most one node can match, since level names are unique there; a layout
            // filled in by other means could give more.
            std::vector<const LevelMapLayoutNode*> named;
            for (const LevelMapLayoutNode& node : nodes)
                if (!node.isEmpty && node.levelName == wanted.name)
                    named.push_back(&node);
            const std::string item = fmt::format("level \"{}\"", wanted.name);
            if (named.size() != 1) {
                problems.push_back(
                    {item, fmt::format("the setting's node has {} layout nodes, not one", named.size())});
                // Without exactly one node there is no clear pair whose flags could be compared.
                continue;
            }
            const LevelMapLayoutNode& node = *named.front();
            if (node.isMain != wanted.isMain)
                problems.push_back({item, "isMain differs from the setting"});
            if (node.hasHidden != wanted.hasHidden)
                problems.push_back({item, "hasHidden differs from the setting"});
            if (node.useDirectScene != wanted.useDirectScene)
                problems.push_back({item, "useDirectScene differs from the setting"});
        }
    for (const LevelMapLayoutNode& node : nodes)
        if (!node.isEmpty && !setting.GetNode(node.levelName))
            problems.push_back(
                {nodeItem(node), fmt::format("the level \"{}\" has no node setting", node.levelName)});
    return problems;
}
