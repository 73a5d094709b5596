// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The core's texts that the page shows besides the findings: the check's summary line and the
// question about old code, in the language that the page chose.

#include <string>

namespace brastel::page {

// The texts of the check's summary and of the questions about the code, from the core.
struct CheckTextsEntry {
    std::string staleNote;
    std::string handEditedNote;
    std::string staleSaveQuestion;
};

// The summary line of the check as the desktop's CheckSummary shows it.
std::string CheckSummary(int errors, int warnings, bool handEdited, bool stale);
CheckTextsEntry CheckTexts();
// Chooses the language of the core's messages: Russian for the page, English (brastel-gen's)
// when false.
void UseRussian(bool russian);

} // namespace brastel::page
