// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/check/CheckTexts.h"

#include "core/Messages.h"

namespace brastel {

std::string CheckCountsText(std::size_t errors, std::size_t warnings)
{
    if (errors == 0 && warnings == 0)
        return "Ошибок и предупреждений нет";
    return FormatMessage("Ошибок: %1, предупреждений: %2", {std::to_string(errors), std::to_string(warnings)});
}

std::string CheckSummaryLine(const CheckSummaryState& state)
{
    std::string line = state.notRun ? std::string(CheckNotRunText) : CheckCountsText(state.errors, state.warnings);
    if (state.handEdited)
        line = std::string(HandEditSummaryNote) + " · " + line;
    if (state.stale)
        line = std::string(StaleCodeNote) + " · " + line;
    return line;
}

} // namespace brastel
