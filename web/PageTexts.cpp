// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/PageTexts.h"

#include "core/check/CheckTexts.h"
#include "core/Messages.h"

#include <cstddef>

namespace brastel::page {

std::string CheckSummary(int errors, int warnings, bool handEdited, bool stale)
{
    return CheckSummaryLine({std::size_t(errors), std::size_t(warnings), handEdited, stale, false});
}

CheckTextsEntry CheckTexts()
{
    return {StaleCodeNote(), HandEditedNote(), StaleSaveQuestion()};
}

void UseRussian(bool russian)
{
    SetMessageLanguage(russian ? MessageLanguage::Russian : MessageLanguage::English);
}

} // namespace brastel::page
