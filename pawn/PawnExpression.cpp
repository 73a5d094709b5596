// SPDX-License-Identifier: GPL-3.0-or-later
#include "pawn/PawnExpression.h"

#include "pawn/PawnSource.h"

#include <algorithm>
#include <array>
#include <deque>
#include <span>
#include <utility>
#include <vector>

namespace brastel::pawn {

namespace {

using Problem = ExpressionProblem;

// Decides whether what a field holds compiles where it stands in a plugin's source, and what it is
// worth. Lexed turns text into lexemes with the macros replaced; Parser then walks them once and
// works out tags, constant values and the first problem. ReadFieldInPlace parses twice, first the
// lines around the field and then, in ReadAlone, the field's own lexemes. Lexemes are views into
// the text read, the macros and Lexed's storage, so these must outlive the Parser.
// ReadStringInPlace follows a string literal by itself and takes from here just the escapes and
// macros.
constexpr std::size_t None = std::string_view::npos;

// Binary operators by level, tightest first.
constexpr std::array<std::array<std::string_view, 4>, 10> BinaryLevels = {{
    {"*", "/", "%"},
    {"+", "-"},
    {"<<", ">>", ">>>"},
    {"&"},
    {"^"},
    {"|"},
    {"<", "<=", ">", ">="},
    {"==", "!="},
    {"&&"},
    {"||"},
}};
// The index of "<" and its kin in BinaryLevels, to be changed along with that table. The levels
// below it compute numbers; from it on the result is a bool.
constexpr int RelationalLevel = 6;

constexpr std::array<std::string_view, 11> AssignmentOperators = {
    "=", "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", "<<=", ">>=",
};

// Words that start a statement the reader does not follow.
constexpr std::array<std::string_view, 19> StatementWords = {
    "return", "new",   "static",   "const", "for",   "while", "do",     "switch", "case",   "default",
    "else",   "break", "continue", "goto",  "sleep", "exit",  "assert", "state",  "native",
};

// Macros replace macros this deep at most; the compiler would not end.
constexpr int MaxMacroDepth = 16;

// ---- tokens after the lines and the macros ------------------------------------------------------

struct Lexeme {
    // A default lexeme is what the parser sees past the end. ReadText never stores a blank, so
    // this kind cannot be mistaken for a real token.
    TokenKind kind = TokenKind::Blank;
    LexProblem problem = LexProblem::None;
    std::string_view text;
    std::size_t source = None; // where it stands in the source (a macro's tokens: where its name does)
    // Decides whether warnings, overflow and the joined-constants mark are put down to the field
    // or belong to the line around it. A macro's tokens take it from the macro's name.
    bool inField = false;
    bool newLine = false; // the first token of its line
    bool glued = false;   // the next token follows without a blank
    // The index in BinaryLevels, or -1 for anything that is no binary operator; found once on
    // reading, so that the parser compares plain numbers.
    int binaryLevel = -1;
    std::size_t stringSize = 0; // a string literal: its cells, the terminating 0 included
};

// The symbol's text must not be empty: its first character is read unchecked, and the shorter rows
// are filled up with empty texts that it would equal. "=" and "!" pass the first test but stand in
// no row, so they give -1.
int BinaryLevelOf(TokenKind kind, std::string_view text)
{
    if (kind != TokenKind::Symbol || text.size() > 3 ||
        std::string_view("*/%+-<>&^|=!").find(text[0]) == std::string_view::npos)
        return -1;
    for (std::size_t level = 0; level < BinaryLevels.size(); ++level) {
        const auto& symbols = BinaryLevels[level];
        if (std::find(symbols.begin(), symbols.end(), text) != symbols.end())
            return static_cast<int>(level);
    }
    return -1;
}

// The cells a string literal's text between its quotes takes, its 0 included: one for each
// byte and one for each escape; the joins of continued lines take none.
std::size_t StringCells(std::string_view inner)
{
    // Starts at 1 for the terminating 0, so an empty literal takes one cell and "ab^n" takes 4.
    std::size_t cells = 1;
    for (std::size_t at = 0; at < inner.size();) {
        if (inner[at] == LineJoin) {
            ++at;
            continue;
        }
        at = inner[at] == '^' ? ReadEscape(inner, at).end : at + 1;
        ++cells;
    }
    return cells;
}

// Where a macro's pattern after its name matches text from at, as the compiler matches it: its
// characters one by one (blanks skipped between two signs), "%1" to "%9" taking the text up to
// the pattern's next character, strings and bracketed groups whole.
struct PatternMatch {
    // Where the text goes on behind the match. The arguments are views into the matched text,
    // numbered as in the pattern; one that the pattern does not use stays empty.
    std::size_t end = 0;
    std::array<std::string_view, 10> arguments{};
};

// at must stand on the opening quote. "^" takes the next character along, so an escaped quote does
// not end the literal. The caller steps over the closing quote itself.
std::size_t SkipQuoted(std::string_view text, std::size_t at)
{
    const char quote = text[at];
    ++at;
    while (at < text.size() && text[at] != quote && text[at] != '\n')
        at = text[at] == '^' && at + 1 < text.size() ? at + 2 : at + 1;
    return at; // at the closing quote, or where the line ends
}

// at must stand on the opening bracket, and the result is the place of the closing one. Just
// brackets of the same kind are counted: in "(a(b)c)" the inner pair raises nest to 1 and brings
// it back to 0, so the last ")" ends the group.
std::size_t SkipGroup(std::string_view text, std::size_t at)
{
    const char open = text[at];
    const char close = open == '(' ? ')' : open == '[' ? ']' : '}';
    int nest = 0;
    ++at;
    while (at < text.size() && (text[at] != close || nest > 0) && text[at] != '\n') {
        if (text[at] == open)
            ++nest;
        else if (text[at] == close)
            --nest;
        else if (text[at] == '"' || text[at] == '\'')
            at = SkipQuoted(text, at);
        if (at < text.size())
            ++at;
    }
    return at;
}

// at is the place right behind the macro's name. With the pattern "(%1,%2)" the text "(f(1,2),3)"
// gives "f(1,2)" and "3", because the comma inside the group is passed over. Without a match the
// name is left as it is.
std::optional<PatternMatch> MatchPattern(std::string_view text, std::size_t at, std::string_view pattern)
{
    PatternMatch match;
    std::size_t p = 0;
    while (p < pattern.size()) {
        if (at >= text.size() || text[at] == '\n')
            return std::nullopt;
        if (pattern[p] == '%' && p + 1 < pattern.size() && pattern[p + 1] >= '0' && pattern[p + 1] <= '9') {
            const int argument = pattern[p + 1] - '0';
            p += 2;
            // The character that ends the argument, or NUL when the pattern ends with it; the
            // argument then takes the rest of the line.
            const char until = p < pattern.size() ? pattern[p] : '\0';
            std::size_t end = at;
            while (end < text.size() && text[end] != until && text[end] != '\n') {
                if (text[end] == '"' || text[end] == '\'')
                    end = SkipQuoted(text, end);
                else if (text[end] == '(' || text[end] == '[' || text[end] == '{')
                    end = SkipGroup(text, end);
                if (end < text.size() && text[end] != '\n')
                    ++end;
            }
            match.arguments[static_cast<std::size_t>(argument)] = text.substr(at, end - at);
            if (until == '\0') {
                at = end;
                continue;
            }
            if (end >= text.size() || text[end] != until)
                return std::nullopt;
            // The argument's search has already found the pattern's next character, so both sides
            // step over it here.
            at = end + 1;
            ++p;
            continue;
        }
        // Blanks between two signs are skipped, unless the sign repeats.
        if (!IsNameChar(pattern[p]) && (p == 0 || pattern[p - 1] != pattern[p])) {
            // This also allows a blank before the arguments: where the pattern is "(%1)", a name
            // followed by " (3)" matches as one followed by "(3)" does.
            while (at < text.size() && text[at] != '\n' && static_cast<unsigned char>(text[at]) <= ' ')
                ++at;
        }
        if (at >= text.size() || text[at] != pattern[p])
            return std::nullopt;
        ++at;
        ++p;
    }
    // A pattern that ends in a name character must not stop inside a longer name: ".x" does not
    // match the start of ".xy".
    if (!pattern.empty() && IsNameChar(pattern.back()) && at < text.size() && IsNameChar(text[at]))
        return std::nullopt;
    match.end = at;
    return match;
}

// Arguments go in as plain text, without brackets of their own: "%1*2" with "a+b" becomes "a+b*2".
// What was inserted is not searched for "%" again, since at moves over the macro's text alone.
std::string Substituted(std::string_view text, const PatternMatch& match)
{
    std::string result;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '%' && at + 1 < text.size() && text[at + 1] >= '0' && text[at + 1] <= '9') {
            result.append(match.arguments[static_cast<std::size_t>(text[at + 1] - '0')]);
            ++at;
        } else {
            result += text[at];
        }
    }
    return result;
}

// Room for lexemes kept from reading to reading: the check reads fields of kilobytes on every
// keystroke, and fresh room each time would be faulted in anew.
std::vector<Lexeme>& SpareLexemes()
{
    // One for each thread, so readings on different threads never share a buffer.
    thread_local std::vector<Lexeme> spare;
    return spare;
}

// The tokens of lines read as the compiler reads them, after the macros of the scope.
class Lexed {
public:
    // The field is given by source offsets, its end not included; an empty range means that no
    // token counts as the field's. Taking the spare buffer leaves an empty one behind, so a second
    // Lexed alive at the same time fills its own.
    Lexed(const Scope& scope, std::size_t fieldBegin, std::size_t fieldEnd)
        : scope_(scope), fieldBegin_(fieldBegin), fieldEnd_(fieldEnd)
    {
        lexemes_.swap(SpareLexemes());
        lexemes_.clear();
    }
    ~Lexed()
    {
        // The larger buffer is the one kept. Its old lexemes point at text that may be gone by
        // then; the next constructor clears them before anything is read.
        if (lexemes_.capacity() > SpareLexemes().capacity())
            lexemes_.swap(SpareLexemes());
    }
    // The lexemes may point into storage_, so those of a copy would still refer to the strings of
    // the object it was made from.
    Lexed(const Lexed&) = delete;
    Lexed& operator=(const Lexed&) = delete;

    // Reads the logical text of reading (or, with no reading, text as it stands at offset 0).
    void Read(std::string_view text, const SourceReading* reading)
    {
        reading_ = reading;
        ReadText(text, None, false, 0);
        if (!lexemes_.empty())
            lexemes_.back().glued = false;
        // Joined only after the macros are replaced, so that a macro whose text is a string
        // literal takes part.
        if (scope_.Rules().joinsStrings)
            JoinStrings();
    }

    std::vector<Lexeme>& Lexemes() { return lexemes_; }
    const std::optional<Lexeme>& Bad() const { return bad_; }
    bool MacroTooDeep() const { return macroTooDeep_; }

private:
    // Reads text; fixedSource is the source offset of every token (a macro's text) or None (the
    // logical text of the reading, whose offsets map back).
    void ReadText(std::string_view text, std::size_t fixedSource, bool fixedInField, int depth)
    {
        // The text itself starts on a new line, a macro's text does not; Expand passes on what
        // held for the macro's name.
        bool newLine = fixedSource == None;
        bool afterDefined = false; // the name after "defined" stays as it is
        // bad_ is tested here as well because a macro's text, read by a nested call, may be what
        // set it.
        for (std::size_t at = 0; at < text.size() && !bad_;) {
            const Token token = ReadToken(text, at);
            const std::string_view tokenText = text.substr(token.offset, token.length);
            if (token.kind == TokenKind::Blank || token.kind == TokenKind::Comment) {
                if (tokenText.find('\n') != std::string_view::npos && fixedSource == None)
                    newLine = true;
                // Whatever separates two tokens, a comment included, ends the tie between them.
                // The parser relies on this to know a "Tag:" from a name with a ":" further on.
                if (!lexemes_.empty())
                    lexemes_.back().glued = false;
                at = token.End();
                continue;
            }
            Lexeme lexeme;
            lexeme.kind = token.kind;
            lexeme.problem = token.problem;
            lexeme.text = tokenText;
            if (fixedSource == None) {
                // Offsets in the logical text are shifted wherever lines were joined or comments
                // left out, so they are mapped back before they are compared with the field's
                // range.
                lexeme.source = reading_ ? reading_->SourceOffset(token.offset) : token.offset;
                lexeme.inField = lexeme.source >= fieldBegin_ && lexeme.source < fieldEnd_;
            } else {
                lexeme.source = fixedSource;
                lexeme.inField = fixedInField;
            }
            lexeme.newLine = newLine;
            newLine = false;
            at = token.End();
            if (token.kind == TokenKind::Bad) {
                bad_ = lexeme;
                return;
            }
            // Expand has moved at past the arguments when it returns true. A macro whose pattern
            // does not match falls through and is stored as an ordinary name.
            if (token.kind == TokenKind::Name && !afterDefined && Expand(text, lexeme, at, depth))
                continue;
            if (token.kind == TokenKind::Name && tokenText == "defined")
                afterDefined = true;
            else if (!(afterDefined && tokenText == "("))
                afterDefined = false;
            lexeme.binaryLevel = BinaryLevelOf(lexeme.kind, lexeme.text);
            if (lexeme.kind == TokenKind::String)
                lexeme.stringSize = StringCells(tokenText.substr(1, tokenText.size() - 2));
            // Assumed until a blank or comment follows; Read takes it back for the last lexeme.
            lexeme.glued = true;
            lexemes_.push_back(lexeme);
        }
    }

    // Replaces the name by its macro's text, when it is one and its pattern matches; at moves past
    // what the pattern took.
    bool Expand(std::string_view text, const Lexeme& name, std::size_t& at, int depth)
    {
        const Macro* macro = scope_.FindMacro(name.text);
        // The scope's macros go before the compiler's own of the same name.
        if (!macro)
            macro = CompilerMacro(name.text);
        if (!macro)
            return false;
        // A name's text is the macro's own, which outlives the reading; a pattern's is made here.
        std::string_view stored = macro->text;
        if (!macro->pattern.empty()) {
            const std::optional<PatternMatch> match = MatchPattern(text, at, macro->pattern);
            if (!match)
                return false;
            // storage_ is a deque because adding to it leaves the earlier strings in place. In a
            // vector they could move and leave the lexemes' views dangling.
            stored = storage_.emplace_back(Substituted(macro->text, *match));
            at = match->end;
        }
        // A macro that names itself would go on forever. The name is dropped and the mark set, so
        // MacroTooDeep must be asked before the lexemes are used.
        if (depth >= MaxMacroDepth) {
            macroTooDeep_ = true;
            return true;
        }
        const std::size_t first = lexemes_.size();
        ReadText(stored, name.source, name.inField, depth + 1);
        // The macro's first token stands where its name stood; without this, a statement that
        // starts with a macro would seem to continue the line before.
        if (lexemes_.size() > first)
            lexemes_[first].newLine = name.newLine;
        return true;
    }

    // From 1.9 on a string literal, "+" and a string literal are one string literal; "+" after a
    // string with no string behind it is error 037.
    void JoinStrings()
    {
        const auto join = [](const Lexeme& a, const Lexeme& b) {
            return a.kind == TokenKind::String && b.kind == TokenKind::Symbol && b.text == "+";
        };
        // Without a string followed by "+" there is nothing to join, and the lexemes need not be
        // copied.
        if (std::adjacent_find(lexemes_.begin(), lexemes_.end(), join) == lexemes_.end())
            return;
        // The list is closed up in place: kept never gets ahead of index, so nothing unread is
        // overwritten.
        std::size_t kept = 0;
        for (std::size_t index = 0; index < lexemes_.size(); ++index) {
            Lexeme lexeme = lexemes_[index];
            // A loop, so that a chain such as "a" + "b" + "c" becomes one lexeme.
            while (lexeme.kind == TokenKind::String && index + 1 < lexemes_.size() &&
                   lexemes_[index + 1].kind == TokenKind::Symbol && lexemes_[index + 1].text == "+") {
                if (index + 2 >= lexemes_.size() || lexemes_[index + 2].kind != TokenKind::String) {
                    Lexeme badJoin = lexemes_[index + 1];
                    badJoin.kind = TokenKind::Bad;
                    badJoin.problem = LexProblem::UnclosedString;
                    bad_ = badJoin;
                    break;
                }
                // Each size counts a terminating 0 and the joined string has one: "ab" and "c"
                // take 3 + 2 - 1 = 4 cells. The lexeme's text stays that of the first literal; its
                // size, its field mark and its glue speak for the whole.
                lexeme.stringSize += lexemes_[index + 2].stringSize - 1;
                lexeme.inField = lexeme.inField || lexemes_[index + 2].inField;
                lexeme.glued = lexemes_[index + 2].glued;
                index += 2;
            }
            lexemes_[kept++] = lexeme;
        }
        lexemes_.resize(kept);
    }

    const Scope& scope_;
    std::size_t fieldBegin_;
    std::size_t fieldEnd_;
    const SourceReading* reading_ = nullptr;
    std::vector<Lexeme> lexemes_;
    // The first token that cannot be used. The lexemes are not to be parsed once it is set, since
    // reading stops there.
    std::optional<Lexeme> bad_;
    std::deque<std::string> storage_;
    bool macroTooDeep_ = false;
};

// ---- values ----------------------------------------------------------------------------------

enum class TagClass { None, Bool, Float, Strong, Weak };

// Both no tag and "_" mean untagged. "Float" has to be tested before the capital letter, which
// would make it just another strong tag.
TagClass ClassOfTag(std::string_view tag)
{
    if (tag.empty() || tag == "_")
        return TagClass::None;
    if (tag == "bool")
        return TagClass::Bool;
    if (tag == "Float")
        return TagClass::Float;
    return tag[0] >= 'A' && tag[0] <= 'Z' ? TagClass::Strong : TagClass::Weak;
}

// Wraps to 32 bits as a cell does: 2147483647 + 1 becomes -2147483648 and sets outside. outside is
// never cleared here, so the caller starts it as false.
std::int64_t InCell(std::int64_t value, bool& outside)
{
    if (value < INT32_MIN || value > INT32_MAX) {
        outside = true;
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value & 0xFFFFFFFF));
    }
    return value;
}

// Division and remainder as the compiler folds them: rounded towards minus infinity.
std::int64_t FlooredQuotient(std::int64_t a, std::int64_t b)
{
    // b must not be 0. C++ rounds towards zero, so a remainder with different signs needs one
    // less: -7 / 2 is -3 there and -4 here, which makes the remainder 1.
    std::int64_t quotient = a / b;
    if (a % b != 0 && ((a < 0) != (b < 0)))
        --quotient;
    return quotient;
}

// Computes in 64 bits and brings the results that may leave a cell back through InCell. The caller
// has to rule out a zero divisor first, as Combine does.
std::int64_t Apply(std::string_view op, std::int64_t a, std::int64_t b, bool& outside)
{
    const auto cell = [](std::int64_t v) { return static_cast<std::uint32_t>(v & 0xFFFFFFFF); };
    // Just the low five bits of the count matter, so a shift by 33 is a shift by 1.
    const int shift = static_cast<int>(b & 31);
    if (op == "*")
        return InCell(a * b, outside);
    if (op == "/")
        return InCell(FlooredQuotient(a, b), outside);
    if (op == "%")
        return a - FlooredQuotient(a, b) * b;
    if (op == "+")
        return InCell(a + b, outside);
    if (op == "-")
        return InCell(a - b, outside);
    // Shifted without a sign in 64 bits, so that the lost bits can be noticed: 1 << 31 is
    // 2147483648, which sets outside and wraps to -2147483648.
    if (op == "<<")
        return InCell(static_cast<std::int64_t>(cell(a)) << shift, outside);
    // Keeps the sign, where the next one fills with zeros: -8 >> 1 is -4, but -8 >>> 1 is
    // 2147483644.
    if (op == ">>")
        return static_cast<std::int32_t>(cell(a)) >> shift;
    if (op == ">>>")
        return static_cast<std::int64_t>(cell(a) >> shift);
    if (op == "&")
        return a & b;
    if (op == "^")
        return a ^ b;
    if (op == "|")
        return a | b;
    if (op == "<")
        return a < b;
    if (op == "<=")
        return a <= b;
    if (op == ">")
        return a > b;
    if (op == ">=")
        return a >= b;
    if (op == "==")
        return a == b;
    if (op == "!=")
        return a != b;
    if (op == "&&")
        return a && b;
    return a || b; // ||
}

// What the parser knows about a part of an expression: how it may be used, its tag, and its number
// where that can be told from the source. The tag is a view of a symbol's, a lexeme's or a
// constant text.
struct Operand {
    enum class Form {
        Value,  // a number: a constant, a result, a call's
        Lvalue, // a cell that may be changed: a variable, an array's element
        Array,  // a whole array (or what is left of one after an index)
        String, // a string literal
    };
    Form form = Form::Value;
    // Empty when the number cannot be told from the source, as for a variable, a call or a
    // fraction.
    std::optional<std::int64_t> value;
    std::string_view tag;
    int dimensions = 0;    // an array's
    std::int64_t size = 0; // an array's first dimension, a string's cells; 0: unknown
    // Stays set when the last index leaves a single cell, so that Fits can let such a cell stand
    // for the array that starts there.
    bool element = false;  // an element of an array
    bool constant = false; // a "const" variable
    bool rational = false; // a rational number's bits (a Float: override alone leaves a whole number)

    bool IsArray() const { return form == Form::Array || form == Form::String; }
};

Operand ValueOperand(std::optional<std::int64_t> value, std::string_view tag = {})
{
    Operand operand;
    operand.value = value;
    operand.tag = tag;
    return operand;
}

// ---- the parser -------------------------------------------------------------------------------

class Parser {
public:
    // Keeps a view of the lexemes and a reference to the scope, both of which must outlive it. The
    // position and the findings are never reset, so each reading needs a parser of its own.
    Parser(std::span<const Lexeme> lexemes, const Scope& scope) : lexemes_(lexemes), scope_(scope) {}

    // Statements to the end: "if (...)" and expression statements, each ended by ";" or by the
    // end of its line.
    bool Statements()
    {
        while (!AtEnd()) {
            const Lexeme& first = Peek();
            if (IsSymbol(first, ";")) {
                ++at_;
                continue;
            }
            if (first.kind == TokenKind::Name && first.text == "if" && IsSymbol(PeekAt(1), "(")) {
                at_ += 2;
                std::optional<Operand> test = Expression(0);
                if (!test || !AsValue(*test) || !Expect(")"))
                    return false;
                continue; // its statement follows, on this line or the next
            }
            if (IsSymbol(first, "{") || IsSymbol(first, "}") ||
                (first.kind == TokenKind::Name && std::find(StatementWords.begin(), StatementWords.end(),
                                                            first.text) != StatementWords.end())) {
                // Such a statement inside the field ends the reading with true, although the rest
                // was not read. A caller must therefore ask UnreadableStatement before it takes
                // the line as compiled.
                unreadable_ = first.inField ? &first : unreadable_;
                if (unreadable_)
                    return true;
                return Unwanted();
            }
            // Expressions separated by commas, as one statement.
            do {
                // The ++at_ in the loop's condition steps over the comma; its result is never 0,
                // so it does not end the loop.
                std::optional<Operand> result = Expression(0);
                if (!result || !AsValue(*result))
                    return false;
            } while (IsSymbol(Peek(), ",") && ++at_);
            if (AtEnd())
                break;
            // Without ";" the statement ends just where the next token starts a line; two
            // expressions side by side on one line are a missing operator.
            if (IsSymbol(Peek(), ";"))
                ++at_;
            else if (!Peek().newLine)
                return Unwanted();
        }
        return true;
    }

    // One expression, the whole of the lexemes.
    std::optional<Operand> Whole()
    {
        std::optional<Operand> result = Expression(0);
        if (!result)
            return std::nullopt;
        if (!AtEnd()) {
            // Something is left over after a complete expression, such as the second number in "1
            // 2".
            Unwanted();
            return std::nullopt;
        }
        return result;
    }

    // What the whole is as a value: an array or a string is none.
    bool WholeAsValue(const Operand& operand) { return AsValue(operand); }

    Problem FirstProblem() const { return problem_; }
    std::string_view Where() const { return where_; }
    Problem FirstWarning() const { return warning_; }
    std::string_view WarningWhere() const { return warningWhere_; }
    bool OutsideCell() const { return outsideCell_; }
    // True for "A|B" or "1<<3". Any other operator, a variable, a call, a string or a fraction in
    // the field makes it false; numbers, named constants and plain brackets leave it alone.
    bool OnlyJoinedConstants() const { return onlyJoined_; }
    const Lexeme* UnreadableStatement() const { return unreadable_; }

private:
    const Lexeme& PeekAt(std::size_t ahead) const
    {
        // Stands in for everything past the end. It equals no symbol or name, so the parser may
        // look ahead without testing for the end.
        static const Lexeme end{};
        return at_ + ahead < lexemes_.size() ? lexemes_[at_ + ahead] : end;
    }
    const Lexeme& Peek() const { return PeekAt(0); }
    bool AtEnd() const { return at_ >= lexemes_.size(); }
    static bool IsSymbol(const Lexeme& lexeme, std::string_view symbol)
    {
        return lexeme.kind == TokenKind::Symbol && lexeme.text == symbol;
    }

    std::nullopt_t Fail(Problem problem, std::string_view where)
    {
        // The first problem is kept, since later ones usually follow from it. The empty result
        // lets a caller report and give up in one statement.
        if (problem_ == Problem::None) {
            problem_ = problem;
            where_ = where;
        }
        return std::nullopt;
    }
    void Warn(Problem problem, const Lexeme& lexeme)
    {
        // Calls and conditionals in the line's own text are no concern of the field's, so they are
        // passed over.
        if (lexeme.inField && warning_ == Problem::None) {
            warning_ = problem;
            warningWhere_ = lexeme.text;
        }
    }
    void NotJoined(const Lexeme& lexeme)
    {
        if (lexeme.inField)
            onlyJoined_ = false;
    }

    // An operand where a number belongs: a whole array or a string is error 033.
    bool AsValue(const Operand& operand)
    {
        // lastArray_ names the array or string read last, which is what the report points at.
        if (operand.form == Operand::Form::String)
            Fail(Problem::StringAsValue, lastArray_);
        else if (operand.form == Operand::Form::Array)
            Fail(Problem::ArrayAsValue, lastArray_);
        return !operand.IsArray();
    }

    // What stands where the expression should have ended.
    bool Unwanted()
    {
        // Chooses the problem by the token at which the reading got stuck. Running out of tokens
        // means that a closing bracket was still expected. A ";" counts as an early end when the
        // field wrote it, and as merely unexpected otherwise. The result is false throughout, so
        // callers can return it.
        const Lexeme& lexeme = Peek();
        if (AtEnd())
            Fail(Problem::UnbalancedBracket, {});
        else if (IsSymbol(lexeme, ";") && lexeme.inField)
            Fail(Problem::EndsEarly, lexeme.text);
        else if (IsSymbol(lexeme, ")") || IsSymbol(lexeme, "]") || IsSymbol(lexeme, "("))
            Fail(Problem::UnbalancedBracket, lexeme.text);
        else if (lexeme.kind == TokenKind::Number || lexeme.kind == TokenKind::Rational ||
                 lexeme.kind == TokenKind::Name || lexeme.kind == TokenKind::Character ||
                 lexeme.kind == TokenKind::String)
            Fail(Problem::MissingOperator, lexeme.text);
        else
            Fail(Problem::Unexpected, lexeme.text);
        return false;
    }

    bool Expect(std::string_view symbol)
    {
        if (IsSymbol(Peek(), symbol)) {
            ++at_;
            return true;
        }
        return Unwanted();
    }

    std::optional<Operand> Expression(int depth) { return Assignment(depth); }

    std::optional<Operand> Assignment(int depth)
    {
        std::optional<Operand> target = Conditional(depth);
        if (!target)
            return target;
        const Lexeme& op = Peek();
        if (op.kind != TokenKind::Symbol || std::find(AssignmentOperators.begin(), AssignmentOperators.end(),
                                                      op.text) == AssignmentOperators.end())
            return target;
        // The left side is read as any expression and judged only when an assignment operator
        // follows. A constant variable and the result of another assignment are refused alike.
        if (target->form != Operand::Form::Lvalue || target->constant)
            return Fail(Problem::NeedsVariable, op.text);
        NotJoined(op);
        ++at_;
        // Calls itself for the right side, so "a = b = 1" is read as "a = (b = 1)".
        std::optional<Operand> value = Assignment(depth + 1);
        if (!value || !AsValue(*value))
            return std::nullopt;
        return ValueOperand(std::nullopt, target->tag);
    }

    std::optional<Operand> Conditional(int depth)
    {
        // Starts at the last level, the loosest, so all binary operators bind tighter than "?".
        std::optional<Operand> condition = Binary(static_cast<int>(BinaryLevels.size()) - 1, depth);
        if (!condition || !IsSymbol(Peek(), "?"))
            return condition;
        Warn(Problem::Conditional, Peek());
        NotJoined(Peek());
        ++at_;
        if (!AsValue(*condition))
            return std::nullopt;
        // "Tag:" is no tag override between "?" and ":".
        const bool allowed = tagsAllowed_;
        tagsAllowed_ = false;
        std::optional<Operand> chosen = Assignment(depth + 1);
        // Put back to what it was and not to true: this conditional may itself stand between the
        // "?" and ":" of another.
        tagsAllowed_ = allowed;
        if (!chosen || !Expect(":"))
            return std::nullopt;
        // Reading a conditional here groups "a ? b : c ? d : e" to the right.
        std::optional<Operand> other = Conditional(depth + 1);
        if (!other)
            return other;
        if (!AsValue(*chosen) || !AsValue(*other))
            return std::nullopt;
        // With a known condition the result is the chosen side with its value and tag: "1 ? 5 : 7"
        // is 5. Otherwise neither is known. The form is reset afterwards so that the result cannot
        // be assigned to.
        Operand result = condition->value ? (*condition->value ? *chosen : *other)
                                          : ValueOperand(std::nullopt);
        result.form = Operand::Form::Value;
        return result;
    }

    // Binary operators of maxLevel and tighter, left to right (precedence climbing: an operand
    // takes the operators that bind tighter than the one before it).
    std::optional<Operand> Binary(int maxLevel, int depth)
    {
        std::optional<Operand> left = Unary(depth);
        std::optional<std::int64_t> chainRight; // the right side of the last relation, for a chain
        while (left) {
            const Lexeme& op = Peek();
            const int level = op.binaryLevel;
            if (level < 0 || level > maxLevel)
                break;
            if (op.text != "|" && op.text != "+" && op.text != "<<")
                NotJoined(op);
            ++at_;
            // The right side takes tighter levels only. In "1+2*3" it takes "2*3" and the sum is
            // 7; in "8-2-1" it takes just the 2, and the loop goes on with 6 - 1.
            std::optional<Operand> right = Binary(level - 1, depth);
            if (!right || !AsValue(*left) || !AsValue(*right))
                return std::nullopt;
            left = Combine(op, *left, *right, level, chainRight);
        }
        return left;
    }

    std::optional<Operand> Combine(const Lexeme& op, const Operand& left, const Operand& right, int level,
                                   std::optional<std::int64_t>& chainRight)
    {
        Operand result;
        // A chain compares neighbours: in "1 < 5 < 3" the second relation tests 5 < 3, not the
        // result 1 < 3, and is then joined with the first by "and", which gives 0.
        const bool chained = level == RelationalLevel && ClassOfTag(left.tag) == TagClass::Bool && chainRight;
        result.rational = level < RelationalLevel && (left.rational || right.rational);
        if (level >= RelationalLevel)
            result.tag = "bool";
        else if (ClassOfTag(left.tag) == TagClass::Float || ClassOfTag(right.tag) == TagClass::Float)
            result.tag = "Float";
        else
            result.tag = !left.tag.empty() ? left.tag : right.tag;
        const std::optional<std::int64_t> leftValue = chained ? chainRight : left.value;
        // Remembers the right side for a further relation; any other operator ends the chain.
        chainRight = level == RelationalLevel ? right.value : std::nullopt;
        // The tag is settled by now. A number that is not known, or one that is a fraction's bits,
        // cannot be folded as a whole number, so the value stays empty.
        if (!leftValue || !right.value || left.rational || right.rational)
            return result;
        if ((op.text == "/" || op.text == "%") && *right.value == 0)
            return Fail(Problem::DivisionByZero, op.text);
        // The compiler folds a constant division on the processor, which traps on this one.
        if ((op.text == "/" || op.text == "%") && *right.value == -1 && *leftValue == INT32_MIN)
            return Fail(Problem::CompilerCrash, op.text);
        bool outside = false;
        std::int64_t value = Apply(op.text, *leftValue, *right.value, outside);
        if (chained)
            value = value && *left.value;
        result.value = value;
        // An overflow in the line's own text is not held against the field.
        if (outside && op.inField)
            outsideCell_ = true;
        return result;
    }

    std::optional<Operand> Unary(int depth)
    {
        // Each nested bracket, index, argument and prefix comes through here with a greater depth,
        // so this one test keeps long nesting from exhausting the stack.
        if (depth > MaxExpressionDepth)
            return Fail(Problem::TooDeep, {});
        const Lexeme& op = Peek();
        if (op.kind == TokenKind::Symbol) {
            if (op.text == "+")
                return Fail(Problem::UnaryPlus, op.text);
            if (op.text == "-" || op.text == "~" || op.text == "!" || op.text == "++" || op.text == "--")
                return Prefixed(op, depth);
        }
        if (op.kind == TokenKind::Name) {
            if (op.text == "sizeof")
                return SizeOf();
            if (op.text == "tagof")
                return TagOf();
            if (op.text == "defined")
                return Defined();
            // "Tag:" right before a value overrides its tag.
            if (tagsAllowed_ && op.glued && IsSymbol(PeekAt(1), ":") && !IsSymbol(PeekAt(2), ":")) {
                NotJoined(op);
                // Steps over the tag's name and its ":".
                at_ += 2;
                std::optional<Operand> operand = Unary(depth + 1);
                // Changes the tag alone. "Float:3" keeps its whole number 3, and "_:1.5" is still
                // a fraction's bits without a known value.
                if (operand)
                    operand->tag = op.text == "_" ? std::string_view() : op.text;
                return operand;
            }
        }
        return Postfixed(depth);
    }

    std::optional<Operand> Prefixed(const Lexeme& op, int depth)
    {
        NotJoined(op);
        ++at_;
        std::optional<Operand> operand = Unary(depth + 1);
        if (!operand)
            return std::nullopt;
        if (op.text == "++" || op.text == "--") {
            // The operand must be changeable, and the result no longer is, so "++x = 1" is refused
            // at the "=".
            if (operand->form != Operand::Form::Lvalue || operand->constant)
                return Fail(Problem::NeedsVariable, op.text);
            return ValueOperand(std::nullopt, operand->tag);
        }
        if (!AsValue(*operand))
            return std::nullopt;
        // "!" answers with a bool whatever it is applied to; the other signs keep the tag.
        Operand result = ValueOperand(std::nullopt, op.text == "!" ? std::string_view("bool") : operand->tag);
        result.rational = op.text != "!" && operand->rational;
        if (operand->value && !operand->rational) {
            bool outside = false;
            if (op.text == "-")
                result.value = InCell(-*operand->value, outside);
            else if (op.text == "~")
                result.value = ~*operand->value;
            else
                result.value = *operand->value == 0;
        }
        return result;
    }

    // A primary, then "[index]", "(arguments)", "++", "--" and "char" after it.
    std::optional<Operand> Postfixed(int depth)
    {
        // Indexes and arguments have already been read by Named when this returns; what is left
        // here is "++", "--" and "char".
        std::optional<Operand> operand = Primary(depth);
        while (operand) {
            const Lexeme& op = Peek();
            // On a new line these signs belong to the next statement, as its prefix.
            if ((IsSymbol(op, "++") || IsSymbol(op, "--")) && !op.newLine) {
                NotJoined(op);
                ++at_;
                if (operand->form != Operand::Form::Lvalue || operand->constant)
                    return Fail(Problem::NeedsVariable, op.text);
                operand = ValueOperand(std::nullopt, operand->tag);
            } else if (op.kind == TokenKind::Name && op.text == "char") {
                NotJoined(op);
                ++at_;
                // Turns a number of characters into the cells that hold them, four to a cell and
                // rounded up: "10 char" is 13 / 4 = 3.
                if (operand->value && !operand->IsArray())
                    operand = ValueOperand((*operand->value + 3) / 4, operand->tag);
                else if (!operand->IsArray())
                    operand = ValueOperand(std::nullopt, operand->tag);
            } else {
                break;
            }
        }
        return operand;
    }

    std::optional<Operand> Primary(int depth)
    {
        const Lexeme& lexeme = Peek();
        switch (lexeme.kind) {
        case TokenKind::Number: {
            ++at_;
            const NumberValue number = ValueOfNumber(lexeme.text);
            if (number.outsideCell && lexeme.inField)
                outsideCell_ = true;
            return ValueOperand(number.value);
        }
        case TokenKind::Rational: {
            ++at_;
            NotJoined(lexeme);
            // The value is left empty, and the rational mark keeps later steps from taking the
            // bits for a whole number.
            Operand operand = ValueOperand(std::nullopt, "Float");
            operand.rational = true;
            return operand;
        }
        case TokenKind::Character:
            ++at_;
            NotJoined(lexeme);
            return ValueOperand(ValueOfCharacter(lexeme.text));
        case TokenKind::String: {
            ++at_;
            NotJoined(lexeme);
            lastArray_ = lexeme.text;
            Operand operand;
            operand.form = Operand::Form::String;
            operand.dimensions = 1;
            operand.size = static_cast<std::int64_t>(lexeme.stringSize);
            return operand;
        }
        case TokenKind::Name:
            return Named(depth);
        default:
            break;
        }
        if (IsSymbol(lexeme, "(")) {
            ++at_;
            const bool allowed = tagsAllowed_;
            // Inside brackets a "Tag:" is clear again, even between "?" and ":".
            tagsAllowed_ = true;
            // "(a, b)": the expressions in turn, and the value is the last one's.
            std::optional<Operand> inner = Expression(depth + 1);
            while (inner && IsSymbol(Peek(), ",")) {
                NotJoined(Peek());
                ++at_;
                inner = Expression(depth + 1);
            }
            tagsAllowed_ = allowed;
            if (!inner || !Expect(")"))
                return std::nullopt;
            // A bracketed variable is a value: "(x) = 1" is refused. Arrays keep their form.
            if (inner->form == Operand::Form::Lvalue)
                inner->form = Operand::Form::Value;
            return inner;
        }
        return Fail(Problem::MissingOperand, lexeme.text);
    }

    std::optional<Operand> Named(int depth)
    {
        const Lexeme& name = Peek();
        ++at_;
        const Symbol* symbol = scope_.Find(name.text);
        // A "(" on the next line starts a new statement there and does not make this name a call.
        if (IsSymbol(Peek(), "(") && !Peek().newLine) {
            if (!symbol)
                return Fail(Problem::UnknownName, name.text);
            if (symbol->kind != SymbolKind::Function)
                return Fail(Problem::NotAFunction, name.text);
            return Call(name, *symbol, depth);
        }
        if (!symbol)
            return Fail(Problem::UnknownName, name.text);
        switch (symbol->kind) {
        case SymbolKind::Constant: {
            Operand operand = ValueOperand(symbol->value, symbol->tag);
            // The value of such a constant is the bit pattern of a fraction, so it is dropped to
            // keep it out of whole-number arithmetic.
            if (ClassOfTag(symbol->tag) == TagClass::Float) {
                operand.value.reset();
                operand.rational = true;
            }
            return operand;
        }
        case SymbolKind::Function:
            return Fail(Problem::FunctionAsValue, name.text);
        case SymbolKind::Variable:
            break;
        }
        NotJoined(name);
        Operand operand;
        operand.tag = symbol->tag;
        operand.constant = symbol->constant;
        operand.rational = ClassOfTag(symbol->tag) == TagClass::Float;
        if (symbol->dimensions == 0) {
            if (IsSymbol(Peek(), "["))
                return Fail(Problem::NotAnArray, name.text);
            operand.form = Operand::Form::Lvalue;
            return operand;
        }
        operand.form = Operand::Form::Array;
        operand.dimensions = symbol->dimensions;
        operand.size = symbol->sizes[0];
        lastArray_ = name.text;
        int level = 0;
        // For an array declared [4][8], one index leaves an array of 8 with one dimension, and the
        // second leaves a cell that can be changed. A third finds no array any more and is
        // refused.
        while (IsSymbol(Peek(), "[")) {
            if (operand.form != Operand::Form::Array)
                return Fail(Problem::NotAnArray, name.text);
            ++at_;
            std::optional<Operand> index = Expression(depth + 1);
            if (!index || !AsValue(*index) || !Expect("]"))
                return std::nullopt;
            // Only a known whole index can be judged. Where the size is 0, meaning unknown, just a
            // negative one is refused.
            if (index->value && !index->rational &&
                (*index->value < 0 || (operand.size > 0 && *index->value >= operand.size)))
                return Fail(Problem::IndexOutOfBounds, name.text);
            ++level;
            operand.element = true;
            if (level < symbol->dimensions) {
                operand.size = symbol->sizes[std::min(level, 1)];
                operand.dimensions = symbol->dimensions - level;
            } else {
                operand.form = Operand::Form::Lvalue;
                operand.dimensions = 0;
                operand.size = 0;
            }
        }
        return operand;
    }

    // A call of a function with its arguments held to its parameters.
    std::optional<Operand> Call(const Lexeme& name, const Symbol& function, int depth)
    {
        Warn(Problem::Call, name);
        NotJoined(name);
        // A forward is declared for the plugin to implement; it has no body to call.
        if (function.function == FunctionKind::Forward)
            return Fail(Problem::NotImplemented, name.text);
        ++at_; // (
        const std::vector<Parameter>& parameters = function.parameters;
        // Extra arguments are allowed only when the last parameter is the variadic one.
        const bool variadic = !parameters.empty() && parameters.back().kind == Parameter::Kind::Variadic;
        std::size_t count = 0;
        if (IsSymbol(Peek(), ")")) {
            ++at_;
        } else {
            while (true) {
                // From the second argument on, at_ has just passed the comma, so the comma is the
                // lexeme before it.
                const Lexeme& comma = count > 0 ? lexemes_[at_ - 1] : name;
                if (count >= parameters.size() && !variadic) {
                    // When the field stands inside a call of the line's own and adds a comma, the
                    // report points at that comma; otherwise at the function's name.
                    if (comma.inField && !name.inField)
                        return Fail(Problem::ExtraArgument, comma.text);
                    return Fail(Problem::ArgumentCount, name.text);
                }
                // The arguments past the end are held to the last parameter, the variadic one. The
                // list cannot be empty here, since the test above has returned in that case.
                const Parameter& parameter = parameters[std::min(count, parameters.size() - 1)];
                const Lexeme& start = Peek();
                // A lone "_" asks for the default value, so the parameter must have one or be
                // variadic.
                if (start.kind == TokenKind::Name && start.text == "_" &&
                    (IsSymbol(PeekAt(1), ",") || IsSymbol(PeekAt(1), ")"))) {
                    ++at_;
                    if (!parameter.hasDefault && parameter.kind != Parameter::Kind::Variadic)
                        return Fail(Problem::ArgumentType, start.text);
                } else {
                    std::optional<Operand> argument = Expression(depth + 1);
                    if (!argument || !Fits(*argument, parameter, start))
                        return std::nullopt;
                }
                ++count;
                if (!IsSymbol(Peek(), ","))
                    break;
                ++at_;
            }
            if (!Expect(")"))
                return std::nullopt;
        }
        // Parameters that the call did not reach need a default, except the variadic one, which
        // may stay empty.
        for (std::size_t index = count; index < parameters.size(); ++index) {
            if (!parameters[index].hasDefault && parameters[index].kind != Parameter::Kind::Variadic)
                return Fail(Problem::ArgumentCount, name.text);
        }
        Operand result = ValueOperand(std::nullopt, function.tag);
        result.rational = ClassOfTag(function.tag) == TagClass::Float;
        return result;
    }

    // Whether argument may stand for parameter: a number for a value, a variable for a
    // reference, an array (of the declared size, when the declaration gives one) for an array.
    bool Fits(const Operand& argument, const Parameter& parameter, const Lexeme& start)
    {
        switch (parameter.kind) {
        case Parameter::Kind::Variadic:
            return true;
        case Parameter::Kind::Value:
            if (argument.IsArray()) {
                Fail(argument.form == Operand::Form::String ? Problem::StringAsValue : Problem::ArrayAsValue,
                     lastArray_);
                return false;
            }
            return true;
        case Parameter::Kind::Reference:
            // The function may write to a reference, so a number or a result cannot stand for it.
            if (argument.form != Operand::Form::Lvalue) {
                if (argument.IsArray())
                    Fail(argument.form == Operand::Form::String ? Problem::StringAsValue
                                                                : Problem::ArrayAsValue,
                         lastArray_);
                else
                    Fail(Problem::ArgumentType, start.text);
                return false;
            }
            return true;
        case Parameter::Kind::Array:
            break;
        }
        const bool whole = argument.IsArray() && !argument.element;
        // A single element such as a[3] may stand for an array of one dimension whose size is not
        // declared: the function gets the array from there on. A plain variable may not.
        if (!argument.IsArray() && !(argument.element && parameter.size == 0 && parameter.dimensions == 1)) {
            Fail(Problem::ArgumentType, start.text);
            return false;
        }
        if (argument.IsArray() && argument.dimensions != parameter.dimensions) {
            Fail(Problem::ArgumentType, start.text);
            return false;
        }
        // A declared size accepts whole arrays of that size: a parameter of 3 takes an array of 3
        // but not one of 4, nor a row of a larger array. An argument of unknown size is let
        // through.
        if (parameter.size > 0 && (!whole || (argument.size > 0 && argument.size != parameter.size))) {
            Fail(Problem::ArgumentType, start.text);
            return false;
        }
        return true;
    }

    // sizeof NAME, sizeof(NAME), sizeof NAME[]: an array's size, 1 for a cell.
    std::optional<Operand> SizeOf()
    {
        const Lexeme& word = Peek();
        NotJoined(word);
        ++at_;
        // Counts the opening brackets so that as many closing ones can be asked for after the
        // name.
        int brackets = 0;
        while (IsSymbol(Peek(), "(")) {
            ++brackets;
            ++at_;
        }
        const Lexeme& name = Peek();
        if (name.kind != TokenKind::Name)
            return Fail(Problem::NoSize, AtEnd() ? word.text : name.text);
        ++at_;
        const Symbol* symbol = scope_.Find(name.text);
        if (!symbol)
            return Fail(Problem::UnknownName, name.text);
        if (symbol->kind != SymbolKind::Variable)
            return Fail(Problem::NoSize, name.text);
        // An array's "[]" name its next dimension; a cell takes none.
        int level = 0;
        while (symbol->dimensions > 0 && IsSymbol(Peek(), "[")) {
            ++at_;
            if (!Expect("]"))
                return std::nullopt;
            if (++level > symbol->dimensions)
                return Fail(Problem::NotAnArray, name.text);
        }
        while (brackets-- > 0) {
            if (!Expect(")"))
                return std::nullopt;
        }
        // For an array declared [4][8], sizeof of the name is 4 and of the name with "[]" is 8.
        // With "[][]" level equals the dimensions and no value is given.
        const std::int64_t size = symbol->dimensions == 0      ? 1
                                  : level < symbol->dimensions ? symbol->sizes[std::min(level, 1)]
                                                               : 0;
        return ValueOperand(size > 0 ? std::optional<std::int64_t>(size) : std::nullopt);
    }

    // tagof(Tag:), tagof NAME: the tag's number, which the check does not follow beyond _ and bool.
    std::optional<Operand> TagOf()
    {
        const Lexeme& word = Peek();
        NotJoined(word);
        ++at_;
        int brackets = 0;
        while (IsSymbol(Peek(), "(")) {
            ++brackets;
            ++at_;
        }
        const Lexeme& name = Peek();
        if (name.kind != TokenKind::Name)
            return Fail(Problem::Unexpected, AtEnd() ? word.text : name.text);
        ++at_;
        std::string_view tag;
        // The ":" has to follow without a blank to make the name a tag; otherwise it is looked up
        // and the symbol's own tag is used.
        if (name.glued && IsSymbol(Peek(), ":")) {
            ++at_;
            if (scope_.Rules().tagofTagCrashes)
                return Fail(Problem::CompilerCrash, word.text);
            tag = name.text;
        } else {
            const Symbol* symbol = scope_.Find(name.text);
            if (!symbol)
                return Fail(Problem::UnknownName, name.text);
            tag = symbol->tag;
        }
        while (brackets-- > 0) {
            if (!Expect(")"))
                return std::nullopt;
        }
        // The tag's number has its top bit set; _ is 0 beyond it, bool 1.
        if (tag.empty() || tag == "_")
            return ValueOperand(INT32_MIN);
        // The lowest cell value is the top bit alone, so bool comes out as -2147483647.
        if (tag == "bool")
            return ValueOperand(INT32_MIN + 1);
        return ValueOperand(std::nullopt);
    }

    // defined NAME, defined(NAME): 1 when the compiler knows the name, else 0.
    std::optional<Operand> Defined()
    {
        const Lexeme& word = Peek();
        NotJoined(word);
        ++at_;
        int brackets = 0;
        while (IsSymbol(Peek(), "(")) {
            ++brackets;
            ++at_;
        }
        const Lexeme& name = Peek();
        if (name.kind != TokenKind::Name)
            return Fail(Problem::NoSize, AtEnd() ? word.text : name.text);
        ++at_;
        while (brackets-- > 0) {
            if (!Expect(")"))
                return std::nullopt;
        }
        // A macro's name arrives here unreplaced because ReadText leaves the name after "defined"
        // alone.
        const bool known = scope_.Find(name.text) || scope_.FindMacro(name.text) || CompilerMacro(name.text);
        return ValueOperand(known ? 1 : 0);
    }

    std::span<const Lexeme> lexemes_;
    const Scope& scope_;
    std::size_t at_ = 0;
    Problem problem_ = Problem::None;
    std::string_view where_;
    Problem warning_ = Problem::None;
    std::string_view warningWhere_;
    // The array or string read last, kept for reports, since an operand does not carry its name.
    std::string_view lastArray_;
    // Points into the lexemes, so it is valid as long as they are.
    const Lexeme* unreadable_ = nullptr;
    bool outsideCell_ = false;
    bool onlyJoined_ = true;
    bool tagsAllowed_ = true;
};

// ---- readings ---------------------------------------------------------------------------------

// The field's own brackets do not pair up.
bool BracketsUnbalanced(std::span<const Lexeme> lexemes)
{
    // The two kinds are counted apart, so "([)]" passes here. Brackets in strings do not count, as
    // those are lexemes of another kind.
    int round = 0, square = 0;
    for (const Lexeme& lexeme : lexemes) {
        if (!lexeme.inField || lexeme.kind != TokenKind::Symbol)
            continue;
        round += lexeme.text == "(" ? 1 : lexeme.text == ")" ? -1 : 0;
        square += lexeme.text == "[" ? 1 : lexeme.text == "]" ? -1 : 0;
        // Catches a closing bracket that comes first: ")(" adds up to 0 and would look balanced.
        if (round < 0 || square < 0)
            return true;
    }
    return round != 0 || square != 0;
}

ExpressionReading Failed(Problem problem, std::string_view where)
{
    ExpressionReading reading;
    // Too deep is this reader's own limit and says nothing about the compiler, so it is no
    // failure.
    reading.verdict = problem == Problem::TooDeep ? Verdict::CompilesWithWarning : Verdict::Fails;
    reading.problem = problem;
    reading.where = std::string(where);
    return reading;
}

ExpressionReading FromLexicalProblem(const Lexeme& bad)
{
    ExpressionReading reading = Failed(Problem::Lexical, bad.text);
    reading.lexProblem = bad.problem;
    return reading;
}

ExpressionReading Doubtful(Problem problem, std::string_view where = {})
{
    ExpressionReading reading;
    reading.verdict = Verdict::CompilesWithWarning;
    reading.problem = problem;
    reading.where = std::string(where);
    return reading;
}

// The field read on its own, once its line is known to compile.
ExpressionReading ReadAlone(std::span<const Lexeme> fieldLexemes, const Scope& scope)
{
    // A line can compile although its field is no expression: the field "1) + (2" between two
    // brackets gives "(1) + (2)". Alone it stops at the ")" and is reported as straddling.
    Parser parser(fieldLexemes, scope);
    const std::optional<Operand> operand = parser.Whole();
    if (!operand || !parser.WholeAsValue(*operand))
        return Doubtful(parser.FirstProblem() == Problem::TooDeep ? Problem::TooDeep : Problem::Straddles);
    ExpressionReading reading;
    const TagClass tag = ClassOfTag(operand->tag);
    reading.value = operand->rational ? std::nullopt : operand->value;
    reading.outsideCell = parser.OutsideCell();
    reading.onlyJoinedConstants = parser.OnlyJoinedConstants();
    // A single warning is reported, in this order: a call or conditional in the field, a fraction,
    // a bool, a strong tag. Weak tags give none.
    Problem warning = parser.FirstWarning();
    std::string_view where = parser.WarningWhere();
    if (warning == Problem::None && operand->rational)
        warning = Problem::Fractional;
    if (warning == Problem::None && tag == TagClass::Bool)
        warning = Problem::Boolean;
    if (warning == Problem::None && (tag == TagClass::Strong || tag == TagClass::Float)) {
        warning = Problem::TagMismatch;
        where = operand->tag;
    }
    if (warning != Problem::None) {
        reading.verdict = Verdict::CompilesWithWarning;
        reading.problem = warning;
        reading.where = std::string(where);
    }
    return reading;
}

// A "//" of the field whose comment runs on past the field, into the line's own text.
bool CommentCutsLine(std::string_view source, std::size_t fieldBegin, std::size_t fieldEnd,
                     std::string& where)
{
    // A quick way out for fields without the two signs; only then are the tokens worth reading.
    if (source.substr(fieldBegin, fieldEnd - fieldBegin).find("//") == std::string_view::npos)
        return false;
    std::size_t at = fieldBegin;
    while (at < fieldEnd) {
        // Goes token by token because "//" inside a string is no comment. The text is cut at the
        // field's end so that no token runs past it.
        const Token token = ReadToken(source.substr(0, fieldEnd), at);
        if (token.kind == TokenKind::Comment && source.substr(at, 2) == "//") {
            // A comment that ends with its line inside the field leaves the text behind the field
            // alone.
            const std::size_t lineEnd = source.find('\n', at);
            if (lineEnd == std::string_view::npos || lineEnd >= fieldEnd) {
                where = std::string(source.substr(at, fieldEnd - at));
                return true;
            }
        }
        at = token.End();
    }
    return false;
}

} // namespace

// The checks go from the outside in: the joining of lines, open comments, bad tokens, macros, the
// statements around the field and last the field alone. Each step relies on the one before having
// passed.
ExpressionReading ReadFieldInPlace(std::string_view source, std::size_t fieldBegin, std::size_t fieldEnd,
                                   const Scope& scope)
{
    const SourceReading lines = ReadSourceLines(source, fieldBegin, fieldEnd);
    if (lines.badContinuation != std::string_view::npos) {
        const std::size_t at = lines.badContinuation;
        return Failed(Problem::BadContinuation,
                      source.substr(at, std::min<std::size_t>(2, source.size() - at)));
    }
    if (lines.commentOpen)
        return FromLexicalProblem({TokenKind::Bad, LexProblem::UnclosedComment, "/*"});
    Lexed lexed(scope, fieldBegin, fieldEnd);
    lexed.Read(lines.text, &lines);
    if (lexed.Bad())
        return FromLexicalProblem(*lexed.Bad());
    if (lexed.MacroTooDeep())
        return Doubtful(Problem::TooDeep);
    const std::vector<Lexeme>& lexemes = lexed.Lexemes();

    // The field's tokens stand together, between the line's own.
    std::size_t fieldFirst = lexemes.size(), fieldLast = 0;
    // Without a token of the field's, fieldFirst stays at the end and fieldLast at 0, which gives
    // an empty span below.
    for (std::size_t index = 0; index < lexemes.size(); ++index) {
        if (lexemes[index].inField) {
            fieldFirst = std::min(fieldFirst, index);
            fieldLast = index + 1;
        }
    }
    const std::span<const Lexeme> fieldLexemes =
        fieldFirst < fieldLast ? std::span<const Lexeme>(lexemes).subspan(fieldFirst, fieldLast - fieldFirst)
                               : std::span<const Lexeme>();

    Parser parser(lexemes, scope);
    if (!parser.Statements()) {
        // A comment of the field that reaches into the line's own text explains any failure.
        std::string comment;
        if (CommentCutsLine(source, fieldBegin, fieldEnd, comment))
            return Failed(Problem::CommentCutsLine, comment);
        const Problem problem = parser.FirstProblem();
        // Unpaired brackets in the field explain most parser errors better than the place where it
        // got stuck. An unknown name, a crash and the depth limit hold whatever the brackets do,
        // so they are kept.
        if (problem != Problem::TooDeep && problem != Problem::UnknownName &&
            problem != Problem::CompilerCrash && BracketsUnbalanced(lexemes))
            return Failed(Problem::UnbalancedBracket, {});
        return Failed(problem, parser.Where());
    }
    if (const Lexeme* statement = parser.UnreadableStatement())
        return Doubtful(Problem::Unreadable, statement->text);
    return ReadAlone(fieldLexemes, scope);
}

ExpressionReading ReadExpression(std::string_view text, const Scope& scope)
{
    // The whole text is the field, so every token counts as the field's.
    Lexed lexed(scope, 0, text.size());
    lexed.Read(text, nullptr);
    if (lexed.Bad())
        return FromLexicalProblem(*lexed.Bad());
    if (lexed.MacroTooDeep())
        return Doubtful(Problem::TooDeep);
    const std::vector<Lexeme>& lexemes = lexed.Lexemes();
    Parser parser(lexemes, scope);
    const std::optional<Operand> whole = parser.Whole();
    if (!whole || !parser.WholeAsValue(*whole)) {
        if (parser.FirstProblem() != Problem::TooDeep && BracketsUnbalanced(lexemes))
            return Failed(Problem::UnbalancedBracket, {});
        return Failed(parser.FirstProblem(), parser.Where());
    }
    // Parsed again from the start: the first parser settles whether it compiles, the second yields
    // the value and the warnings.
    return ReadAlone(lexemes, scope);
}

// The number of text, or nothing when it does not parse, is an array, a string or a fraction, or
// depends on the running plugin. Warnings are not considered: "1 ? 5 : 7" gives 5.
std::optional<std::int64_t> ConstantValue(std::string_view text, const Scope& scope)
{
    Lexed lexed(scope, 0, text.size());
    lexed.Read(text, nullptr);
    if (lexed.Bad() || lexed.MacroTooDeep())
        return std::nullopt;
    Parser parser(lexed.Lexemes(), scope);
    const std::optional<Operand> whole = parser.Whole();
    if (!whole || whole->IsArray() || whole->rational)
        return std::nullopt;
    return whole->value;
}

} // namespace brastel::pawn

namespace brastel::pawn {

namespace {

// The logical offset of source[offset] in reading, when it was kept.
std::optional<std::size_t> LogicalOffsetOf(const SourceReading& reading, std::size_t offset)
{
    // Searched from the back for the last span that starts at or before offset.
    for (std::size_t index = reading.spans.size(); index-- > 0;) {
        const SourceReading::Span& span = reading.spans[index];
        if (span.source > offset)
            continue;
        const std::size_t logical = span.logical + (offset - span.source);
        // A span ends where the next one starts. With spans at source 0, logical 0 and source 10,
        // logical 6, source offset 8 would be logical 8, past the 6, so that character was left
        // out.
        const std::size_t next = index + 1 < reading.spans.size() ? reading.spans[index + 1].logical
                                                                  : reading.text.size();
        if (logical >= next)
            return std::nullopt;
        return logical;
    }
    return std::nullopt;
}

// Whether the texts are the same but for their blanks (every byte up to " "); stops at the first
// difference.
bool SameWithoutBlanks(std::string_view a, std::string_view b)
{
    std::size_t i = 0, j = 0;
    while (true) {
        while (i < a.size() && static_cast<unsigned char>(a[i]) <= ' ')
            ++i;
        while (j < b.size() && static_cast<unsigned char>(b[j]) <= ' ')
            ++j;
        // Both must end together; text left over in either one is a difference.
        if (i == a.size() || j == b.size())
            return i == a.size() && j == b.size();
        if (a[i++] != b[j++])
            return false;
    }
}

// The text between the quotes of a string literal that stands alone in text, or nothing.
std::optional<std::string_view> LoneStringLiteral(std::string_view text)
{
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ')
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.remove_suffix(1);
    if (text.size() < 2 || text.front() != '"')
        return std::nullopt;
    const Token token = ReadToken(text, 0);
    // The one token has to cover the whole text, so two literals side by side are refused.
    if (token.kind != TokenKind::String || token.length != text.size())
        return std::nullopt;
    return text.substr(1, text.size() - 2);
}

// Whether a string literal's text between its quotes compiles: its escapes known, no NUL.
bool ContentCompiles(std::string_view content)
{
    for (std::size_t at = 0; at < content.size();) {
        if (content[at] == '\0')
            return false;
        if (content[at] != '^') {
            ++at;
            continue;
        }
        const EscapeSequence escape = ReadEscape(content, at);
        if (!escape.known)
            return false;
        at = escape.end;
    }
    return true;
}

} // namespace

// open and close are the plugin's own quotes around the field. The literal is followed from open
// as the compiler would, and the field is accepted when what remains matches the text behind
// close. Until then each early return hands back the result as it was made, since compiles is set
// only at the end.
StringReading ReadStringInPlace(std::string_view source, std::size_t open, std::size_t close,
                                std::size_t fieldBegin, std::size_t fieldEnd, const Scope& scope)
{
    StringReading result;
    const SourceReading lines = ReadSourceLines(source, open, close);
    // Nothing when the opening quote was left out of the logical text, as it would be inside a
    // comment.
    const std::optional<std::size_t> start = LogicalOffsetOf(lines, open);
    if (lines.badContinuation != std::string_view::npos || lines.commentOpen || !start ||
        lines.text[*start] != '"')
        return result;
    const std::string_view text = lines.text;
    const auto inField = [&](std::size_t offset) { return offset >= fieldBegin && offset < fieldEnd; };
    // Source offsets of logical ones that only grow: the span moves on with them.
    std::size_t span = 0;
    const auto sourceOf = [&](std::size_t logical) {
        while (span + 1 < lines.spans.size() && lines.spans[span + 1].logical <= logical)
            ++span;
        return lines.spans[span].source + (logical - lines.spans[span].logical);
    };

    // The string's text, each byte with where it came from, read segment by segment.
    std::string value;
    std::string fieldText;
    const auto keep = [&](char c, std::size_t from) {
        // The mark of a joined line is no part of the string.
        if (c == LineJoin)
            return;
        value += c;
        if (inField(from))
            fieldText += c;
    };
    std::size_t at = *start;
    bool joined = false;
    while (true) {
        ++at; // the opening quote
        // Where this literal's text starts in value, so its escapes are checked apart from those
        // of the literals before it.
        const std::size_t segment = value.size();
        while (at < text.size() && text[at] != '"' && text[at] != '\n') {
            if (text[at] == '^') {
                // "^" and the join of a continued line are no escape.
                if (at + 1 >= text.size() || text[at + 1] == '\n' || text[at + 1] == LineJoin)
                    return result;
                // Keeps "^" and then the character behind it, so an escaped quote does not end the
                // loop.
                keep(text[at], sourceOf(at));
                ++at;
            }
            keep(text[at], sourceOf(at));
            ++at;
        }
        if (at >= text.size() || text[at] != '"' || !ContentCompiles(std::string_view(value).substr(segment)))
            return result;
        ++at; // the closing quote
        // Without joining, the string ends at its first closing quote, and a "+" behind it is left
        // to the comparison at the end.
        if (!scope.Rules().joinsStrings)
            break;
        std::size_t plus = at;
        while (plus < text.size() && static_cast<unsigned char>(text[plus]) <= ' ')
            ++plus;
        if (plus >= text.size() || text[plus] != '+')
            break;
        // "+" and a string literal, or a macro whose text is one.
        std::size_t next = plus + 1;
        while (next < text.size() && static_cast<unsigned char>(text[next]) <= ' ')
            ++next;
        if (next < text.size() && text[next] == '"') {
            at = next;
            joined = true;
            continue;
        }
        std::size_t nameEnd = next;
        while (nameEnd < text.size() && IsNameChar(text[nameEnd]))
            ++nameEnd;
        const std::string_view name = text.substr(next, nameEnd - next);
        const Macro* macro = name.empty() ? nullptr : scope.FindMacro(name);
        if (!macro && !name.empty())
            macro = CompilerMacro(name);
        const std::optional<std::string_view> literal = macro && macro->pattern.empty()
                                                            ? LoneStringLiteral(macro->text)
                                                            : std::nullopt;
        // Anything behind "+" other than a literal or such a macro is no string, and the join
        // fails.
        if (!literal || !ContentCompiles(*literal))
            return result;
        // The macro's characters all count as standing where its name does, so they are the
        // field's when the name is.
        const std::size_t nameSource = sourceOf(next);
        for (const char c : *literal)
            keep(c, nameSource);
        joined = true;
        // Text after the macro's string goes on as after a closing quote.
        at = nameEnd;
        std::size_t after = at;
        while (after < text.size() && static_cast<unsigned char>(text[after]) <= ' ')
            ++after;
        // Where "+" and a quote follow the macro, the loop goes on with that literal.
        if (after < text.size() && text[after] == '+') {
            std::size_t quote = after + 1;
            while (quote < text.size() && static_cast<unsigned char>(text[quote]) <= ' ')
                ++quote;
            if (quote < text.size() && text[quote] == '"') {
                at = quote;
                continue;
            }
            return result;
        }
        break;
    }

    // The rest of the line must be what the plugin writes after its own closing quote.
    const std::size_t lineEnd = text.find('\n', at);
    const std::size_t sourceLineEnd = std::min(source.find('\n', close), source.size());
    // A quote typed into the field ends the string early: with a"b in it, b and the plugin's own
    // quote are left over and differ from what stands behind close.
    if (!SameWithoutBlanks(text.substr(at, lineEnd - at),
                           source.substr(close + 1, sourceLineEnd - close - 1)))
        return result;

    result.compiles = true;
    const std::string_view field = source.substr(fieldBegin, fieldEnd - fieldBegin);
    // A join elsewhere in the line does not count; the field has to hold a quote itself.
    result.joined = joined && field.find('"') != std::string_view::npos;
    for (std::size_t slash = field.find('\\'); slash != std::string_view::npos;
         slash = field.find('\\', slash + 1)) {
        std::size_t after = slash + 1;
        // A backslash continues the line just when nothing but blanks stands between it and the
        // line's end.
        while (after < field.size() && field[after] != '\n' &&
               static_cast<unsigned char>(field[after]) <= ' ')
            ++after;
        if (after < field.size() && field[after] == '\n')
            result.continued = true;
    }
    result.fieldText = std::move(fieldText);
    return result;
}

} // namespace brastel::pawn

namespace brastel::pawn {

std::optional<std::vector<ExpandedToken>> ExpandedTokens(std::string_view text, const Scope& scope)
{
    // No field is asked about here, so the range is empty.
    Lexed lexed(scope, 0, 0);
    lexed.Read(text, nullptr);
    if (lexed.Bad() || lexed.MacroTooDeep())
        return std::nullopt;
    std::vector<ExpandedToken> tokens;
    tokens.reserve(lexed.Lexemes().size());
    // The texts are copied because some lexemes are views into strings that go away with lexed.
    for (const Lexeme& lexeme : lexed.Lexemes())
        tokens.push_back(
            {lexeme.kind, std::string(lexeme.text), lexeme.newLine, lexeme.glued, lexeme.stringSize});
    return tokens;
}

} // namespace brastel::pawn
