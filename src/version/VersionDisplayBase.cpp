/*
 * Fills the version placeholders of a format string from the registered Version asset and hands
 * the result to the subclass's SetLabel once, at Start. With no asset, the raw format is shown
 * under a notice, so the asset must be enabled earlier.
 */
#include "version/VersionDisplayBase.h"

#include "version/Version.h"

namespace {

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement that contains the placeholder
    // cannot loop. The placeholder must not be empty.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

std::string VersionDisplayBase::GetFormattedString(const std::string& format) {
    Version* asset = Version::Instance();
    if (!asset)
        return "No Version asset found\n" + format;
    std::string text = format;
    ReplaceAll(text, "{v}", asset->GameVersion.Version(VersionDeliniator::Dot));
    ReplaceAll(text, "{v_}", asset->GameVersion.Version(VersionDeliniator::Underscore));
    ReplaceAll(text, "{gitHash}", asset->GitHash);
    ReplaceAll(text, "{time}", asset->BuildTimestamp);
    // Each pass uses up one "}" and puts none back, so the loop ends.
    for (size_t open; (open = text.find("{v:")) != std::string::npos;) {
        size_t close = text.find('}', open);
        if (close == std::string::npos)
            break;
        // For "{v:Name}" at 5 the brace closes at 12, so the name is the 12 - 5 - 3 = 4 characters
        // from 8.
        const std::string name = text.substr(open + 3, close - open - 3);
        ReplaceAll(text, "{v:" + name + "}", Version::GetExtraVersion(name, VersionDeliniator::Dot));
    }
    return text;
}

void VersionDisplayBase::Start() {
    SetLabel(GetFormattedString(VersionFormatString));
}
