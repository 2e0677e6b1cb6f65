/*
 * Reports broken links in the unit catalogue as content problems. The links are checked from the
 * bottom up: a tool entry needs a template, the order list and the catalogue groups need tool
 * entries, and each tab other than Quick needs a group of its name. Register hands Check to
 * ContentCheck, which supplies the report to fill.
 */
#include "Vesk.LD.Runtime/editor/ui/LdToolCatalogueCheck.h"

#include "Vesk.LD.Runtime/editor/ui/LdToolTabUi.h"
#include "Vesk.LD.Runtime/model/UnitSettings.h"
#include "engine/core/ContentCheck.h"
#include "engine/core/Resources.h"

#include <algorithm>
#include <string>

namespace LdToolCatalogueCheck {

void Register() {
    engine::ContentCheck::Register("unit catalogue tools", &Check);
}

void Check(engine::ContentReport& report) {
    const std::string file = UnitSettings::kContentFile;
    // The templates the catalogue names, registered as the editor's start registers them.
    UnitSettings::RegisterTemplates();
    const std::shared_ptr<UnitSettings> asset = UnitSettings::ReadFromDisk();
    // Everything below reads the asset, so a failed read is the only problem reported.
    if (!asset) {
        report.AddProblem(file, "catalogue", "cannot be read");
        return;
    }
    for (const std::string& entry : asset->leftOutEntries)
        report.AddProblem(file, entry, "names an unknown unit kind");

    // Needs an entry for the kind, a prefab name that is not empty and a resource that exists
    // under it. The search stops at the first entry of the kind, so a good second one does not
    // make up for a bad first.
    auto hasTemplate = [&](UnitType type) {
        const auto it = std::find_if(asset->prefabList.begin(), asset->prefabList.end(),
                                     [type](const LdUnitPrefabEntry& entry) { return entry.type == type; });
        return it != asset->prefabList.end() && !it->prefab.empty() && engine::Resources::Exists(it->prefab);
    };
    auto hasTool = [&](UnitType type) {
        return std::any_of(asset->toolList.begin(), asset->toolList.end(),
                           [type](const LdUnitType2ToolEntry& entry) { return entry.type == type; });
    };
    for (const LdUnitType2ToolEntry& entry : asset->toolList)
        if (!hasTemplate(entry.type))
            report.AddProblem(file, "toolList " + UnitTypeExtensions::GetName(entry.type),
                              "names a kind without a template");
    for (const ToolOrderEntry& entry : asset->toolOrderList)
        if (!hasTool(entry.type))
            report.AddProblem(file, "toolOrderList " + UnitTypeExtensions::GetName(entry.type),
                              "has no tool entry");
    // Each mention counts: a kind without a tool entry that sits in two groups gives two problems,
    // told apart by the group's title.
    for (const ToolCatalogueEntry& group : asset->toolCatalogueList)
        for (const ToolOrderEntry& entry : group.data)
            if (!hasTool(entry.type))
                report.AddProblem(file,
                                  "toolCatalogueList \"" + group.title + "\" " +
                                      UnitTypeExtensions::GetName(entry.type),
                                  "has no tool entry");
    for (int tab = 0; tab < static_cast<int>(LdToolTabUi::TABS.size()); ++tab) {
        // The Quick palette is filled from the history, so no group has to carry its name.
        if (tab == LdToolTabUi::TAB_RECENT)
            continue;
        const std::string title = LdToolTabUi::TABS[tab];
        // The same exact comparison as in LdToolBarUi::OnSelectToolTab, so a group "main" does not
        // serve the tab "Main". A group that no tab names is not reported.
        if (std::none_of(asset->toolCatalogueList.begin(), asset->toolCatalogueList.end(),
                         [&](const ToolCatalogueEntry& group) { return group.title == title; }))
            report.AddProblem(file, "toolCatalogueList", "has no group \"" + title + "\" for its tab");
    }
}

} // namespace LdToolCatalogueCheck
