// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/check/CheckTexts.h"

#include "core/Messages.h"

namespace brastel {

namespace {

// Builds the texts of the check's summary: CheckSummaryLine starts from the counts or the not-run
// note and puts the notes for a hand edit and for stale code in front.
constexpr MessageContext Tr("CheckTexts");

} // namespace

std::string CheckCountsText(std::size_t errors, std::size_t warnings)
{
    if (errors == 0 && warnings == 0)
        return Tr("No errors or warnings");
    // The arguments go in placeholder order, so 2 and 1 give "Errors: 2, warnings: 1" before
    // translation.
    return FormatMessage(Tr("Errors: %1, warnings: %2"), {std::to_string(errors), std::to_string(warnings)});
}

std::string CheckSummaryLine(const CheckSummaryState& state)
{
    // notRun outranks the counts: zeros left by a check that never ran would otherwise read as "No
    // errors or warnings".
    std::string line = state.notRun ? CheckNotRunText() : CheckCountsText(state.errors, state.warnings);
    // Each note is prepended, so the one added last, for stale code, leads the line.
    if (state.handEdited)
        line = HandEditSummaryNote() + " · " + line;
    if (state.stale)
        line = StaleCodeNote() + " · " + line;
    return line;
}

std::string StaleCodeNote()
{
    return Tr("The code does not match the fields — press «Создать»");
}

std::string HandEditSummaryNote()
{
    return Tr("The hand edit of the code is not checked");
}

std::string HandEditedNote()
{
    return Tr("The code was edited by hand: the edit is not checked");
}

std::string CheckNotRunText()
{
    return Tr("The check did not run");
}

std::string StaleSaveQuestion()
{
    return Tr(
        "The code does not match the fields: they changed after «Создать», and the file gets the earlier "
        "code. Save it anyway?");
}

} // namespace brastel
