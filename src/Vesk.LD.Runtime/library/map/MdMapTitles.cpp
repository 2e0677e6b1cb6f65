/*
 * Turns the links between map nodes into an order, and that order into display titles. BuildTitles
 * and WalkOrder share Walk: it hands their visitor a node with the number passed down to it, and
 * what the visitor returns is passed on to that node's links. ReorderChain goes its own way over
 * the stored link uids, because it needs one straight line and not the branches. Nothing is kept
 * between calls; the lasting effect is the title set in each node.
 */
#include "Vesk.LD.Runtime/library/map/MdMapTitles.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace {

// Null entries are passed over, and with several start nodes the one earliest in the list wins.
std::shared_ptr<MdLevelData> FirstStart(const MdLevelDataList& nodes) {
    for (const auto& node : nodes)
        if (node && node->IsStartNode())
            return node;
    return nullptr;
}

// Depth-first in link order with an explicit stack, so a chain of thousands does not recurse as deep.
template <class Visit>
void Walk(const MdLevelDataList& nodes, Visit&& visit) {
    const auto start = FirstStart(nodes);
    if (!start || !start->HaveConnectedLevel())
        return;
    // The start node itself is not visited, and its later links are not followed from here.
    const auto first = start->FirstLiveLink();
    if (!first)
        return;
    std::unordered_set<int32_t> processed;
    std::vector<std::pair<std::shared_ptr<MdLevelData>, int>> stack{{first, 0}};
    while (!stack.empty()) {
        auto [node, given] = std::move(stack.back());
        stack.pop_back();
        // Checked when a node is popped, since several links may have put it on the stack before
        // its first visit. This also ends cycles.
        if (!processed.insert(node->uid).second)
            continue;
        const int number = visit(*node, given);
        const auto& links = node->LineData();
        // Pushed backwards so that the first link is popped first: with links B and C, everything
        // below B is visited before C.
        for (auto link = links.rbegin(); link != links.rend(); ++link)
            if (auto target = link->second.lock())
                stack.emplace_back(std::move(target), number);
    }
}

} // namespace

MdMapTitles::Report MdMapTitles::BuildTitles(const MdLevelDataList& nodes) {
    Report report;
    std::unordered_set<const MdLevelData*> reached;
    std::unordered_map<int, int> branchCounts;
    int mainNumber = 0;
    const auto line = [](std::string& text, const std::string& value) {
        text += value;
        text += '\n';
    };
    Walk(nodes, [&](MdLevelData& node, int given) {
        reached.insert(&node);
        int number = given;
        // For a start linked to main level X, with X linked to main level Y and branch Z: X
        // becomes L01, Y gets 1 and counts up to L02, and Z gets 1 and becomes L01A.
        switch (node.Type()) {
        case MdNodeType::Scene:
        case MdNodeType::MainLevel:
            number = ++mainNumber;
            node.SetDisplayTitle(fmt::format(MAIN_LEVEL_FORMAT, number));
            line(report.levelLines, node.DisplayTitle());
            ++report.mainLevels;
            break;
        case MdNodeType::BranchLevel: {
            // Letters are counted per number, not per parent. A branch below L01A is still given 1
            // and becomes L01B.
            const int count = ++branchCounts[given];
            node.SetDisplayTitle(
                fmt::format(BRANCH_LEVEL_FORMAT_1, given, static_cast<char>(BRANCH_SIGN + count - 1)));
            line(report.levelLines, node.DisplayTitle());
            ++report.branches;
            break;
        }
        // Other types pass the given number on, so a branch behind a blank hangs from the main
        // level before it.
        default:
            break;
        }
        if (node.Extra() == MdExtraType::Unlockable)
            line(report.extraLines, "Unlockable: " + node.DisplayTitle());
        else if (node.Extra() == MdExtraType::HiddenBranch)
            line(report.extraLines, "Hidden Branch: " + node.DisplayTitle());
        return number;
    });
    // A node cut off from the walk must not keep the number it had earlier.
    for (const auto& node : nodes)
        if (node && reached.count(node.get()) == 0)
            node->SetDisplayTitle(std::string());
    return report;
}

void MdMapTitles::UpdateDisplayTitles(const MdLevelDataList& nodes, bool report) {
    const Report result = BuildTitles(nodes);
    if (!report)
        return;
    engine::Log::Info("{0}", result.levelLines);
    engine::Log::Info("Main Level: {0}, Branch: {1}\n{2}", result.mainLevels, result.branches,
                      result.extraLines);
}

std::vector<std::shared_ptr<MdLevelData>> MdMapTitles::WalkOrder(const MdLevelDataList& nodes) {
    std::vector<std::shared_ptr<MdLevelData>> order;
    // Walk hands out plain references; this leads back to the shared pointers and leaves out
    // linked nodes that are not in the list.
    std::unordered_map<const MdLevelData*, std::shared_ptr<MdLevelData>> owners;
    for (const auto& node : nodes)
        if (node)
            owners.emplace(node.get(), node);
    Walk(nodes, [&](MdLevelData& node, int given) {
        if (const auto owner = owners.find(&node); owner != owners.end())
            order.push_back(owner->second);
        return given;
    });
    return order;
}

std::vector<std::shared_ptr<MdLevelData>> MdMapTitles::ReorderChain(const MdLevelDataList& nodes) {
    std::unordered_map<int32_t, std::shared_ptr<MdLevelData>> byUid;
    for (const auto& node : nodes)
        if (node)
            byUid.try_emplace(node->uid, node);
    std::vector<std::shared_ptr<MdLevelData>> linked;
    for (const auto& node : nodes)
        if (node && node->HaveConnectedLevel())
            linked.push_back(node);
    std::vector<std::shared_ptr<MdLevelData>> order;
    if (linked.empty())
        return order;
    std::shared_ptr<MdLevelData> current = linked.front();
    linked.erase(linked.begin());
    // Each step back removes a node from the candidates, so a cycle ends too. With A to B to C to
    // D and C first in the list, it goes C, B, A and then forwards A, B, C, D.
    for (bool found = true; found && !linked.empty();) {
        found = false;
        const int32_t target = current->uid;
        const auto before = std::find_if(linked.begin(), linked.end(),
                                         [&](const auto& node) { return node->IsConnectedToLevel(target); });
        if (before != linked.end()) {
            current = *before;
            linked.erase(before);
            found = true;
        }
    }
    while (current) {
        order.push_back(current);
        // The size check ends a cycle on the way forwards.
        if (!current->HaveConnectedLevel() || order.size() >= nodes.size() || !current->connectedLevelUIDs ||
            current->connectedLevelUIDs->empty())
            break;
        const auto next = byUid.find(current->connectedLevelUIDs->front());
        current = next == byUid.end() ? nullptr : next->second;
    }
    return order;
}
