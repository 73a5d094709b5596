// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/check/FieldRules.h"

#include "core/CharacterEncoding.h"
#include "core/TextScan.h"
#include "core/check/PawnLexer.h"

namespace brastel::plugin_check {

namespace {

using pawn::ExpressionProblem;
using pawn::ExpressionReading;
using pawn::LexProblem;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// ---- string literals ------------------------------------------------------------------------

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

// ---- code ----------------------------------------------------------------------------------

constexpr const char* FlagAdvice =
    "Впишите флаг, например ADMIN_LEVEL_H, или несколько через | (пустит игрока с любым из них).";
constexpr const char* NumberAdvice = "Впишите целое число, например 100.";

std::string LexicalReason(const ExpressionReading& reading)
{
    const std::string shown = Shown(reading.where);
    switch (reading.lexProblem) {
    case LexProblem::NumberRunsOn:
        return shown + ": за числом сразу идёт буква, цифра или точка, а так число в Pawn не пишется";
    case LexProblem::BadCharacter:
        return shown + ": в апострофах ' должен стоять ровно один знак";
    case LexProblem::BadEscape:
        return shown + ": в строке есть ^ с неизвестной Pawn последовательностью";
    case LexProblem::UnclosedString:
        return "кавычка \" не закрыта";
    case LexProblem::UnclosedComment:
        return "комментарий /* не закрыт и скроет остаток плагина";
    case LexProblem::StrayCharacter:
    case LexProblem::None:
        break;
    }
    return "знака " + shown + " нет в выражениях Pawn";
}

// Why the compiler rejects the field, as the middle of a message.
std::string FailureReason(const ExpressionReading& reading)
{
    const std::string shown = Shown(reading.where);
    switch (reading.problem) {
    case ExpressionProblem::Lexical:
        return LexicalReason(reading);
    case ExpressionProblem::UnknownName:
        return shown + " — такого имени компилятор не знает (большие и маленькие буквы различаются)";
    case ExpressionProblem::UnaryPlus:
        return "в Pawn нет унарного плюса: пишите число без +";
    case ExpressionProblem::NeedsVariable:
        return shown + " меняет переменную, а здесь её нет";
    case ExpressionProblem::MissingOperand:
        return reading.where.empty() ? std::string("выражение обрывается") : "перед " + shown + " не хватает значения";
    case ExpressionProblem::MissingOperator:
        return "перед " + shown + " не хватает знака действия между двумя значениями";
    case ExpressionProblem::UnbalancedBracket:
        return "скобки не сходятся";
    case ExpressionProblem::EndsEarly:
        return "«;» закончит выражение посреди строки плагина";
    case ExpressionProblem::CommentCutsLine:
        return shown + " закомментирует конец строки плагина";
    case ExpressionProblem::ExtraArgument:
        return "запятая добавит функции плагина лишний аргумент";
    case ExpressionProblem::StringAsValue:
        return "строка в кавычках стоит там, где нужно число";
    case ExpressionProblem::DivisionByZero:
        return "деление на ноль";
    default:
        break;
    }
    return "знак " + shown + " здесь не к месту";
}

// Why the check doubts a field that compiles.
std::string DoubtReason(const ExpressionReading& reading)
{
    switch (reading.problem) {
    case ExpressionProblem::Fractional:
        return "дробное число: компилятор предупредит о несовпадении тегов, и значение будет неверным";
    case ExpressionProblem::Boolean:
        return "логическое значение (истина или ложь): компилятор предупредит о несовпадении тегов";
    case ExpressionProblem::Call:
        return "вызов функции " + Shown(reading.where) + ": что она вернёт, проверка не знает";
    case ExpressionProblem::Conditional:
        return "выбор «?:»: проверка не знает, что он даст";
    case ExpressionProblem::TooDeep:
        return "скобки вложены так глубоко, что проверка их не разбирает";
    case ExpressionProblem::Straddles:
        return "скомпилируется только вместе с текстом строки плагина вокруг поля";
    default:
        break;
    }
    return "не похоже на флаг доступа";
}

std::vector<Problem> AccessFlagProblems(std::string_view text, const ExpressionReading& reading)
{
    if (Trimmed(text).empty())
        return {{Severity::Error, "bad-flag", std::string("поле пустое, и плагин не скомпилируется. ") + FlagAdvice}};
    if (reading.verdict == pawn::Verdict::Fails) {
        const char* code = reading.problem == ExpressionProblem::UnknownName ? "unknown-flag" : "bad-flag";
        return {{Severity::Error, code, Shown(text) + " — " + FailureReason(reading) + ", и плагин не скомпилируется. " +
                                            FlagAdvice}};
    }
    if (reading.verdict == pawn::Verdict::CompilesWithWarning || !reading.onlyJoinedConstants)
        return {{Severity::Warning, "odd-flag",
                 Shown(text) + " — " + DoubtReason(reading) + "; проверьте, что плагин пускает нужных игроков. " +
                     FlagAdvice}};
    return {};
}

std::vector<Problem> WholeNumberProblems(FieldRole role, std::string_view text, const ExpressionReading& reading)
{
    if (Trimmed(text).empty())
        return {{Severity::Error, "bad-number",
                 std::string("поле пустое, и плагин не скомпилируется. ") + NumberAdvice}};
    if (reading.verdict == pawn::Verdict::Fails)
        return {{Severity::Error, "bad-number", Shown(text) + " — не целое число для Pawn: " + FailureReason(reading) +
                                                    ", и плагин не скомпилируется. " + NumberAdvice}};
    if (reading.problem == ExpressionProblem::Fractional)
        return {{Severity::Warning, "fractional-number",
                 Shown(text) + " — дробное число: плагин скомпилируется, но игра получит неверное значение. " +
                     NumberAdvice}};
    if (reading.verdict == pawn::Verdict::CompilesWithWarning)
        return {{Severity::Warning, "odd-number",
                 Shown(text) + " — " + DoubtReason(reading) + "; проверьте, какое число получит игра. " + NumberAdvice}};
    if (reading.outsideCell)
        return {{Severity::Warning, "number-too-large",
                 Shown(text) + " — число не помещается в ячейку Pawn (от -2147483648 до 2147483647), и игра получит "
                               "другое значение. " + NumberAdvice}};
    if (role == FieldRole::Health && reading.value && *reading.value <= 0)
        return {{Severity::Warning, "health-not-positive",
                 Shown(text) + " — здоровье 0 или меньше: игрок умрёт сразу или значение ничего не даст. Впишите "
                               "число больше 0, например 100."}};
    return {};
}

} // namespace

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
            const pawn::EscapeSequence escape = pawn::ReadEscape(text, at);
            if (escape.known || badEscape)
                return escape.end;
            badEscape = true;
            problems.push_back(at + 1 == text.size() ? CaretAtEnd() : UnknownEscape(text, at));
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

std::vector<Problem> CodeFieldProblems(FieldRole role, std::string_view text, const ExpressionReading& reading)
{
    if (role == FieldRole::AccessFlag)
        return AccessFlagProblems(text, reading);
    if (role == FieldRole::WholeNumber || role == FieldRole::Health)
        return WholeNumberProblems(role, text, reading);
    return {};
}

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

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace brastel::plugin_check
