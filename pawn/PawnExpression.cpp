// SPDX-License-Identifier: GPL-3.0-or-later
#include "pawn/PawnExpression.h"

#include <algorithm>
#include <array>
#include <span>
#include <utility>
#include <vector>

namespace brastel::pawn {

namespace {

using Problem = ExpressionProblem;

constexpr std::array<std::pair<std::string_view, std::int64_t>, 29> Constants = {{
    {"ADMIN_ALL", 0},
    {"ADMIN_IMMUNITY", 1 << 0},
    {"ADMIN_RESERVATION", 1 << 1},
    {"ADMIN_KICK", 1 << 2},
    {"ADMIN_BAN", 1 << 3},
    {"ADMIN_SLAY", 1 << 4},
    {"ADMIN_MAP", 1 << 5},
    {"ADMIN_CVAR", 1 << 6},
    {"ADMIN_CFG", 1 << 7},
    {"ADMIN_CHAT", 1 << 8},
    {"ADMIN_VOTE", 1 << 9},
    {"ADMIN_PASSWORD", 1 << 10},
    {"ADMIN_RCON", 1 << 11},
    {"ADMIN_LEVEL_A", 1 << 12},
    {"ADMIN_LEVEL_B", 1 << 13},
    {"ADMIN_LEVEL_C", 1 << 14},
    {"ADMIN_LEVEL_D", 1 << 15},
    {"ADMIN_LEVEL_E", 1 << 16},
    {"ADMIN_LEVEL_F", 1 << 17},
    {"ADMIN_LEVEL_G", 1 << 18},
    {"ADMIN_LEVEL_H", 1 << 19},
    {"ADMIN_MENU", 1 << 20},
    {"ADMIN_BAN_TEMP", 1 << 21},
    {"ADMIN_ADMIN", 1 << 24},
    {"ADMIN_USER", 1 << 25},
    {"true", 1},
    {"false", 0},
    {"cellmax", 2147483647},
    {"cellmin", -2147483647 - 1},
}};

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
constexpr int RelationalLevel = 6;

constexpr std::array<std::string_view, 11> AssignmentOperators = {
    "=", "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", "<<=", ">>=",
};

enum class Tag { Cell, Bool, Float };

struct Operand {
    std::optional<std::int64_t> value;
    Tag tag = Tag::Cell;
    bool string = false;   // a string literal: only an argument of a call takes it
    bool variable = false; // a variable of the line, which ++, -- and = may change
};

struct Lexeme {
    Token token;
    std::string_view text;
    bool inField = false;
    int binaryLevel = -1; // the level in BinaryLevels of a binary operator, else -1
};

int BinaryLevelOf(const Token& token, std::string_view text)
{
    if (token.kind != TokenKind::Symbol)
        return -1;
    for (std::size_t level = 0; level < BinaryLevels.size(); ++level) {
        const auto& symbols = BinaryLevels[level];
        if (std::find(symbols.begin(), symbols.end(), text) != symbols.end())
            return static_cast<int>(level);
    }
    return -1;
}

bool IsValueStart(const Lexeme& lexeme)
{
    const TokenKind kind = lexeme.token.kind;
    return kind == TokenKind::Number || kind == TokenKind::Rational || kind == TokenKind::Name ||
           kind == TokenKind::Character || kind == TokenKind::String || lexeme.text == "(";
}

std::int64_t InCell(std::int64_t value, bool& outside)
{
    if (value < INT32_MIN || value > INT32_MAX) {
        outside = true;
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value & 0xFFFFFFFF));
    }
    return value;
}

std::optional<std::int64_t> Apply(std::string_view op, std::int64_t a, std::int64_t b, bool& outside)
{
    const auto cell = [](std::int64_t v) { return static_cast<std::uint32_t>(v & 0xFFFFFFFF); };
    const int shift = static_cast<int>(b & 31);
    if (op == "*")
        return InCell(a * b, outside);
    if (op == "/")
        return a / b;
    if (op == "%")
        return a % b;
    if (op == "+")
        return InCell(a + b, outside);
    if (op == "-")
        return InCell(a - b, outside);
    if (op == "<<")
        return InCell(static_cast<std::int64_t>(cell(a)) << shift, outside);
    if (op == ">>")
        return a >> shift;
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

class Parser {
public:
    Parser(std::span<const Lexeme> lexemes, const std::vector<std::string_view>& variables)
        : lexemes_(lexemes), variables_(variables)
    {
    }

    // An "if" statement or an expression statement, to the end of the line.
    bool Line()
    {
        std::optional<Operand> result;
        if (Peek().text == "if" && !Peek().inField && PeekAt(1).text == "(") {
            at_ += 2;
            result = Assignment(0);
            if (!result || !NotString(*result) || !Expect(")"))
                return false;
        } else {
            result = Assignment(0);
            if (!result || !NotString(*result))
                return false;
            if (Peek().text == ";")
                ++at_;
        }
        return AtEnd() || Unwanted();
    }

    // One expression, the whole of the lexemes.
    std::optional<Operand> Whole()
    {
        std::optional<Operand> result = Assignment(0);
        if (!result || !NotString(*result))
            return std::nullopt;
        if (!AtEnd()) {
            Unwanted();
            return std::nullopt;
        }
        return result;
    }

    Problem FirstProblem() const { return problem_; }
    std::string_view Where() const { return where_; }
    Problem FirstWarning() const { return warning_; }
    std::string_view WarningWhere() const { return warningWhere_; }
    bool OutsideCell() const { return outsideCell_; }
    bool OnlyJoinedConstants() const { return onlyJoined_; }

private:
    const Lexeme& PeekAt(std::size_t ahead) const
    {
        static const Lexeme end{};
        return at_ + ahead < lexemes_.size() ? lexemes_[at_ + ahead] : end;
    }
    const Lexeme& Peek() const { return PeekAt(0); }
    bool AtEnd() const { return at_ >= lexemes_.size(); }
    bool IsSymbol(const Lexeme& lexeme, std::string_view symbol) const
    {
        return lexeme.token.kind == TokenKind::Symbol && lexeme.text == symbol;
    }

    std::nullopt_t Fail(Problem problem, std::string_view where)
    {
        if (problem_ == Problem::None) {
            problem_ = problem;
            where_ = where;
        }
        return std::nullopt;
    }
    void Warn(Problem problem, const Lexeme& lexeme)
    {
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

    bool NotString(const Operand& operand)
    {
        if (operand.string)
            Fail(Problem::StringAsValue, stringText_);
        return !operand.string;
    }

    // What stands where the expression should have ended.
    bool Unwanted()
    {
        const Lexeme& lexeme = Peek();
        if (AtEnd())
            Fail(Problem::UnbalancedBracket, {});
        else if (IsSymbol(lexeme, ";") && lexeme.inField)
            Fail(Problem::EndsEarly, lexeme.text);
        else if (IsSymbol(lexeme, ")") || IsSymbol(lexeme, "]") || IsSymbol(lexeme, "("))
            Fail(Problem::UnbalancedBracket, lexeme.text);
        else if (IsValueStart(lexeme))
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

    std::optional<Operand> Assignment(int depth)
    {
        std::optional<Operand> target = Conditional(depth);
        if (!target)
            return target;
        const Lexeme& op = Peek();
        if (op.token.kind != TokenKind::Symbol ||
            std::find(AssignmentOperators.begin(), AssignmentOperators.end(), op.text) ==
                AssignmentOperators.end())
            return target;
        if (!target->variable)
            return Fail(Problem::NeedsVariable, op.text);
        NotJoined(op);
        ++at_;
        std::optional<Operand> value = Assignment(depth + 1);
        if (!value || !NotString(*value))
            return std::nullopt;
        return Operand{};
    }

    std::optional<Operand> Conditional(int depth)
    {
        std::optional<Operand> condition = Binary(static_cast<int>(BinaryLevels.size()) - 1, depth);
        if (!condition || !IsSymbol(Peek(), "?"))
            return condition;
        Warn(Problem::Conditional, Peek());
        NotJoined(Peek());
        ++at_;
        if (!NotString(*condition))
            return std::nullopt;
        std::optional<Operand> chosen = Assignment(depth + 1);
        if (!chosen || !Expect(":"))
            return std::nullopt;
        std::optional<Operand> other = Conditional(depth + 1);
        if (!other)
            return other;
        Operand result = condition->value ? (*condition->value ? *chosen : *other) : Operand{};
        result.variable = false;
        return result;
    }

    // Binary operators of maxLevel and tighter, left to right (precedence climbing: an operand
    // takes the operators that bind tighter than the one before it).
    std::optional<Operand> Binary(int maxLevel, int depth)
    {
        std::optional<Operand> left = Unary(depth);
        while (left) {
            const Lexeme& op = Peek();
            const int level = op.binaryLevel;
            if (level < 0 || level > maxLevel)
                break;
            if (op.text != "|" && op.text != "+" && op.text != "<<")
                NotJoined(op);
            ++at_;
            std::optional<Operand> right = Binary(level - 1, depth);
            if (!right || !NotString(*left) || !NotString(*right))
                return std::nullopt;
            left = Combine(op, *left, *right, level);
        }
        return left;
    }

    std::optional<Operand> Combine(const Lexeme& op, const Operand& left, const Operand& right, int level)
    {
        Operand result;
        if (level >= RelationalLevel)
            result.tag = Tag::Bool;
        else if (left.tag == Tag::Float || right.tag == Tag::Float)
            result.tag = Tag::Float;
        if (!left.value || !right.value || result.tag == Tag::Float)
            return result;
        if ((op.text == "/" || op.text == "%") && *right.value == 0)
            return Fail(Problem::DivisionByZero, op.text);
        bool outside = false;
        result.value = Apply(op.text, *left.value, *right.value, outside);
        if (outside && op.inField)
            outsideCell_ = true;
        return result;
    }

    std::optional<Operand> Unary(int depth)
    {
        if (depth > MaxExpressionDepth)
            return Fail(Problem::TooDeep, {});
        const Lexeme& op = Peek();
        if (op.token.kind == TokenKind::Symbol) {
            if (op.text == "+")
                return Fail(Problem::UnaryPlus, op.text);
            if (op.text == "-" || op.text == "~" || op.text == "!" || op.text == "++" || op.text == "--")
                return Prefixed(op, depth);
        }
        if (op.token.kind == TokenKind::Name && IsSymbol(PeekAt(1), ":") &&
            (op.text == "_" || op.text == "Float" || op.text == "bool")) {
            NotJoined(op);
            at_ += 2;
            std::optional<Operand> operand = Unary(depth + 1);
            if (operand)
                operand->tag = op.text == "Float" ? Tag::Float : op.text == "bool" ? Tag::Bool : Tag::Cell;
            return operand;
        }
        return Primary(depth);
    }

    std::optional<Operand> Prefixed(const Lexeme& op, int depth)
    {
        NotJoined(op);
        ++at_;
        std::optional<Operand> operand = Unary(depth + 1);
        if (!operand || !NotString(*operand))
            return std::nullopt;
        if (op.text == "++" || op.text == "--") {
            if (!operand->variable)
                return Fail(Problem::NeedsVariable, op.text);
            return Operand{};
        }
        Operand result;
        result.tag = op.text == "!" ? Tag::Bool : operand->tag;
        if (operand->value) {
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

    std::optional<Operand> Primary(int depth)
    {
        const Lexeme& lexeme = Peek();
        switch (lexeme.token.kind) {
        case TokenKind::Number: {
            ++at_;
            const NumberValue number = ValueOfNumber(lexeme.text);
            if (number.outsideCell && lexeme.inField)
                outsideCell_ = true;
            return Operand{number.value};
        }
        case TokenKind::Rational:
            ++at_;
            NotJoined(lexeme);
            return Operand{std::nullopt, Tag::Float};
        case TokenKind::Character:
            ++at_;
            NotJoined(lexeme);
            return Operand{ValueOfCharacter(lexeme.text)};
        case TokenKind::String: {
            ++at_;
            NotJoined(lexeme);
            stringText_ = lexeme.text;
            Operand operand;
            operand.string = true;
            return operand;
        }
        case TokenKind::Name:
            return Named(depth);
        default:
            break;
        }
        if (IsSymbol(lexeme, "(")) {
            ++at_;
            std::optional<Operand> inner = Assignment(depth + 1);
            if (!inner || !Expect(")"))
                return std::nullopt;
            inner->variable = false;
            return inner;
        }
        return Fail(Problem::MissingOperand, lexeme.text);
    }

    std::optional<Operand> Named(int depth)
    {
        const Lexeme& name = Peek();
        ++at_;
        if (IsSymbol(Peek(), "("))
            return Call(name, depth);
        if (IsSymbol(Peek(), "[")) {
            NotJoined(name);
            ++at_;
            std::optional<Operand> index = Assignment(depth + 1);
            if (!index || !NotString(*index) || !Expect("]"))
                return std::nullopt;
            Operand element;
            element.variable = true;
            return element;
        }
        if (const std::optional<std::int64_t> constant = KnownConstant(name.text))
            return Operand{constant, name.text == "true" || name.text == "false" ? Tag::Bool : Tag::Cell};
        if (std::find(variables_.begin(), variables_.end(), name.text) != variables_.end()) {
            NotJoined(name);
            Operand variable;
            variable.variable = true;
            return variable;
        }
        return Fail(Problem::UnknownName, name.text);
    }

    std::optional<Operand> Call(const Lexeme& name, int depth)
    {
        Warn(Problem::Call, name);
        NotJoined(name);
        ++at_; // (
        if (IsSymbol(Peek(), ")")) {
            ++at_;
            return Operand{};
        }
        while (true) {
            const std::optional<Operand> argument = Assignment(depth + 1);
            // The plugin's own calls take numbers where a field stands; a call the field makes
            // may take a string.
            if (!argument || (!name.inField && !NotString(*argument)))
                return std::nullopt;
            if (!IsSymbol(Peek(), ","))
                break;
            if (Peek().inField && !name.inField)
                return Fail(Problem::ExtraArgument, Peek().text);
            ++at_;
        }
        if (!Expect(")"))
            return std::nullopt;
        return Operand{};
    }

    std::span<const Lexeme> lexemes_;
    const std::vector<std::string_view>& variables_;
    std::size_t at_ = 0;
    Problem problem_ = Problem::None;
    std::string_view where_;
    Problem warning_ = Problem::None;
    std::string_view warningWhere_;
    std::string_view stringText_;
    bool outsideCell_ = false;
    bool onlyJoined_ = true;
};

struct Lexed {
    std::vector<Lexeme> lexemes;          // without blanks and comments
    std::optional<Lexeme> bad;            // the first token the compiler cannot read; lexing stops there
    std::optional<Lexeme> cuttingComment; // a comment of the field that runs on into the line's own text
};

// Tokens of text; those inside [fieldBegin, fieldEnd) are the field's.
Lexed Lex(std::string_view text, std::size_t fieldBegin, std::size_t fieldEnd)
{
    Lexed lexed;
    for (std::size_t at = 0; at < text.size();) {
        const Token token = ReadToken(text, at);
        const std::string_view tokenText = text.substr(token.offset, token.length);
        const Lexeme lexeme{token, tokenText, token.offset >= fieldBegin && token.offset < fieldEnd,
                            BinaryLevelOf(token, tokenText)};
        at = token.End();
        if (token.kind == TokenKind::Bad) {
            lexed.bad = lexeme;
            break;
        }
        if (token.kind == TokenKind::Comment && lexeme.inField && token.End() > fieldEnd &&
            !lexed.cuttingComment)
            lexed.cuttingComment = lexeme;
        if (token.kind != TokenKind::Blank && token.kind != TokenKind::Comment)
            lexed.lexemes.push_back(lexeme);
    }
    return lexed;
}

// The field's own brackets do not pair up.
bool BracketsUnbalanced(std::span<const Lexeme> lexemes)
{
    int round = 0, square = 0;
    for (const Lexeme& lexeme : lexemes) {
        if (!lexeme.inField || lexeme.token.kind != TokenKind::Symbol)
            continue;
        round += lexeme.text == "(" ? 1 : lexeme.text == ")" ? -1 : 0;
        square += lexeme.text == "[" ? 1 : lexeme.text == "]" ? -1 : 0;
        if (round < 0 || square < 0)
            return true;
    }
    return round != 0 || square != 0;
}

ExpressionReading Failed(Problem problem, std::string_view where)
{
    ExpressionReading reading;
    reading.verdict = problem == Problem::TooDeep ? Verdict::CompilesWithWarning : Verdict::Fails;
    reading.problem = problem;
    reading.where = where;
    return reading;
}

ExpressionReading FromLexicalProblem(const Lexeme& bad)
{
    ExpressionReading reading = Failed(Problem::Lexical, bad.text);
    reading.lexProblem = bad.token.problem;
    return reading;
}

// The field read on its own, once its line is known to compile.
ExpressionReading ReadAlone(std::span<const Lexeme> fieldLexemes,
                            const std::vector<std::string_view>& variables)
{
    Parser parser(fieldLexemes, variables);
    const std::optional<Operand> operand = parser.Whole();
    ExpressionReading reading;
    if (!operand) {
        reading.verdict = Verdict::CompilesWithWarning;
        reading.problem = parser.FirstProblem() == Problem::TooDeep ? Problem::TooDeep : Problem::Straddles;
        return reading;
    }
    reading.value = operand->tag == Tag::Float ? std::nullopt : operand->value;
    reading.outsideCell = parser.OutsideCell();
    reading.onlyJoinedConstants = parser.OnlyJoinedConstants();
    Problem warning = parser.FirstWarning();
    std::string_view where = parser.WarningWhere();
    if (warning == Problem::None && operand->tag == Tag::Float)
        warning = Problem::Fractional;
    if (warning == Problem::None && operand->tag == Tag::Bool)
        warning = Problem::Boolean;
    if (warning != Problem::None) {
        reading.verdict = Verdict::CompilesWithWarning;
        reading.problem = warning;
        reading.where = where;
    }
    return reading;
}

} // namespace

std::optional<std::int64_t> KnownConstant(std::string_view name)
{
    for (const auto& [constant, value] : Constants) {
        if (constant == name)
            return value;
    }
    return std::nullopt;
}

ExpressionReading ReadFieldInLine(std::string_view line, std::size_t fieldBegin, std::size_t fieldEnd)
{
    const Lexed lexed = Lex(line, fieldBegin, fieldEnd);
    if (lexed.bad)
        return FromLexicalProblem(*lexed.bad);

    // The field's tokens stand together, between the line's own.
    std::vector<std::string_view> variables;
    std::size_t fieldFirst = lexed.lexemes.size(), fieldLast = 0;
    for (std::size_t index = 0; index < lexed.lexemes.size(); ++index) {
        const Lexeme& lexeme = lexed.lexemes[index];
        if (lexeme.inField) {
            fieldFirst = std::min(fieldFirst, index);
            fieldLast = index + 1;
        } else if (lexeme.token.kind == TokenKind::Name) {
            variables.push_back(lexeme.text);
        }
    }
    const std::span<const Lexeme> fieldLexemes =
        fieldFirst < fieldLast
            ? std::span<const Lexeme>(lexed.lexemes).subspan(fieldFirst, fieldLast - fieldFirst)
            : std::span<const Lexeme>();

    Parser parser(lexed.lexemes, variables);
    if (!parser.Line()) {
        // A comment of the field that reaches into the line's own text explains any failure.
        if (lexed.cuttingComment)
            return Failed(Problem::CommentCutsLine, lexed.cuttingComment->text);
        if (parser.FirstProblem() != Problem::TooDeep && parser.FirstProblem() != Problem::UnknownName &&
            BracketsUnbalanced(lexed.lexemes))
            return Failed(Problem::UnbalancedBracket, {});
        return Failed(parser.FirstProblem(), parser.Where());
    }
    return ReadAlone(fieldLexemes, variables);
}

ExpressionReading ReadExpression(std::string_view text)
{
    const Lexed lexed = Lex(text, 0, text.size());
    if (lexed.bad)
        return FromLexicalProblem(*lexed.bad);
    const std::vector<std::string_view> noVariables;
    Parser parser(lexed.lexemes, noVariables);
    if (!parser.Whole()) {
        if (parser.FirstProblem() != Problem::TooDeep && BracketsUnbalanced(lexed.lexemes))
            return Failed(Problem::UnbalancedBracket, {});
        return Failed(parser.FirstProblem(), parser.Where());
    }
    return ReadAlone(lexed.lexemes, noVariables);
}

} // namespace brastel::pawn
