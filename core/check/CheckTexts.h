// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the check's summary says about a generator's fields and code, in Russian as the check's
// findings: one place for the desktop windows' CheckSummary and the page (through its module).

#include <cstddef>
#include <string>
#include <string_view>

namespace brastel {

// The state that the summary line tells.
struct CheckSummaryState {
    std::size_t errors = 0;
    std::size_t warnings = 0;
    bool handEdited = false;  // the code was edited by hand: the edit is not checked
    bool stale = false;       // the fields changed after the code was created
    bool notRun = false;      // the check could not run (an unknown code page)
};

// "Ошибок и предупреждений нет" or "Ошибок: 2, предупреждений: 1".
std::string CheckCountsText(std::size_t errors, std::size_t warnings);

// The summary line: the stale-code note, the hand-edit note and the counts, joined by " · ".
std::string CheckSummaryLine(const CheckSummaryState& state);

inline constexpr std::string_view StaleCodeNote = "Код не совпадает с полями — нажмите «Создать»";
inline constexpr std::string_view HandEditSummaryNote = "Правка кода не проверена";
// The entry of the findings' list after a hand edit.
inline constexpr std::string_view HandEditedNote = "Код правлен вручную: правка не проверена";
inline constexpr std::string_view CheckNotRunText = "Проверка не сделана";

// The question before code older than the fields is saved.
inline constexpr std::string_view StaleSaveQuestion =
    "Код не совпадает с полями: после «Создать» поля менялись, и в файл попадёт прежний код. "
    "Сохранить его всё равно?";

} // namespace brastel
