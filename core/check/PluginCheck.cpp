// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/check/PluginCheck.h"

#include "core/TextScan.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>

namespace brastel {

std::string_view SeverityName(Severity severity)
{
    return severity == Severity::Error ? "error" : "warning";
}

namespace {

// ---- text ----------------------------------------------------------------------------------

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '@'; }
bool IsNameChar(char c) { return IsNameStart(c) || IsDigit(c); }

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool HasNonAscii(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// The user's text inside a message: at most 40 characters, control characters shown as "·",
// between guillemets.
std::string Shown(std::string_view text)
{
    constexpr std::size_t MaxCharacters = 40;
    std::string shown = "«";
    std::size_t offset = 0;
    for (std::size_t characters = 0; offset < text.size() && characters < MaxCharacters; ++characters) {
        const auto [character, length] = character_encoding::DecodeOne(text, offset);
        if (character < 0x20 || character == 0x7F)
            shown += "·";
        else
            shown.append(text.substr(offset, length));
        offset += length;
    }
    if (offset < text.size())
        shown += "…";
    return shown + "»";
}

// "1 знак", "3 знака", "5 знаков".
std::string CountOf(std::size_t count, const char* one, const char* few, const char* many)
{
    const std::size_t lastTwo = count % 100;
    const std::size_t last = count % 10;
    const char* form = many;
    if (last == 1 && lastTwo != 11)
        form = one;
    else if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14))
        form = few;
    return std::to_string(count) + " " + form;
}

std::string Bytes(std::size_t count) { return CountOf(count, "байт", "байта", "байт"); }

// ---- rules for texts inside a string literal --------------------------------------------------

struct Problem {
    Severity severity;
    const char* code;
    std::string message;  // follows the field's label
};

// The escape character of Pawn is "^"; these may follow it alone.
constexpr auto SingleEscapes = [] {
    std::array<bool, 256> escapes{};
    for (const unsigned char c : std::string_view("\"^'%nrtabefv"))
        escapes[c] = true;
    return escapes;
}();

// An escape sequence: where it ends, and whether Pawn has it.
struct Escape {
    std::size_t end;
    bool known;
};

// The escape sequence that starts with the "^" at text[at]. The character after "^" always
// belongs to it, and so do the digits of a number (decimal, or hex after x) with its ";".
Escape EscapeAt(std::string_view text, std::size_t at)
{
    if (at + 1 == text.size())
        return {text.size(), false};
    const char next = text[at + 1];
    if (SingleEscapes[static_cast<unsigned char>(next)])
        return {at + 2, true};
    std::size_t end = at + 2;
    if (IsDigit(next) || (next == 'x' && end < text.size() && IsHexDigit(text[end]))) {
        const auto isDigit = next == 'x' ? IsHexDigit : IsDigit;
        while (end < text.size() && isDigit(text[end]))
            ++end;
        if (end < text.size() && text[end] == ';')
            ++end;
        return {end, true};
    }
    return {end, false};
}

Problem CaretAtEnd()
{
    return {Severity::Error, "bad-escape",
            "текст кончается знаком ^: он экранирует закрывающую кавычку, и плагин не скомпилируется. "
            "Уберите ^ или напишите ^^."};
}

Problem UnknownEscape(std::string_view text, std::size_t at)
{
    const std::size_t length = character_encoding::DecodeOne(text, at + 1).second;
    return {Severity::Error, "bad-escape",
            Shown(text.substr(at, 1 + length)) +
                " — такой последовательности в Pawn нет, и плагин не скомпилируется. После ^ может стоять "
                "\" ^ ' % n r t a b e f v, число или x с шестнадцатеричными цифрами; сам знак ^ пишется ^^."};
}

std::vector<Problem> StringLiteralProblems(std::string_view text)
{
    std::vector<Problem> problems;
    bool quote = false, lineFeed = false, nul = false, badEscape = false;
    // After a new problem the rest of the text matters only while it holds a byte of one not
    // found yet.
    const auto goOnFrom = [&](std::size_t next) {
        const std::string_view rest = text.substr(next);
        const auto holds = [&](char c) { return rest.find(c) != std::string_view::npos; };
        const bool more = (!quote && holds('"')) || (!lineFeed && holds('\n')) || (!nul && holds('\0')) ||
                          (!badEscape && holds('^'));
        return more ? next : text.size();
    };
    ForEachStringSpecial(text, [&](std::size_t at) -> std::size_t {
        const char c = text[at];
        if (c == '^') {
            const Escape escape = EscapeAt(text, at);
            if (escape.known || badEscape)
                return escape.end;
            badEscape = true;
            problems.push_back(escape.end == at + 1 ? CaretAtEnd() : UnknownEscape(text, at));
            return goOnFrom(escape.end);
        }
        if (c == '"') {
            if (quote)
                return at + 1;
            quote = true;
            problems.push_back({Severity::Error, "unescaped-quote",
                                "кавычка \" закончит строку в плагине, и он не скомпилируется. Пишите ^\" "
                                "вместо \" (знак экранирования в Pawn — ^, а не \\)."});
        } else if (c == '\n') {
            if (lineFeed)
                return at + 1;
            lineFeed = true;
            problems.push_back({Severity::Error, "line-feed",
                                "перевод строки внутри текста не даст скомпилировать плагин. Уберите его; "
                                "новую строку в игре даёт ^n."});
        } else {
            if (nul)
                return at + 1;
            nul = true;
            problems.push_back({Severity::Error, "nul", "знак NUL внутри текста не даст скомпилировать плагин. "
                                                        "Уберите его."});
        }
        return goOnFrom(at + 1);
    });
    return problems;
}

// ---- rules for texts written as code ---------------------------------------------------------

constexpr std::array<std::string_view, 29> FlagConstants = {
    "ADMIN_ALL", "ADMIN_IMMUNITY", "ADMIN_RESERVATION", "ADMIN_KICK", "ADMIN_BAN", "ADMIN_SLAY",
    "ADMIN_MAP", "ADMIN_CVAR", "ADMIN_CFG", "ADMIN_CHAT", "ADMIN_VOTE", "ADMIN_PASSWORD", "ADMIN_RCON",
    "ADMIN_LEVEL_A", "ADMIN_LEVEL_B", "ADMIN_LEVEL_C", "ADMIN_LEVEL_D", "ADMIN_LEVEL_E", "ADMIN_LEVEL_F",
    "ADMIN_LEVEL_G", "ADMIN_LEVEL_H", "ADMIN_MENU", "ADMIN_BAN_TEMP", "ADMIN_ADMIN", "ADMIN_USER",
    // Not admin flags, but expressions of the same kind that the compiler takes.
    "true", "false", "cellmax", "cellmin",
};

bool IsFlagConstant(std::string_view name)
{
    return std::find(FlagConstants.begin(), FlagConstants.end(), name) != FlagConstants.end();
}

// A decimal number or 0x with hex digits, the whole of text.
bool IsWholeNumberToken(std::string_view text)
{
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        return std::all_of(text.begin() + 2, text.end(), IsHexDigit);
    return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

enum class TokenKind { Name, Number, String, Symbol, End };

struct Token {
    TokenKind kind;
    std::string_view text;
};

std::vector<Token> Tokens(std::string_view text)
{
    std::vector<Token> tokens;
    std::size_t at = 0;
    while (at < text.size()) {
        const char c = text[at];
        if (IsBlank(c)) {
            ++at;
            continue;
        }
        std::size_t end = at + 1;
        TokenKind kind = TokenKind::Symbol;
        if (IsNameStart(c)) {
            kind = TokenKind::Name;
            while (end < text.size() && (IsNameChar(text[end]) || text[end] == ':'))
                ++end;
        } else if (IsDigit(c)) {
            kind = TokenKind::Number;
            while (end < text.size() && IsNameChar(text[end]))
                ++end;
        } else if (c == '"' || c == '\'') {
            kind = TokenKind::String;
            while (end < text.size() && text[end] != c) {
                if (text[end] == '^')
                    ++end;
                ++end;
            }
            end = std::min(end + 1, text.size());
        } else if (c == '<' && end < text.size() && text[end] == '<') {
            ++end;
        }
        tokens.push_back({kind, text.substr(at, end - at)});
        at = end;
    }
    tokens.push_back({TokenKind::End, {}});
    return tokens;
}

// expression := shift (("|" | "+") shift)*;  shift := primary ("<<" primary)*;
// primary := flag constant | number | "(" expression ")"
class FlagParser {
public:
    explicit FlagParser(const std::vector<Token>& tokens) : tokens_(tokens) {}

    bool ParsesWhole() { return Expression() && Peek().kind == TokenKind::End; }

private:
    const Token& Peek() const { return tokens_[at_]; }
    bool Accept(std::string_view symbol)
    {
        if (Peek().kind != TokenKind::Symbol || Peek().text != symbol)
            return false;
        ++at_;
        return true;
    }
    bool Expression()
    {
        if (!Shift())
            return false;
        while (Accept("|") || Accept("+")) {
            if (!Shift())
                return false;
        }
        return true;
    }
    bool Shift()
    {
        if (!Primary())
            return false;
        while (Accept("<<")) {
            if (!Primary())
                return false;
        }
        return true;
    }
    bool Primary()
    {
        const Token& token = Peek();
        if ((token.kind == TokenKind::Name && IsFlagConstant(token.text)) ||
            (token.kind == TokenKind::Number && IsWholeNumberToken(token.text))) {
            ++at_;
            return true;
        }
        return Accept("(") && Expression() && Accept(")");
    }

    const std::vector<Token>& tokens_;
    std::size_t at_ = 0;
};

bool BracketsBalance(const std::vector<Token>& tokens)
{
    int depth = 0;
    for (const Token& token : tokens) {
        if (token.kind != TokenKind::Symbol)
            continue;
        if (token.text == "(")
            ++depth;
        else if (token.text == ")" && --depth < 0)
            return false;
    }
    return depth == 0;
}

constexpr const char* FlagExample = "Впишите флаг, например ADMIN_LEVEL_H, или несколько через |.";

std::vector<Problem> AccessFlagProblems(std::string_view text)
{
    if (Trimmed(text).empty())
        return {{Severity::Error, "bad-flag", std::string("поле пустое, и плагин не скомпилируется. ") + FlagExample}};
    const std::vector<Token> tokens = Tokens(text);
    if (!BracketsBalance(tokens))
        return {{Severity::Error, "bad-flag",
                 Shown(text) + " — скобки не сходятся, и плагин не скомпилируется. Закройте каждую скобку."}};
    if (FlagParser(tokens).ParsesWhole())
        return {};
    for (std::size_t index = 0; index + 1 < tokens.size(); ++index) {
        const Token& token = tokens[index];
        const bool call = tokens[index + 1].kind == TokenKind::Symbol && tokens[index + 1].text == "(";
        if (token.kind == TokenKind::Name && !call && !IsFlagConstant(token.text))
            return {{Severity::Error, "unknown-flag",
                     Shown(token.text) + " — такого флага нет (большие и маленькие буквы различаются), и "
                                         "плагин не скомпилируется. " + FlagExample}};
        if (token.kind == TokenKind::Number && !IsWholeNumberToken(token.text))
            return {{Severity::Error, "bad-flag",
                     Shown(token.text) + " — не число, и плагин не скомпилируется. " + FlagExample}};
    }
    return {{Severity::Warning, "odd-flag",
             Shown(text) + " — не похоже на флаг доступа; проверьте, что плагин скомпилируется и пускает "
                           "нужных игроков. " + FlagExample}};
}

std::vector<Problem> WholeNumberProblems(std::string_view text)
{
    std::string_view number = Trimmed(text);
    if (number.empty())
        return {{Severity::Error, "bad-number", "поле пустое, и плагин не скомпилируется. Впишите целое число, "
                                                "например 100."}};
    if (number.front() == '+' || number.front() == '-')
        number = Trimmed(number.substr(1));
    if (IsWholeNumberToken(number))
        return {};
    // digits "." digits, with an exponent or not: a rational number, which compiles with a tag
    // mismatch and gives the game a wrong value.
    const std::size_t point = number.find('.');
    if (point != std::string_view::npos && point > 0 && IsWholeNumberToken(number.substr(0, point))) {
        std::string_view rest = number.substr(point + 1);
        std::size_t digits = 0;
        while (digits < rest.size() && IsDigit(rest[digits]))
            ++digits;
        std::string_view exponent = rest.substr(digits);
        if (!exponent.empty() && (exponent[0] == 'e' || exponent[0] == 'E')) {
            exponent.remove_prefix(1);
            if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-'))
                exponent.remove_prefix(1);
            if (IsWholeNumberToken(exponent))
                exponent = {};
        }
        if (digits > 0 && exponent.empty())
            return {{Severity::Warning, "fractional-number",
                     Shown(text) + " — дробное число: плагин скомпилируется, но игра получит неверное "
                                   "значение. Впишите целое число, например 100."}};
    }
    return {{Severity::Error, "bad-number",
             Shown(text) + " — не целое число, и плагин не скомпилируется. Впишите только цифры, например 100."}};
}

// ---- what the emitter did with the fields ------------------------------------------------------

enum class LexState { Code, String, StringCaret };

struct Placement {
    std::size_t offset;  // in the generated text
    std::size_t length;
    std::size_t field;
};

// The emitter's own text with Cyrillic or unheld characters in a fragment, charged to the field
// next to it.
struct LiteralNote {
    std::string sample;
    bool cyrillic = false;
    std::size_t unheld = 0;
};

struct FieldUse {
    bool quoted = false;  // inside a string literal at least once
    bool code = false;    // as code at least once
    LiteralNote literal;
};

// One string argument of a menu native as the game gets it: literal text and whole fields.
struct MenuString {
    std::string text;                 // as the game gets it (fields left out where sizes do)
    std::size_t field = SIZE_MAX;     // the last field inside
    std::string literal;              // the emitter's own part of text
    std::vector<std::size_t> fields;  // every field inside
    std::size_t bytes = 0;            // of text in the code page: literal measured, fields by their size
};

struct MenuCall {
    bool create = false;  // menu_create; else menu_additem
    std::vector<MenuString> strings;
};

class FieldWatcher final : public FragmentObserver {
public:
    FieldWatcher(const std::vector<CheckedField>& fields, const TextMeter& meter)
        : fields_(fields), meter_(meter), uses_(fields.size())
    {
        for (std::size_t index = 0; index < fields.size(); ++index)
            fieldAt_.emplace(fields[index].text->data(), index);
    }

    void FragmentAppended(std::initializer_list<Piece> pieces, std::size_t offset) override
    {
        bool anyField = false;
        bool menuCall = false;
        MenuCall call;
        pieceFields_.clear();
        for (const Piece& piece : pieces) {
            const std::size_t field = FieldOf(piece.Text());
            pieceFields_.push_back(field);
            if (field != SIZE_MAX) {
                anyField = true;
            } else if (piece.Text().find("menu_create(") != std::string_view::npos) {
                menuCall = call.create = true;
            } else if (piece.Text().find("menu_additem(") != std::string_view::npos) {
                menuCall = true;
            }
        }
        if (!anyField && !menuCall)
            return;

        LexState state = LexState::Code;
        std::size_t at = offset;
        std::size_t open = SIZE_MAX;  // the menu string being collected
        std::size_t lastField = SIZE_MAX;
        std::size_t index = 0;
        for (const Piece& piece : pieces) {
            const std::string_view text = piece.Text();
            const std::size_t field = pieceFields_[index++];
            if (field != SIZE_MAX) {
                const bool quoted = state != LexState::Code;
                if (state == LexState::StringCaret)
                    state = LexState::String;
                (quoted ? uses_[field].quoted : uses_[field].code) = true;
                placements_.push_back({at, text.size(), field});
                if (open != SIZE_MAX) {
                    // Byte counts of menu lines need a field's text only where ASCII is not
                    // one byte each; elsewhere its size does.
                    if (!meter_.AsciiAsIs())
                        call.strings[open].text.append(text);
                    call.strings[open].field = field;
                    call.strings[open].fields.push_back(field);
                }
                lastField = field;
            } else {
                if (anyField && HasNonAscii(text))
                    NoteLiteral(lastField != SIZE_MAX ? lastField : FirstField(), text);
                for (const char c : text) {
                    switch (state) {
                    case LexState::Code:
                        if (c == '"') {
                            state = LexState::String;
                            if (menuCall) {
                                call.strings.emplace_back();
                                open = call.strings.size() - 1;
                            }
                        }
                        break;
                    case LexState::String:
                        if (c == '^') {
                            state = LexState::StringCaret;
                        } else if (c == '"') {
                            state = LexState::Code;
                            open = SIZE_MAX;
                        } else if (open != SIZE_MAX) {
                            call.strings[open].text += c;
                            call.strings[open].literal += c;
                        }
                        break;
                    case LexState::StringCaret:
                        if (open != SIZE_MAX) {
                            call.strings[open].text.append({'^', c});
                            call.strings[open].literal.append({'^', c});
                        }
                        state = LexState::String;
                        break;
                    }
                }
            }
            at += text.size();
        }
        if (menuCall)
            menuCalls_.push_back(std::move(call));
    }

    const std::vector<FieldUse>& Uses() const { return uses_; }
    const std::vector<Placement>& Placements() const { return placements_; }
    const std::vector<MenuCall>& MenuCalls() const { return menuCalls_; }

private:
    std::size_t FieldOf(std::string_view piece) const
    {
        const auto found = fieldAt_.find(piece.data());
        if (found == fieldAt_.end() || fields_[found->second].text->size() != piece.size())
            return SIZE_MAX;
        return found->second;
    }

    std::size_t FirstField() const
    {
        for (const std::size_t field : pieceFields_) {
            if (field != SIZE_MAX)
                return field;
        }
        return SIZE_MAX;
    }

    void NoteLiteral(std::size_t field, std::string_view text)
    {
        LiteralNote& note = uses_[field].literal;
        const TextSize size = meter_.Measure(text);
        const bool cyrillic = size.cyrillic;
        if (size.unheld == 0 && !cyrillic)
            return;
        note.unheld += size.unheld;
        note.cyrillic = note.cyrillic || cyrillic;
        if (note.sample.empty()) {
            // The part of a string literal the piece holds: up to its closing quote.
            note.sample = std::string(text.substr(0, text.find('"')));
        }
    }

    const std::vector<CheckedField>& fields_;
    const TextMeter& meter_;
    std::unordered_map<const char*, std::size_t> fieldAt_;
    std::vector<FieldUse> uses_;
    std::vector<Placement> placements_;
    std::vector<MenuCall> menuCalls_;
    std::vector<std::size_t> pieceFields_;
};

// ---- the findings --------------------------------------------------------------------------

class Findings {
public:
    explicit Findings(const std::vector<CheckedField>& fields) : fields_(fields) {}

    void Add(std::size_t field, Severity severity, const char* code, const std::string& message)
    {
        for (const Entry& entry : entries_) {
            if (entry.field == field && entry.finding.code == code)
                return;
        }
        const CheckedField& checked = fields_[field];
        entries_.push_back({field, {severity, code, checked.path, checked.description.label + ": " + message}});
    }

    void Add(std::size_t field, const Problem& problem) { Add(field, problem.severity, problem.code, problem.message); }

    std::vector<Finding> InFieldOrder() &&
    {
        std::stable_sort(entries_.begin(), entries_.end(),
                         [](const Entry& a, const Entry& b) { return a.field < b.field; });
        std::vector<Finding> findings;
        findings.reserve(entries_.size());
        for (Entry& entry : entries_)
            findings.push_back(std::move(entry.finding));
        return findings;
    }

private:
    struct Entry {
        std::size_t field;
        Finding finding;
    };

    const std::vector<CheckedField>& fields_;
    std::vector<Entry> entries_;
};

constexpr const char* Utf8Fix = "Сохраните плагин в кодировке UTF-8.";

void CheckCharacters(Findings& findings, std::size_t field, const TextSize& size, const FieldUse& use,
                     const TextMeter& meter)
{
    const std::string pageName(meter.Name());
    const std::size_t unheld = size.unheld + use.literal.unheld;
    if (unheld > 0) {
        const std::string where = use.literal.unheld > 0 ? " (вместе с надписью плагина " + Shown(use.literal.sample) + ")"
                                                          : std::string();
        findings.Add(field, Severity::Warning, "unheld-characters",
                     CountOf(unheld, "знака", "знаков", "знаков") + where + " нет в кодировке " + pageName +
                         ": в файле они станут «?». Уберите их или сохраните плагин в кодировке UTF-8.");
    }
    const bool cyrillic = size.cyrillic;
    if (meter.Name() == Windows1251Encoding().Name() && (cyrillic || use.literal.cyrillic)) {
        const std::string what = cyrillic ? std::string("русский текст")
                                          : "русская надпись плагина " + Shown(use.literal.sample) + " рядом с ним";
        findings.Add(field, Severity::Warning, "cp1251-cyrillic",
                     what + " в файле windows-1251 покажется правильно только в старых клиентах без Steam; "
                            "сегодняшний клиент Counter-Strike 1.6 в Steam ждёт UTF-8. " + Utf8Fix);
    }
}

void CheckRole(Findings& findings, std::size_t field, const CheckedField& checked, const FieldUse& use,
               const TextSize& size, const TextMeter& meter)
{
    const std::string& text = *checked.text;
    switch (checked.description.role) {
    case FieldRole::Text:
        break;
    case FieldRole::AccessFlag:
        if (use.code) {
            for (const Problem& problem : AccessFlagProblems(text))
                findings.Add(field, problem);
        }
        break;
    case FieldRole::WholeNumber:
        if (use.code) {
            for (const Problem& problem : WholeNumberProblems(text))
                findings.Add(field, problem);
        }
        break;
    case FieldRole::ColourCode:
        if (text != "\\w" && text != "\\r" && text != "\\y" && text != "\\d")
            findings.Add(field, Severity::Warning, "odd-color",
                         Shown(text) + " — не цвет меню: игра покажет эти знаки как текст. Выберите \\w, \\r, \\y "
                                       "или \\d.");
        break;
    case FieldRole::ChatCommand:
        if (Trimmed(text).empty())
            findings.Add(field, Severity::Warning, "empty-command",
                         "поле пустое, и в игре нечем будет вызвать плагин. Впишите команду, например say /menu.");
        break;
    case FieldRole::HudText: {
        const std::size_t bytes = size.bytes;
        if (bytes > HudTextLimit)
            findings.Add(field, Severity::Warning, "hud-too-long",
                         Bytes(bytes) + " в кодировке " + std::string(meter.Name()) +
                             ", а HUD-сообщение обрезается после " + std::to_string(HudTextLimit) +
                             " байт. Сократите текст (русская буква в UTF-8 — 2 байта).");
        if (bytes > HudLineBytes && text.find("^n") == std::string::npos)
            findings.Add(field, Severity::Warning, "hud-line-breaks",
                         "текст длиннее " + std::to_string(HudLineBytes) + " байт и без ^n: AMX Mod X разобьёт его "
                         "на строки каждые " + std::to_string(HudLineBytes) + " байт, хоть посреди слова. "
                         "Поставьте ^n там, где нужна новая строка.");
        break;
    }
    case FieldRole::DirectorHudText: {
        const std::size_t bytes = size.bytes;
        if (bytes > DirectorHudTextLimit)
            findings.Add(field, Severity::Warning, "dhud-too-long",
                         Bytes(bytes) + " в кодировке " + std::string(meter.Name()) +
                             ", а DHUD-сообщение вмещает не больше " + std::to_string(DirectorHudTextLimit) +
                             " знаков (русская буква в UTF-8 — 2). Сократите текст.");
        break;
    }
    }
}

// A line's bytes: the emitter's own text measured, each field on it whole by its known size.
std::size_t LineBytes(std::string_view text, std::size_t start, std::size_t end,
                      std::vector<Placement>::const_iterator placement, std::vector<Placement>::const_iterator last,
                      const std::vector<TextSize>& fieldSizes, const TextMeter& meter)
{
    std::size_t bytes = 0;
    std::size_t at = start;
    for (; placement != last && placement->offset < end; ++placement) {
        const std::size_t from = std::max(at, placement->offset);
        const std::size_t to = std::min(end, placement->offset + placement->length);
        bytes += meter.Measure(text.substr(at, from - at)).bytes;
        if (from == placement->offset && to == placement->offset + placement->length)
            bytes += fieldSizes[placement->field].bytes;
        else
            bytes += meter.Measure(text.substr(from, to - from)).bytes;
        at = to;
    }
    return bytes + meter.Measure(text.substr(at, end - at)).bytes;
}

void CheckLines(Findings& findings, const std::string& text, const std::vector<Placement>& placements,
                const std::vector<TextSize>& fieldSizes, const TextMeter& meter)
{
    std::size_t start = 0;
    std::size_t line = 1;
    while (start < text.size()) {
        const std::size_t lineFeed = text.find('\n', start);
        const std::size_t next = lineFeed == std::string::npos ? text.size() : lineFeed + 1;
        std::size_t end = lineFeed == std::string::npos ? text.size() : lineFeed;
        if (end > start && text[end - 1] == '\r')
            --end;
        // No code page takes more than four bytes for one byte of UTF-8.
        if ((end - start) * 4 > CompilerLineLimit) {
            auto placement = std::lower_bound(placements.begin(), placements.end(), start,
                                              [](const Placement& p, std::size_t s) { return p.offset + p.length <= s; });
            const std::size_t bytes = LineBytes(text, start, end, placement, placements.end(), fieldSizes, meter);
            if (bytes > CompilerLineLimit) {
                // The field that fills most of the line.
                std::size_t best = SIZE_MAX;
                std::size_t bestOverlap = 0;
                for (; placement != placements.end() && placement->offset < end; ++placement) {
                    const std::size_t overlap = std::min(end, placement->offset + placement->length) -
                                                std::max(start, placement->offset);
                    if (best == SIZE_MAX || overlap > bestOverlap) {
                        best = placement->field;
                        bestOverlap = overlap;
                    }
                }
                if (best != SIZE_MAX)
                    findings.Add(best, Severity::Error, "line-too-long",
                                 "строка " + std::to_string(line) + " плагина с этим текстом займёт " + Bytes(bytes) +
                                     " в кодировке " + std::string(meter.Name()) +
                                     ", а компилятор AMX Mod X принимает строки не длиннее " +
                                     std::to_string(CompilerLineLimit) + " байт. Сократите текст.");
            }
        }
        start = next;
        ++line;
    }
}

// An item as the plugin adds it, seen through the emitter.
struct ObservedItem {
    MenuString name;
    std::string info;
};

// The menu's items as the game counts them: menu_additem calls with the same info string are one
// item shown one way or another (a switch's on and off labels); the longer name counts.
std::size_t MenuStringBytes(const MenuString& string, const std::vector<TextSize>& fieldSizes, const TextMeter& meter)
{
    std::size_t bytes = meter.Measure(string.literal).bytes;
    for (const std::size_t field : string.fields)
        bytes += fieldSizes[field].bytes;
    return bytes;
}

std::vector<ObservedItem> ObservedItems(const std::vector<MenuCall>& calls, const std::vector<TextSize>& fieldSizes,
                                        const TextMeter& meter)
{
    std::vector<ObservedItem> items;
    for (const MenuCall& call : calls) {
        if (call.create || call.strings.empty())
            continue;
        ObservedItem item{call.strings[0], call.strings.size() > 1 ? call.strings[1].text : std::string()};
        item.name.bytes = MenuStringBytes(item.name, fieldSizes, meter);
        const auto same = std::find_if(items.begin(), items.end(), [&](const ObservedItem& other) {
            return call.strings.size() > 1 && other.info == item.info;
        });
        if (same == items.end())
            items.push_back(std::move(item));
        else if (item.name.bytes > same->name.bytes)
            same->name = std::move(item.name);
    }
    return items;
}

void CheckMenu(Findings& findings, const std::vector<MenuCall>& calls, const std::vector<TextSize>& fieldSizes,
               const TextMeter& meter)
{
    const auto create = std::find_if(calls.begin(), calls.end(), [](const MenuCall& call) { return call.create; });
    if (create == calls.end() || create->strings.empty())
        return;
    MenuString title = create->strings[0];
    title.bytes = MenuStringBytes(title, fieldSizes, meter);
    const std::vector<ObservedItem> items = ObservedItems(calls, fieldSizes, meter);
    std::vector<std::string_view> names;
    for (const ObservedItem& item : items)
        names.push_back(item.name.text);

    const int pages = std::max(1, MenuPageCount(items.size()));
    if (pages > 1 && items[MenuItemsPerPage].name.field != SIZE_MAX)
        findings.Add(items[MenuItemsPerPage].name.field, Severity::Warning, "two-pages",
                     "в меню " + CountOf(items.size(), "пункт", "пункта", "пунктов") +
                         ": игра покажет их на двух страницах по " + std::to_string(MenuItemsPerPage) +
                         ", и с этого пункта меню придётся листать. Оставьте не больше " +
                         std::to_string(MenuItemsPerPage) + " пунктов, если нужна одна страница.");

    using Kind = MenuPagePiece::Kind;
    for (int page = 0; page < pages; ++page) {
        const std::size_t first = static_cast<std::size_t>(page) * MenuItemsPerPage;
        const std::size_t onPage = std::min<std::size_t>(MenuItemsPerPage, items.size() - first);
        std::size_t pageBytes = 0;
        bool overflowFound = false;
        for (const MenuPagePiece& piece : MenuPagePieces(title.text, names, page)) {
            const bool named = piece.kind == Kind::Title || piece.kind == Kind::Item;
            const MenuString& source = piece.kind == Kind::Item ? items[piece.item].name : title;
            // Around the name a piece holds only ASCII of the game's own.
            const std::size_t bytes = named && meter.AsciiAsIs()
                                          ? piece.text.size() - source.text.size() + source.bytes
                                          : meter.Measure(piece.text).bytes;
            if (bytes > MenuPieceBytes && named && source.field != SIZE_MAX)
                findings.Add(source.field, Severity::Warning,
                             piece.kind == Kind::Title ? "title-too-long" : "item-too-long",
                             std::string(piece.kind == Kind::Title ? "строка названия" : "строка пункта") +
                                 " меню займёт " + Bytes(bytes) + " в кодировке " + std::string(meter.Name()) +
                                 ", а AMX Mod X строит её в буфере на " + std::to_string(MenuPieceBytes) +
                                 " байта: остальное обрежется. Сократите текст.");
            pageBytes += piece.kind == Kind::EmptySlots ? bytes : std::min(bytes, MenuPieceBytes);
            if (pageBytes > MenuPageBytes && !overflowFound) {
                overflowFound = true;
                // The first item that does not fit, else the last one on the page, else the title.
                const bool item = piece.kind == Kind::Item;
                const MenuString& blamed = item ? source : onPage > 0 ? items[first + onPage - 1].name : title;
                if (blamed.field != SIZE_MAX)
                    findings.Add(blamed.field, Severity::Warning, "page-too-long",
                                 "страница " + std::to_string(page + 1) + " меню не помещается в " +
                                     std::to_string(MenuPageBytes) + " байт, которые показывает игра, и " +
                                     (item ? std::string("пункты с этого и дальше") : std::string("нижние строки меню")) +
                                     " не будут видны. Сократите название меню и тексты пунктов.");
            }
        }
    }
}

} // namespace

namespace plugin_check {

std::vector<Finding> CheckFields(const std::vector<CheckedField>& fields, Emit run, const void* context,
                                 const CharacterEncoding& encoding)
{
    const TextMeter meter(encoding);
    FieldWatcher watcher(fields, meter);
    // Kept from check to check: a plugin of long fields runs to hundreds of kilobytes, and a
    // fresh buffer for each keystroke would grow and fault its pages in every time.
    thread_local CodeBuffer buffer;
    buffer.Clear();
    buffer.SetObserver(&watcher);
    run(buffer, context);
    buffer.SetObserver(nullptr);

    Findings findings(fields);
    std::vector<TextSize> sizes(fields.size());
    for (std::size_t field = 0; field < fields.size(); ++field) {
        const FieldUse& use = watcher.Uses()[field];
        if (!use.quoted && !use.code)
            continue;  // not in the plugin
        const std::string& text = *fields[field].text;
        const TextSize& size = sizes[field] = meter.Measure(text);
        if (use.quoted) {
            for (const Problem& problem : StringLiteralProblems(text))
                findings.Add(field, problem);
        } else if (text.find('\0') != std::string::npos) {
            findings.Add(field, Severity::Error, "nul",
                         "знак NUL не даст скомпилировать плагин. Уберите его.");
        }
        CheckRole(findings, field, fields[field], use, size, meter);
        if (use.quoted)
            CheckCharacters(findings, field, size, use, meter);
    }
    CheckLines(findings, buffer.Text(), watcher.Placements(), sizes, meter);
    CheckMenu(findings, watcher.MenuCalls(), sizes, meter);
    return std::move(findings).InFieldOrder();
}

} // namespace plugin_check

} // namespace brastel
