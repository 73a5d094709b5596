// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the check's summary says about a generator's fields and code, in the chosen language as
// the check's findings: one place for the desktop windows' CheckSummary and the page (through
// its module).

#include <cstddef>
#include <string>
#include <string_view>

namespace brastel {

// The state that the summary line tells.
struct CheckSummaryState {
    std::size_t errors = 0;
    std::size_t warnings = 0;
    bool handEdited = false;        // the code was edited by hand: the edit is not checked
    bool stale = false;             // the fields changed after the code was created
    bool notRun = false;            // the check could not run (an unknown code page)
    std::string_view createCaption; // the create button's caption, which the stale note names
};

// "Ошибок и предупреждений нет" or "Ошибок: 2, предупреждений: 1" (in Russian).
std::string CheckCountsText(std::size_t errors, std::size_t warnings);

// The summary line: the stale-code note, the hand-edit note and the counts, joined by " · ".
std::string CheckSummaryLine(const CheckSummaryState& state);

// The notes of the summary line; the stale note names the create button by its caption.
std::string StaleCodeNote(std::string_view createCaption);
std::string HandEditSummaryNote();
// The entry of the findings' list after a hand edit.
std::string HandEditedNote();
std::string CheckNotRunText();

// The question before code older than the fields is saved (core/CodeState.h, SaveStep::AskStale),
// naming the create button by its caption, and its three answers.
std::string StaleSaveQuestion(std::string_view createCaption);
std::string CreateAndSaveAnswer();
std::string SaveOldCodeAnswer();
std::string CancelAnswer();

} // namespace brastel
