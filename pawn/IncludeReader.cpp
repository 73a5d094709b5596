// SPDX-License-Identifier: GPL-3.0-or-later
#include "pawn/IncludeReader.h"

#include "pawn/PawnExpression.h"
#include "pawn/PawnSource.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <unordered_map>

namespace brastel::pawn {

namespace {

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ')
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.remove_suffix(1);
    return text;
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read " + path.string());
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// One file's declarations, as table lines.
struct FileTable {
    std::string name;
    std::vector<std::string> includes;
    std::vector<std::string> lines;
};

// One version read: the preprocessor's state and the files in the order they were first read.
class VersionReader final : public Scope {
public:
    VersionReader(const IncludeFolder& folder) : folder_(folder)
    {
        rules_.joinsStrings = folder.versionNumber >= 190;
        rules_.tagofTagCrashes = folder.versionNumber < 190;
    }

    void ReadRoot(const std::string& name) { ReadFileNamed(name); }
    const std::vector<FileTable>& Files() const { return files_; }

    const Symbol* Find(std::string_view name) const override
    {
        const auto found = symbols_.find(std::string(name));
        if (found != symbols_.end())
            return &found->second;
        return CompilerConstant(name, folder_.versionNumber);
    }
    const Macro* FindMacro(std::string_view name) const override
    {
        const auto found = macros_.find(std::string(name));
        return found == macros_.end() ? nullptr : &found->second;
    }
    const CompilerRules& Rules() const override { return rules_; }

private:
    struct Condition {
        bool parsing;    // this branch is read
        bool taken;      // a branch of this "#if" was read
        bool outerSkips; // an enclosing "#if" skips it all
    };

    bool Skipping() const
    {
        return !conditions_.empty() && (!conditions_.back().parsing || conditions_.back().outerSkips);
    }

    void ReadFileNamed(const std::string& name)
    {
        if (read_.count(name))
            return;
        const std::filesystem::path path = folder_.folder / (name + ".inc");
        if (!std::filesystem::exists(path))
            return; // the folder lacks it: its names stay unknown
        read_.insert({name, files_.size()});
        const std::size_t index = files_.size();
        files_.push_back({name, {}, {}});
        const std::string source = ReadFile(path);
        const SourceReading lines = ReadSourceLines(source, 0, source.size());
        std::string code;
        const std::size_t depth = conditions_.size();
        std::string_view rest = lines.text;
        while (!rest.empty()) {
            const std::size_t lineFeed = rest.find('\n');
            const std::string_view line = rest.substr(0, lineFeed);
            rest.remove_prefix(lineFeed == std::string_view::npos ? rest.size() : lineFeed + 1);
            const std::string_view trimmed = Trimmed(line);
            if (!trimmed.empty() && trimmed[0] == '#') {
                if (!Directive(trimmed.substr(1), index))
                    break; // #endinput
                code += '\n';
                continue;
            }
            if (!Skipping())
                code.append(line);
            code += '\n';
        }
        conditions_.resize(depth);
        Declarations(code, index);
    }

    // One directive; false for "#endinput" read.
    bool Directive(std::string_view line, std::size_t file)
    {
        line = Trimmed(line);
        std::size_t wordEnd = 0;
        while (wordEnd < line.size() && IsNameChar(line[wordEnd]))
            ++wordEnd;
        const std::string_view word = line.substr(0, wordEnd);
        const std::string_view argument = Trimmed(line.substr(wordEnd));
        if (word == "if") {
            const bool outer = Skipping();
            const bool value = !outer && ConstantValue(argument, *this).value_or(0) != 0;
            conditions_.push_back({value, value, outer});
        } else if (word == "elseif" && !conditions_.empty()) {
            Condition& condition = conditions_.back();
            const bool value = !condition.outerSkips && !condition.taken &&
                               ConstantValue(argument, *this).value_or(0) != 0;
            condition.parsing = value;
            condition.taken = condition.taken || value;
        } else if (word == "else" && !conditions_.empty()) {
            Condition& condition = conditions_.back();
            condition.parsing = !condition.taken;
            condition.taken = true;
        } else if (word == "endif" && !conditions_.empty()) {
            conditions_.pop_back();
        } else if (Skipping()) {
            return true;
        } else if (word == "endinput") {
            return false;
        } else if (word == "define") {
            Define(argument, file);
        } else if (word == "undef") {
            macros_.erase(std::string(argument));
        } else if (word == "include" || word == "tryinclude") {
            std::string name(argument);
            if (!name.empty() && (name.front() == '<' || name.front() == '"'))
                name = name.substr(1, name.size() - 2);
            name = std::string(Trimmed(name));
            if (name.size() > 4 && name.ends_with(".inc"))
                name.resize(name.size() - 4);
            files_[file].includes.push_back(name);
            ReadFileNamed(name);
        }
        return true;
    }

    // "#define PATTERN TEXT": the pattern runs to the first blank outside brackets.
    void Define(std::string_view definition, std::size_t file)
    {
        std::size_t end = 0;
        int brackets = 0;
        while (end < definition.size() &&
               (brackets > 0 || static_cast<unsigned char>(definition[end]) > ' ')) {
            brackets += definition[end] == '(' ? 1 : definition[end] == ')' ? -1 : 0;
            ++end;
        }
        std::string_view pattern = definition.substr(0, end);
        std::size_t nameEnd = 0;
        while (nameEnd < pattern.size() && IsNameChar(pattern[nameEnd]))
            ++nameEnd;
        if (nameEnd == 0)
            return;
        Macro macro{std::string(pattern.substr(0, nameEnd)), std::string(pattern.substr(nameEnd)),
                    std::string(Trimmed(definition.substr(end)))};
        // A "%1" that ends the pattern would match anything: the compiler drops it.
        if (macro.pattern.size() >= 2 && macro.pattern[macro.pattern.size() - 2] == '%' &&
            std::isdigit(static_cast<unsigned char>(macro.pattern.back())))
            macro.pattern.resize(macro.pattern.size() - 2);
        files_[file].lines.push_back("D\t" + macro.name + "\t" + macro.pattern + "\t" + macro.text);
        macros_[macro.name] = std::move(macro);
    }

    // ---- declarations ------------------------------------------------------------------------

    void Declarations(const std::string& code, std::size_t file)
    {
        const std::optional<std::vector<ExpandedToken>> read = ExpandedTokens(code, *this);
        if (!read)
            throw std::runtime_error(files_[file].name + ".inc: a token that Pawn cannot read");
        tokens_ = &*read;
        at_ = 0;
        file_ = file;
        while (at_ < tokens_->size()) {
            const ExpandedToken& token = (*tokens_)[at_];
            if (IsWord(token, "native"))
                Function('N');
            else if (IsWord(token, "forward"))
                Function('W');
            else if (IsWord(token, "stock"))
                Stock();
            else if (IsWord(token, "static") || IsWord(token, "public"))
                SkipDeclaration(); // a file's own, or the plugin's
            else if (IsWord(token, "new"))
                Variables(false);
            else if (IsWord(token, "const"))
                Constants();
            else if (IsWord(token, "enum"))
                Enum();
            else
                SkipDeclaration();
        }
        tokens_ = nullptr;
    }

    static bool IsWord(const ExpandedToken& token, std::string_view word)
    {
        return token.kind == TokenKind::Name && token.text == word;
    }
    static bool IsSymbol(const ExpandedToken& token, std::string_view symbol)
    {
        return token.kind == TokenKind::Symbol && token.text == symbol;
    }
    const ExpandedToken& Peek(std::size_t ahead = 0) const
    {
        static const ExpandedToken end{};
        return at_ + ahead < tokens_->size() ? (*tokens_)[at_ + ahead] : end;
    }
    bool AtEnd() const { return at_ >= tokens_->size(); }

    // To the end of the declaration: its ";" or the "}" of its body.
    void SkipDeclaration()
    {
        ++at_;
        while (!AtEnd() && !IsSymbol(Peek(), ";")) {
            if (IsSymbol(Peek(), "{")) {
                SkipGroup("{", "}");
                return;
            }
            if (IsSymbol(Peek(), "(")) {
                SkipGroup("(", ")");
                continue;
            }
            ++at_;
        }
        ++at_;
    }

    void SkipGroup(std::string_view open, std::string_view close)
    {
        int depth = 0;
        while (!AtEnd()) {
            if (IsSymbol(Peek(), open))
                ++depth;
            else if (IsSymbol(Peek(), close) && --depth == 0) {
                ++at_;
                return;
            }
            ++at_;
        }
    }

    // "Tag:" or "{Tag, Tag}:" before a name; the first tag.
    std::string Tag()
    {
        if (Peek().kind == TokenKind::Name && Peek().glued && IsSymbol(Peek(1), ":")) {
            std::string tag = Peek().text;
            at_ += 2;
            return tag == "_" ? std::string() : tag;
        }
        if (IsSymbol(Peek(), "{")) {
            const std::size_t start = at_;
            SkipGroup("{", "}");
            if (IsSymbol(Peek(), ":")) {
                ++at_;
                const std::string first = (*tokens_)[start + 1].text;
                return first == "_" ? std::string() : first;
            }
            at_ = start;
        }
        return {};
    }

    // The text of tokens [from, to) joined with blanks.
    std::string Text(std::size_t from, std::size_t to) const
    {
        std::string text;
        for (std::size_t index = from; index < to; ++index)
            text.append(text.empty() ? "" : " ").append((*tokens_)[index].text);
        return text;
    }

    // The tokens up to the next of stops at bracket depth 0.
    std::size_t Until(std::initializer_list<std::string_view> stops)
    {
        int depth = 0;
        while (!AtEnd()) {
            const ExpandedToken& token = Peek();
            if (depth == 0 && token.kind == TokenKind::Symbol &&
                std::find(stops.begin(), stops.end(), token.text) != stops.end())
                break;
            if (IsSymbol(token, "(") || IsSymbol(token, "[") || IsSymbol(token, "{"))
                ++depth;
            else if (IsSymbol(token, ")") || IsSymbol(token, "]") || IsSymbol(token, "}"))
                --depth;
            ++at_;
        }
        return at_;
    }

    std::optional<std::int64_t> Value(std::size_t from, std::size_t to) const
    {
        return ConstantValue(Text(from, to), *this);
    }

    // "native/forward [Tag:]name(parameters)"; a stock's body is skipped.
    void Function(char kind)
    {
        ++at_;
        const std::string tag = Tag();
        if (Peek().kind != TokenKind::Name || IsWord(Peek(), "operator") || !IsSymbol(Peek(1), "(")) {
            SkipDeclaration();
            return;
        }
        const std::string name = Peek().text;
        ++at_;
        std::vector<Parameter> parameters = Parameters();
        Symbol symbol;
        symbol.kind = SymbolKind::Function;
        symbol.function = kind == 'N'   ? FunctionKind::Native
                          : kind == 'W' ? FunctionKind::Forward
                                        : FunctionKind::Stock;
        symbol.tag = tag;
        symbol.parameters = parameters;
        Add(name, symbol, std::string(1, kind) + "\t" + name + "\t" + tag + "\t" + ParameterCode(parameters));
        if (IsSymbol(Peek(), "{"))
            SkipGroup("{", "}");
        else if (IsSymbol(Peek(), "="))
            Until({";"});
        if (IsSymbol(Peek(), ";"))
            ++at_;
    }

    // "(" parameters ")": each [const] [&] [Tag:] name [dimensions] [= default], or [Tag:] "...".
    std::vector<Parameter> Parameters()
    {
        std::vector<Parameter> parameters;
        ++at_; // (
        while (!AtEnd() && !IsSymbol(Peek(), ")")) {
            Parameter parameter;
            if (IsWord(Peek(), "const"))
                ++at_;
            if (IsSymbol(Peek(), "&")) {
                parameter.kind = Parameter::Kind::Reference;
                ++at_;
            }
            Tag();
            if (IsSymbol(Peek(), "...")) {
                parameter.kind = Parameter::Kind::Variadic;
                ++at_;
            } else {
                if (Peek().kind == TokenKind::Name)
                    ++at_;
                while (IsSymbol(Peek(), "[")) {
                    ++at_;
                    const std::size_t from = at_;
                    const std::size_t to = Until({"]"});
                    if (parameter.dimensions == 0 && to > from)
                        parameter.size = Value(from, to).value_or(0);
                    ++at_;
                    ++parameter.dimensions;
                    parameter.kind = Parameter::Kind::Array;
                }
                if (IsSymbol(Peek(), "=")) {
                    parameter.hasDefault = true;
                    ++at_;
                    Until({",", ")"});
                }
            }
            parameters.push_back(parameter);
            Until({",", ")"});
            if (IsSymbol(Peek(), ","))
                ++at_;
        }
        ++at_; // )
        return parameters;
    }

    // "stock": a function, or variables.
    void Stock()
    {
        const std::size_t start = at_;
        ++at_;
        const bool constant = IsWord(Peek(), "const");
        if (constant)
            ++at_;
        Tag();
        if (Peek().kind == TokenKind::Name && IsSymbol(Peek(1), "(")) {
            at_ = start;
            Function('S');
            return;
        }
        at_ = start;
        Variables(true);
    }

    // "new/stock [const] [Tag:]name[size]... [= value], ...;"
    void Variables(bool stock)
    {
        (void)stock;
        ++at_;
        bool constant = false;
        if (IsWord(Peek(), "const")) {
            constant = true;
            ++at_;
        }
        while (!AtEnd()) {
            const std::string tag = Tag();
            if (Peek().kind != TokenKind::Name) {
                SkipDeclaration();
                return;
            }
            Symbol symbol;
            symbol.kind = SymbolKind::Variable;
            symbol.tag = tag;
            symbol.constant = constant;
            const std::string name = Peek().text;
            ++at_;
            while (IsSymbol(Peek(), "[")) {
                ++at_;
                const std::size_t from = at_;
                const std::size_t to = Until({"]"});
                if (symbol.dimensions < 2)
                    symbol.sizes[symbol.dimensions] = to > from ? Value(from, to).value_or(0) : 0;
                ++symbol.dimensions;
                ++at_;
            }
            if (IsSymbol(Peek(), "=")) {
                ++at_;
                const std::size_t from = at_;
                Until({",", ";"});
                // An array whose size its value gives: a string's cells, or the count in braces.
                if (symbol.dimensions == 1 && symbol.sizes[0] == 0) {
                    const ExpandedToken& first = (*tokens_)[from];
                    if (first.kind == TokenKind::String)
                        symbol.sizes[0] = static_cast<std::int64_t>(first.cells);
                    else if (IsSymbol(first, "{"))
                        symbol.sizes[0] = ElementCount(from);
                }
            }
            Add(name, symbol,
                "V\t" + name + "\t" + tag + "\t" + std::to_string(symbol.dimensions) + "\t" +
                    std::to_string(symbol.sizes[0]) + "\t" + std::to_string(symbol.sizes[1]) + "\t" +
                    (constant ? "1" : "0"));
            if (!IsSymbol(Peek(), ","))
                break;
            ++at_;
        }
        if (IsSymbol(Peek(), ";"))
            ++at_;
    }

    // The values in braces from tokens[from] ("{a, b, c}": 3).
    std::int64_t ElementCount(std::size_t from) const
    {
        std::int64_t count = 1;
        int depth = 0;
        for (std::size_t index = from; index < tokens_->size(); ++index) {
            const ExpandedToken& token = (*tokens_)[index];
            if (IsSymbol(token, "{") || IsSymbol(token, "(") || IsSymbol(token, "["))
                ++depth;
            else if (IsSymbol(token, "}") || IsSymbol(token, ")") || IsSymbol(token, "]")) {
                if (--depth == 0)
                    break;
            } else if (depth == 1 && IsSymbol(token, ","))
                ++count;
        }
        return count;
    }

    // "const [Tag:]NAME = value, ...;"
    void Constants()
    {
        ++at_;
        while (!AtEnd()) {
            const std::string tag = Tag();
            if (Peek().kind != TokenKind::Name || !IsSymbol(Peek(1), "=")) {
                SkipDeclaration();
                return;
            }
            const std::string name = Peek().text;
            at_ += 2;
            const std::size_t from = at_;
            const std::size_t to = Until({",", ";"});
            AddConstant(name, Value(from, to).value_or(0), tag);
            if (!IsSymbol(Peek(), ","))
                break;
            ++at_;
        }
        if (IsSymbol(Peek(), ";"))
            ++at_;
    }

    // "enum [Tag:][Name] [(op step)] { [Tag:]NAME[size] [= value], ... }"
    void Enum()
    {
        ++at_;
        std::string tag = Tag();
        std::string name;
        if (Peek().kind == TokenKind::Name) {
            name = Peek().text;
            ++at_;
            if (tag.empty())
                tag = name;
        }
        std::string op = "+=";
        std::int64_t step = 1;
        if (IsSymbol(Peek(), "(")) {
            ++at_;
            op = Peek().text;
            ++at_;
            const std::size_t from = at_;
            const std::size_t to = Until({")"});
            step = Value(from, to).value_or(1);
            ++at_;
        }
        if (!IsSymbol(Peek(), "{")) {
            SkipDeclaration();
            return;
        }
        ++at_;
        std::int64_t value = 0;
        while (!AtEnd() && !IsSymbol(Peek(), "}")) {
            std::string itemTag = Tag();
            if (itemTag.empty())
                itemTag = tag;
            if (Peek().kind != TokenKind::Name) {
                Until({",", "}"});
                if (IsSymbol(Peek(), ","))
                    ++at_;
                continue;
            }
            const std::string item = Peek().text;
            ++at_;
            std::int64_t size = 1;
            if (IsSymbol(Peek(), "[")) {
                ++at_;
                const std::size_t from = at_;
                const std::size_t to = Until({"]"});
                size = Value(from, to).value_or(1);
                ++at_;
            }
            if (IsSymbol(Peek(), "=")) {
                ++at_;
                const std::size_t from = at_;
                const std::size_t to = Until({",", "}"});
                value = Value(from, to).value_or(value);
            }
            AddConstant(item, value, itemTag);
            if (op == "<<=")
                value = static_cast<std::int32_t>(static_cast<std::uint32_t>(value) << (step & 31));
            else if (op == "*=")
                value *= step;
            else
                value += step * size;
            Until({",", "}"});
            if (IsSymbol(Peek(), ","))
                ++at_;
        }
        ++at_; // }
        if (!name.empty())
            AddConstant(name, value, tag);
        if (IsSymbol(Peek(), ";"))
            ++at_;
    }

    void AddConstant(const std::string& name, std::int64_t value, const std::string& tag)
    {
        Symbol symbol;
        symbol.kind = SymbolKind::Constant;
        symbol.value = value;
        symbol.tag = tag == "_" ? std::string() : tag;
        Add(name, symbol, "C\t" + name + "\t" + std::to_string(value) + "\t" + symbol.tag);
    }

    void Add(const std::string& name, const Symbol& symbol, std::string line)
    {
        symbols_[name] = symbol;
        files_[file_].lines.push_back(std::move(line));
    }

    const IncludeFolder& folder_;
    CompilerRules rules_;
    std::vector<FileTable> files_;
    std::map<std::string, std::size_t> read_;
    std::vector<Condition> conditions_;
    std::unordered_map<std::string, Macro> macros_;
    std::unordered_map<std::string, Symbol> symbols_;
    const std::vector<ExpandedToken>* tokens_ = nullptr;
    std::size_t at_ = 0;
    std::size_t file_ = 0;
};

std::string Joined(const std::vector<std::string>& parts, char separator)
{
    std::string joined;
    for (const std::string& part : parts)
        joined.append(joined.empty() ? "" : std::string(1, separator)).append(part);
    return joined;
}

} // namespace

std::string ReadIncludeTables(const std::vector<IncludeFolder>& folders,
                              const std::vector<std::string>& roots)
{
    std::vector<std::vector<FileTable>> versions;
    std::string table = "R\t" + Joined(roots, ',') + "\n";
    for (const IncludeFolder& folder : folders) {
        VersionReader reader(folder);
        for (const std::string& root : roots)
            reader.ReadRoot(root);
        versions.push_back(reader.Files());
        table += "@\t" + folder.version + "\t" + std::to_string(folder.versionNumber) + "\n";
    }
    // Every file once, in the order the versions first read them; each line once, with the
    // versions that have it when not all do.
    std::vector<std::string> names;
    for (const std::vector<FileTable>& files : versions) {
        for (const FileTable& file : files) {
            if (std::find(names.begin(), names.end(), file.name) == names.end())
                names.push_back(file.name);
        }
    }
    const unsigned all = (1u << versions.size()) - 1;
    for (const std::string& name : names) {
        std::vector<const FileTable*> file(versions.size(), nullptr);
        table += "F\t" + name;
        for (std::size_t version = 0; version < versions.size(); ++version) {
            for (const FileTable& candidate : versions[version]) {
                if (candidate.name == name)
                    file[version] = &candidate;
            }
            table += "\t" + (file[version] ? Joined(file[version]->includes, ',') : std::string("-"));
        }
        table += "\n";
        std::vector<std::string> written;
        for (std::size_t version = 0; version < versions.size(); ++version) {
            if (!file[version])
                continue;
            for (const std::string& line : file[version]->lines) {
                if (std::find(written.begin(), written.end(), line) != written.end())
                    continue;
                written.push_back(line);
                unsigned mask = 0;
                for (std::size_t other = 0; other < versions.size(); ++other) {
                    if (file[other] && std::find(file[other]->lines.begin(), file[other]->lines.end(),
                                                 line) != file[other]->lines.end())
                        mask |= 1u << other;
                }
                table += (mask == all ? std::string() : std::to_string(mask) + "|") + line + "\n";
            }
        }
    }
    return table;
}

std::string IncludeTablesSource(std::string_view table)
{
    std::string source =
        "// SPDX-License-Identifier: GPL-3.0-or-later\n"
        "// Written by scripts/include-tables.sh from the include files of each AMX Mod X version (see\n"
        "// pawn/IncludeReader.h); tst_include_tables holds it to them. Do not edit.\n"
        "#include \"pawn/IncludeTables.h\"\n\n"
        "namespace brastel::pawn {\n\n"
        "namespace {\n\n"
        "// clang-format off\n"
        "constexpr std::string_view Chunks[] = {\n";
    constexpr std::size_t ChunkBytes = 12000; // well below any compiler's limit for one literal
    std::size_t chunk = 0;
    bool open = false;
    for (std::size_t at = 0; at < table.size();) {
        const std::size_t lineFeed = table.find('\n', at);
        const std::size_t end = lineFeed == std::string_view::npos ? table.size() : lineFeed + 1;
        if (open && chunk + (end - at) > ChunkBytes) {
            source += "    ,\n";
            chunk = 0;
        }
        open = true;
        source += "    \"";
        for (std::size_t index = at; index < end; ++index) {
            const char c = table[index];
            if (c == '\n')
                source += "\\n";
            else if (c == '\t')
                source += "\\t";
            else if (c == '"' || c == '\\')
                source += std::string("\\") + c;
            else
                source += c;
        }
        source += "\"\n";
        chunk += end - at;
        at = end;
    }
    source += "};\n"
              "// clang-format on\n\n"
              "} // namespace\n\n"
              "std::span<const std::string_view> IncludeTableChunks()\n"
              "{\n"
              "    return Chunks;\n"
              "}\n\n"
              "} // namespace brastel::pawn\n";
    return source;
}

} // namespace brastel::pawn
