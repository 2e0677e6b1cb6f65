/*
 * Picks levels by the unit kinds they hold and copies them into one folder, and rewrites the theme
 * or the names of levels below a folder. A filter text goes through KeptLines, Pieces and
 * ParseFolderFilterText, and StaticCollectRaw hands each filter with sources to StaticCollect,
 * which resolves the folders, tests their levels and copies the matches. Short paths pass FolderOf
 * first, which refuses them or turns them into full paths. A folder or level that fails is passed
 * over and the run goes on, so the report or the count tells what was done.
 */
#include "Vesk.LD.Runtime/library/LdLevelFolderCreator.h"
#include "Vesk.LD.Runtime/library/LevelCreator.h"
#include "Vesk.LD.Runtime/model/LdDataHelper.h"
#include "Vesk.LD.Runtime/model/LdDataManager.h"
#include "Vesk.LD.Runtime/model/LevelData.h"
#include "Vesk.LD.Runtime/model/LevelNaming.h"
#include "engine/core/Log.h"
#include "engine/text/ShownName.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace {

// The closing blank belongs to the marker, so "@filter:" at the very end of a line starts no new
// piece.
constexpr std::string_view kFilterMarker = "@filter: ";
constexpr std::string_view kBlanks = " \t\r\n\f\v";

std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(kBlanks);
    // A text of blanks alone ends here; going on would call substr with npos as its start, which
    // throws.
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(kBlanks);
    return std::string(text.substr(first, last - first + 1));
}

struct Line {
    // The number counts from one over the raw text, skipped lines included, so an error names the
    // line as an editor shows it.
    std::string text;
    int number = 0;
};

// Cut at line feeds, without empty lines and "#" lines; each kept line is cut again at carriage
// returns, a carriage return before the line feed being part of the break.
std::vector<Line> KeptLines(const std::string& raw) {
    std::vector<Line> lines;
    std::size_t start = 0;
    // After the last line start lies one past the size, which ends the loop. A text that ends in a
    // line feed gives one more, empty line, which is dropped below.
    for (int number = 1; start <= raw.size(); ++number) {
        std::size_t end = raw.find('\n', start);
        if (end == std::string::npos)
            end = raw.size();
        std::string_view line(raw.data() + start, end - start);
        start = end + 1;
        // This test sees the line before its carriage return is taken off, so a line holding only
        // that return is kept as an empty text. A "#" counts only as the very first character: " #
        // x" is kept.
        if (line.empty() || line.front() == '#')
            continue;
        if (line.back() == '\r')
            line.remove_suffix(1);
        std::size_t from = 0;
        for (;;) {
            const std::size_t cr = line.find('\r', from);
            lines.push_back(
                {std::string(line.substr(from, cr == std::string_view::npos ? cr : cr - from)), number});
            if (cr == std::string_view::npos)
                break;
            from = cr + 1;
        }
    }
    return lines;
}

// The pieces between the markers; the text after a marker starts its piece's first line.
std::vector<std::vector<Line>> Pieces(const std::vector<Line>& lines) {
    // One piece exists from the start, so text ahead of the first marker has a place to go. When
    // the text opens with a marker that piece stays empty and becomes a filter without sources,
    // which StaticCollectRaw passes over.
    std::vector<std::vector<Line>> pieces(1);
    for (const Line& line : lines) {
        std::size_t from = 0;
        for (std::size_t at; (at = line.text.find(kFilterMarker, from)) != std::string::npos;) {
            // For "x@filter: y" the "x" still goes to the current piece, and "y" opens the next
            // one.
            if (at > from)
                pieces.back().push_back({line.text.substr(from, at - from), line.number});
            pieces.emplace_back();
            from = at + kFilterMarker.size();
        }
        pieces.back().push_back({line.text.substr(from), line.number});
    }
    return pieces;
}

bool Contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

// The level folders below a folder, at any depth, once each.
std::vector<std::string> LevelFoldersBelow(const std::string& full) {
    std::vector<std::string> folders;
    LdDataHelper::GetFolderPathsContainExtension(full, LdDataManager::ZLV, folders,
                                                 LdDataHelper::FileSort::None);
    // std::unique drops only neighbouring repeats, so this counts on the entries of one folder
    // standing next to each other.
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    return folders;
}

// A target or source short path the library may use; none, with one error, otherwise.
std::optional<std::string> FolderOf(const char* what, const std::string& shortPath, bool write) {
    std::string why;
    if (!LdDataHelper::IsSafeShortPath(shortPath, &why)) {
        engine::Log::Error("{0} refused: the folder \"{1}\" {2}", what, engine::ShownName(shortPath), why);
        return std::nullopt;
    }
    // Only writing is barred from the shipped folders; they may still be named as sources.
    if (write && LdDataManager::IsShortPathInResFolder(shortPath)) {
        engine::Log::Error("{0} refused: the shipped folder \"{1}\" is read only", what,
                           engine::ShownName(shortPath));
        return std::nullopt;
    }
    return LdDataManager::ShortToFullPath(shortPath);
}

// Works on the text alone, without touching the disk: "Packs/Caves/Level 3" gives "Level 3", and
// ParentName gives "Caves".
std::string LastPart(const std::string& path) {
    return fs::path(path).lexically_normal().filename().string();
}

std::string ParentName(const std::string& path) {
    return fs::path(path).lexically_normal().parent_path().filename().string();
}

} // namespace

std::vector<UnitType> LdLevelFolderCreator::GetUnitFilterList(const std::string& typeRawString) {
    std::vector<UnitType> types;
    // A name the enum does not know drops out without an error, so a misspelt include is not
    // demanded of a level either. Repeated names stay in the list.
    for (const Line& line : KeptLines(typeRawString))
        if (const auto value = EnumInfoOf(UnitType{}).ValueOf(Trim(line.text)))
            types.push_back(static_cast<UnitType>(*value));
    return types;
}

std::vector<LdLevelFolderCreator::Filter>
LdLevelFolderCreator::ParseFolderFilterText(const std::string& rawString, const std::string& label) {
    std::vector<Filter> filters;
    for (const std::vector<Line>& piece : Pieces(KeptLines(rawString))) {
        Filter filter;
        std::size_t sourceLines = 0;
        for (std::size_t i = 0; i < piece.size(); ++i) {
            const std::string& text = piece[i].text;
            // The first heading found in the line decides which of the filter's three texts takes
            // the lines that follow.
            std::string* list = Contains(text, "@Source Folders:")       ? &filter.sourceFoldersRaw
                                : Contains(text, "@Unit Types Include:") ? &filter.unitTypesInclude
                                : Contains(text, "@Unit Types Exclude:") ? &filter.unitTypesExclude
                                                                         : nullptr;
            // With the heading at index 2, index 3 is taken as the bracket line unread, and the
            // entries run from index 4 to the line that holds "]".
            if (list) {
                // The line after the heading holds the opening bracket; a list without its closing
                // line ends with the filter.
                for (i += 2; i < piece.size() && !Contains(piece[i].text, "]"); ++i) {
                    // The count runs over all source lists of one filter together. Lines past the
                    // limit are still stepped through, so that the closing bracket is found and
                    // the rest of the filter is read.
                    if (list == &filter.sourceFoldersRaw && ++sourceLines > kMaxSourceLines) {
                        if (sourceLines == kMaxSourceLines + 1)
                            engine::Log::Error(
                                "The {0}, line {1}: more than {2} source lines; the rest are left out",
                                engine::ShownName(label), piece[i].number, kMaxSourceLines);
                        continue;
                    }
                    *list += Trim(piece[i].text);
                    *list += '\n';
                }
                // Here i stands on the closing line, and the outer loop's step moves past it.
                continue;
            }
            if (Contains(text, "@Operations:")) {
                // A heading on the piece's last line has no value line; the empty text then fails
                // the test below like any other non-number.
                const std::string value = i + 1 < piece.size() ? Trim(piece[i + 1].text) : std::string();
                int parsed = 0;
                const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), parsed);
                // The whole value has to be the number: "2x" stops before the "x" and is refused,
                // as is a number too large for an int.
                if (value.empty() || error != std::errc() || end != value.data() + value.size()) {
                    engine::Log::Error("The {0}, line {1}: \"@Operations:\" is not followed by a number",
                                       engine::ShownName(label), piece[i].number);
                    // The filter being read is not yet in the list, so it is lost together with
                    // the pieces after it.
                    return filters;
                }
                filter.operation = parsed;
                ++i;
            }
        }
        filters.push_back(std::move(filter));
    }
    return filters;
}

// The filters run one after another into the same target, so a later one finds the copies of an
// earlier one there and picks other names for its own.
std::vector<std::string> LdLevelFolderCreator::StaticCollectRaw(const std::string& rawString,
                                                                const std::string& targetFolder,
                                                                bool checkOnly, const std::string& label) {
    std::vector<std::string> reports;
    for (const Filter& filter : ParseFolderFilterText(rawString, label))
        if (!Trim(filter.sourceFoldersRaw).empty())
            reports.push_back(StaticCollect(filter.sourceFoldersRaw, filter.unitTypesInclude,
                                            filter.unitTypesExclude, filter.operation, targetFolder,
                                            checkOnly));
    return reports;
}

std::string LdLevelFolderCreator::StaticCollect(const std::string& sourceFoldersRaw,
                                                const std::string& unitTypesInclude,
                                                const std::string& unitTypesExclude, int operation,
                                                const std::string& targetFolder, bool checkOnly) {
    std::vector<std::string> sources;
    // One slash anywhere in the text makes every line a folder path, so paths and search texts
    // cannot be mixed in one list.
    if (Contains(sourceFoldersRaw, SLASH)) {
        for (const Line& line : KeptLines(sourceFoldersRaw))
            sources.push_back(Trim(line.text));
    } else {
        // Without any slash the lines are texts to look for in the library's folder paths.
        for (const Line& line : KeptLines(sourceFoldersRaw)) {
            const std::string text = Trim(line.text);
            if (text.empty())
                continue;
            // The folders found are full paths and are turned into short ones, the form FolderOf
            // checks. Those with "Misc" in their path are left out.
            for (const std::string& folder : LdDataManager::GetLevelFoldersContain(text))
                if (!Contains(folder, "Misc"))
                    sources.push_back(LdDataManager::FullToShortPath(folder));
        }
    }
    const std::vector<UnitType> include = GetUnitFilterList(unitTypesInclude);
    const std::vector<UnitType> exclude = GetUnitFilterList(unitTypesExclude);
    // The lists keep the text's order and repeats for the report; the sets hold each kind once,
    // which the count for "contains all" below depends on.
    const std::set<UnitType> includeSet(include.begin(), include.end());
    const std::set<UnitType> excludeSet(exclude.begin(), exclude.end());

    std::string report;
    if (!include.empty()) {
        report += "====== Unit Types Include:\n";
        for (UnitType type : include)
            report += UnitTypeExtensions::GetName(type) + '\n';
    }
    if (!exclude.empty()) {
        report += "====== Unit Types Exclude:\n";
        for (UnitType type : exclude)
            report += UnitTypeExtensions::GetName(type) + '\n';
    }

    std::vector<std::string> matches;
    for (const std::string& source : sources) {
        // This also drops the empty texts that lines of blanks leave.
        if (source.size() < 4)
            continue;
        // The first blank ends the folder and the rest are name fragments: "Packs/Caves Boss Ice"
        // searches "Packs/Caves" for levels whose name holds "Boss" or "Ice". Without a blank the
        // whole text is the folder and its levels are not narrowed by name.
        const std::size_t blank = source.find(' ');
        const std::string folder = source.substr(0, blank);
        std::vector<std::string> fragments;
        if (blank != std::string::npos) {
            const std::string rest = Trim(std::string_view(source).substr(blank));
            for (std::size_t from = 0; from < rest.size();) {
                const std::size_t next = std::min(rest.find(' ', from), rest.size());
                // Two blanks in a row give an empty part, which has to go: an empty fragment is
                // found in every name and would switch the narrowing off.
                if (std::string part = Trim(std::string_view(rest).substr(from, next - from)); !part.empty())
                    fragments.push_back(std::move(part));
                from = next + 1;
            }
        }
        const auto full = FolderOf("Collecting levels", folder, false);
        if (!full)
            continue;
        // The heading with the match count belongs above the folder's lines but is known only
        // after them, so its place is kept here and filled in later.
        const std::size_t mark = report.size();
        int folderMatches = 0;
        for (const std::string& levelFolder : LevelFoldersBelow(*full)) {
            const std::string name = LastPart(levelFolder);
            if (!fragments.empty() && std::none_of(fragments.begin(), fragments.end(),
                                                   [&](const auto& f) { return Contains(name, f); }))
                continue;
            const std::string shortPath = LdDataManager::FullToShortPath(levelFolder);
            // A folder that has no short path is read by its full path instead.
            const auto level = LdDataManager::GetLevelDataByPath(shortPath.empty() ? levelFolder : shortPath);
            if (!level)
                continue;
            // Each kind counts once per level, so ten units of one included kind are one hit.
            std::set<UnitType> types;
            for (const UnitData& record : level->unitDataList)
                types.insert(record.type);
            bool rejected = false;
            std::size_t hits = 0;
            for (UnitType type : types) {
                // A kind named in both lists does not reject the level: include wins over exclude.
                rejected = rejected || (excludeSet.contains(type) && !includeSet.contains(type));
                hits += includeSet.contains(type) ? 1 : 0;
            }
            // With two included kinds, a level holding one of them has one hit: operation 2 takes
            // it, operation 1 does not. With no includes, operation 1 takes every level that is
            // not rejected (0 == 0) and operation 2 takes none. Other operations, the default 0
            // among them, match nothing.
            const bool accepted =
                !rejected && ((operation == 2 && hits >= 1) || (operation == 1 && hits == includeSet.size()));
            if (!accepted)
                continue;
            matches.push_back(levelFolder);
            ++folderMatches;
            report += (shortPath.empty() ? levelFolder : shortPath) + '\n';
        }
        if (folderMatches > 0)
            report.insert(mark, fmt::format("====== Match: {0}, Folder: {1}\n", folderMatches, folder));
    }
    report.insert(0, fmt::format("Total match: {0}\n", matches.size()));

    // A check ends with the report and leaves the disk as it was. The target is resolved only when
    // there is something to copy, so a bad one gives no error before that.
    if (!checkOnly && !matches.empty()) {
        if (const auto target = FolderOf("Collecting levels", targetFolder, true)) {
            std::set<std::string> taken;
            for (const std::string& match : matches) {
                // The target may already hold a level of that name, or two sources give one name:
                // copying over it would mix two levels' files into one folder.
                std::string name = ParentName(match) + ' ' + LastPart(match);
                // "Packs/Caves/Level 3" is wanted as "Caves Level 3". The wanted name is kept so
                // that the report can show when another had to be taken.
                const std::string wanted = name;
                std::error_code error;
                while (taken.contains(name) || fs::exists(fs::path(*target) / name, error))
                    name = LevelNaming::GetUniqueName(name);
                // A failed copy takes no name and the next match is tried, though its path is
                // already in the report as a match.
                if (LdDataHelper::RenameAndCopyFolderTo(match, name, *target).empty())
                    continue;
                taken.insert(name);
                if (name != wanted)
                    report += fmt::format("Copied {0} as {1}\n", wanted, name);
            }
        }
    }
    engine::Log::Info("{0}", report);
    return report;
}

void LdLevelFolderCreator::Collect() {
    // The report is dropped here, as StaticCollect has logged it.
    StaticCollect(sourceFoldersRaw, unitTypesInclude, unitTypesExclude, operation, targetFolder, false);
}

int LdLevelFolderCreator::SetFolderTheme(const std::string& targetFolder, const std::string& themeKey,
                                         const std::string& filterTag) {
    const auto full = FolderOf("Setting a folder's theme", targetFolder, true);
    if (!full)
        return 0;
    int written = 0;
    for (const std::string& levelFolder : LevelFoldersBelow(*full)) {
        if (!filterTag.empty() && !Contains(LastPart(levelFolder), filterTag))
            continue;
        const auto level = LdDataManager::GetLevelDataByPath(levelFolder);
        if (!level)
            continue;
        level->themeKey = themeKey;
        // Only levels that were saved are counted, so a count below the number of levels can mean
        // a filtered, unreadable or unsaved one.
        written += LdDataManager::SaveLevelDataByPath(*level, levelFolder) ? 1 : 0;
    }
    return written;
}

std::string LdLevelFolderCreator::NameWithoutTags(const std::string& levelName) {
    std::optional<std::vector<std::string>> tags;
    // A name without tags comes back exactly as given, blanks at its ends included.
    if (!LevelData::GetTagsFromLevelName(levelName, tags) || !tags)
        return levelName;
    // Longer tags first, so that taking "#1" out does not break "#12" apart.
    std::sort(tags->begin(), tags->end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    // "#12 Cave #1" loses "#12", then "#1", and " Cave " is trimmed to "Cave". Had "#1" gone
    // first, the front would have become "2 Cave". Each search goes on from the cut, so a tag
    // repeated right behind it is caught too.
    std::string name = levelName;
    for (const std::string& tag : *tags)
        for (size_t at = name.find(tag); at != std::string::npos; at = name.find(tag, at))
            name.erase(at, tag.size());
    const size_t first = name.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

int LdLevelFolderCreator::ClearTags(const std::string& targetFolder) {
    const auto full = FolderOf("Clearing tags", targetFolder, true);
    if (!full)
        return 0;
    int renamed = 0;
    for (const std::string& levelFolder : LevelFoldersBelow(*full)) {
        const std::string name = LastPart(levelFolder);
        // A name made of tags alone comes back empty, and RenameLevelIn then builds a name from
        // the level's contents. It also writes the name it settled on into this variable, which is
        // why it is not const.
        std::string newName = NameWithoutTags(name);
        if (newName == name)
            continue;
        // A nested level is renamed where it lies, never into the opened folder.
        const std::string parent =
            std::filesystem::path(levelFolder).lexically_normal().parent_path().string();
        renamed += LevelCreator::RenameLevelIn(parent, name, newName) ? 1 : 0;
    }
    return renamed;
}
