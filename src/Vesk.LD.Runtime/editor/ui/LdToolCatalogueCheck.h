#pragma once
// The content check of the editor's part of the unit catalogue (`zuri --check-content`): every tool
// entry names a kind with a template, every type of the tool order and of the palette groups has a
// tool entry, the four groups the tab strip names exist, and no entry was left out for naming an
// unknown kind.

namespace engine {
class ContentReport;
}

namespace LdToolCatalogueCheck {

void Register();
void Check(engine::ContentReport& report);

} // namespace LdToolCatalogueCheck
