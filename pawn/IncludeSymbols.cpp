// SPDX-License-Identifier: GPL-3.0-or-later
#include "pawn/IncludeTables.h"

#include <charconv>
#include <cstdint>

namespace brastel::pawn {

namespace {

// Turns the table's text into one section for each version and answers name lookups in it. Parse
// reads the lines in order and remembers the file that each version is in, so the "@" lines must
// come first and an "F" line governs the declarations that follow it. ForVersion parses the table
// on its first call and keeps the result. An IncludeScope takes its version's section from there,
// marks the files that the plugin's roots reach, and hands those marks to each lookup.
std::vector<std::string_view> Fields(std::string_view line)
{
    std::vector<std::string_view> fields;
    while (true) {
        const std::size_t tab = line.find('\t');
        fields.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos)
            return fields;
        line.remove_prefix(tab + 1);
    }
}

// Reads as far as the digits go and ignores the error: an empty field, or one that does not start
// with a number, gives 0.
std::int64_t Number(std::string_view text)
{
    std::int64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// A line may end before its last fields; what it leaves out reads as empty, so a constant without
// a tag needs no trailing tab.
std::string_view Field(const std::vector<std::string_view>& fields, std::size_t index)
{
    return index < fields.size() ? fields[index] : std::string_view();
}

} // namespace

std::string IncludeTableText()
{
    std::string text;
    // The chunks are joined with nothing between them, so a line may start in one and end in the
    // next.
    for (const std::string_view chunk : IncludeTableChunks())
        text.append(chunk);
    return text;
}

std::unordered_map<std::string, IncludeSymbols> IncludeSymbols::Parse(std::string_view table)
{
    // versions, sections, includes and current grow together, one entry for each "@" line; the
    // position is also the number of the version's bit in a mask.
    std::vector<std::string> versions;
    std::vector<IncludeSymbols> sections;
    // Per version: the files' names, their includes by name, and the index of the current file.
    std::vector<std::vector<std::vector<std::string>>> includes;
    std::vector<std::size_t> current;
    while (!table.empty()) {
        const std::size_t lineFeed = table.find('\n');
        std::string_view line = table.substr(0, lineFeed);
        table.remove_prefix(lineFeed == std::string_view::npos ? table.size() : lineFeed + 1);
        // A declaration without a mask has every bit set and goes to each version.
        unsigned mask = ~0u;
        // The "|" counts only before the first tab, since a macro's text may hold one too. "2|N"
        // and its fields give mask 2, the second version alone, and leave the line starting at
        // "N".
        if (const std::size_t bar = line.find('|'); bar != std::string_view::npos && bar < line.find('\t')) {
            mask = static_cast<unsigned>(Number(line.substr(0, bar)));
            line.remove_prefix(bar + 1);
        }
        const std::vector<std::string_view> fields = Fields(line);
        const std::string_view kind = fields[0];
        if (kind == "@") {
            versions.emplace_back(Field(fields, 1));
            sections.emplace_back().versionNumber_ = static_cast<int>(Number(Field(fields, 2)));
            includes.emplace_back();
            // SIZE_MAX stands for no file: declarations are dropped for this version until an "F"
            // line names a file that it has.
            current.push_back(SIZE_MAX);
            continue;
        }
        if (kind == "F") {
            for (std::size_t version = 0; version < sections.size(); ++version) {
                // The first version's list is field 2, behind the kind and the name. An empty list
                // is a file that includes nothing, which is not the same as "-".
                const std::string_view list = Field(fields, 2 + version);
                if (list == "-") {
                    current[version] = SIZE_MAX;
                    continue;
                }
                current[version] = sections[version].files_.size();
                sections[version].files_.push_back({std::string(Field(fields, 1)), {}});
                // Grows in step with files_, so that includes[version][file] belongs to
                // files_[file] when the names are resolved at the end.
                std::vector<std::string>& names = includes[version].emplace_back();
                for (std::string_view rest = list; !rest.empty();) {
                    const std::size_t comma = rest.find(',');
                    names.emplace_back(rest.substr(0, comma));
                    rest.remove_prefix(comma == std::string_view::npos ? rest.size() : comma + 1);
                }
            }
            continue;
        }
        const std::string name(Field(fields, 1));
        Symbol symbol;
        bool isMacro = false;
        Macro macro;
        if (kind == "D") {
            isMacro = true;
            macro = Macro{name, std::string(Field(fields, 2)), std::string(Field(fields, 3))};
        } else if (kind == "C") {
            symbol.kind = SymbolKind::Constant;
            symbol.value = Number(Field(fields, 2));
            symbol.tag = Field(fields, 3);
        } else if (kind == "V") {
            symbol.kind = SymbolKind::Variable;
            symbol.tag = Field(fields, 2);
            symbol.dimensions = static_cast<int>(Number(Field(fields, 3)));
            symbol.sizes[0] = Number(Field(fields, 4));
            symbol.sizes[1] = Number(Field(fields, 5));
            symbol.constant = Field(fields, 6) == "1";
        } else if (kind == "N" || kind == "S" || kind == "W") {
            symbol.kind = SymbolKind::Function;
            symbol.function = kind == "N"   ? FunctionKind::Native
                              : kind == "S" ? FunctionKind::Stock
                                            : FunctionKind::Forward;
            symbol.tag = Field(fields, 2);
            symbol.parameters = ParametersFromCode(Field(fields, 3));
        } else {
            // The "R" line, empty lines and unknown kinds end up here and declare nothing.
            continue;
        }
        for (std::size_t version = 0; version < sections.size(); ++version) {
            if (!(mask & (1u << version)) || current[version] == SIZE_MAX)
                continue;
            if (isMacro)
                sections[version].macros_[name].push_back({current[version], macro});
            else
                sections[version].symbols_[name].push_back({current[version], symbol});
        }
    }

    std::unordered_map<std::string, IncludeSymbols> result;
    for (std::size_t version = 0; version < sections.size(); ++version) {
        IncludeSymbols& section = sections[version];
        // Names become indexes only now, because a file may include one whose "F" line comes
        // later. A name that the section lacks is dropped.
        for (std::size_t file = 0; file < section.files_.size(); ++file) {
            for (const std::string& include : includes[version][file]) {
                for (std::size_t other = 0; other < section.files_.size(); ++other) {
                    if (section.files_[other].name == include)
                        section.files_[file].includes.push_back(other);
                }
            }
        }
        result.emplace(versions[version], std::move(section));
    }
    return result;
}

std::vector<std::string> IncludeSymbols::Roots(std::string_view table)
{
    std::vector<std::string> roots;
    if (!table.starts_with("R\t"))
        return roots;
    // The 2 taken off is the length of "R" and its tab: in a line that holds "a,b" the line feed
    // is at 5 and the list is 3 long. Without a line feed the count stays huge and takes the rest.
    std::string_view list = table.substr(2, table.find('\n') - 2);
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        roots.emplace_back(list.substr(0, comma));
        list.remove_prefix(comma == std::string_view::npos ? list.size() : comma + 1);
    }
    return roots;
}

const IncludeSymbols* IncludeSymbols::ForVersion(std::string_view version)
{
    // Parsed once, on the first call; the map is not changed afterwards, so the pointers handed
    // out stay valid while the program runs.
    static const std::unordered_map<std::string, IncludeSymbols> sections = Parse(IncludeTableText());
    const auto found = sections.find(std::string(version));
    return found == sections.end() ? nullptr : &found->second;
}

std::vector<bool> IncludeSymbols::FilesReached(std::span<const std::string> roots) const
{
    std::vector<bool> reached(files_.size(), false);
    std::vector<std::size_t> pending;
    for (const std::string& root : roots) {
        for (std::size_t index = 0; index < files_.size(); ++index) {
            if (files_[index].name == root)
                pending.push_back(index);
        }
    }
    while (!pending.empty()) {
        const std::size_t file = pending.back();
        pending.pop_back();
        // Files may include each other in a circle; passing over those already marked is what ends
        // the loop.
        if (reached[file])
            continue;
        reached[file] = true;
        pending.insert(pending.end(), files_[file].includes.begin(), files_[file].includes.end());
    }
    return reached;
}

bool IncludeSymbols::HasFile(std::string_view name) const
{
    for (const File& file : files_) {
        if (file.name == name)
            return true;
    }
    return false;
}

// files must come from FilesReached of this same section, since the indexes differ between
// versions. A file beyond its end counts as not reached.
const Symbol* IncludeSymbols::Find(std::string_view name, const std::vector<bool>& files) const
{
    const auto found = symbols_.find(name);
    if (found == symbols_.end())
        return nullptr;
    for (const Declared<Symbol>& declared : found->second) {
        if (declared.file < files.size() && files[declared.file])
            return &declared.entry;
    }
    return nullptr;
}

const Macro* IncludeSymbols::FindMacro(std::string_view name, const std::vector<bool>& files) const
{
    const auto found = macros_.find(name);
    if (found == macros_.end())
        return nullptr;
    for (const Declared<Macro>& declared : found->second) {
        if (declared.file < files.size() && files[declared.file])
            return &declared.entry;
    }
    return nullptr;
}

IncludeScope::IncludeScope(std::string_view version, std::span<const std::string> roots)
    : table_(IncludeSymbols::ForVersion(version))
{
    // For a version that the table lacks, the number stays 0 and no file is reached: the rules are
    // then those before 1.9, and Find has just the compiler's constants.
    if (table_) {
        files_ = table_->FilesReached(roots);
        versionNumber_ = table_->VersionNumber();
    }
    // Strings joined by "+" and tagof(Tag:) as the compilers from 1.9 on read them.
    rules_.joinsStrings = versionNumber_ >= 190;
    rules_.tagofTagCrashes = versionNumber_ < 190;
}

const Symbol* IncludeScope::Find(std::string_view name) const
{
    // A declaration in the include files goes before a compiler constant of the same name.
    if (const Symbol* symbol = table_ ? table_->Find(name, files_) : nullptr)
        return symbol;
    return CompilerConstant(name, versionNumber_);
}

const Macro* IncludeScope::FindMacro(std::string_view name) const
{
    return table_ ? table_->FindMacro(name, files_) : nullptr;
}

} // namespace brastel::pawn
