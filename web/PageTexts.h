// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The core's texts that the page shows besides the findings, in the language that the page
// chose: the check's summary line, the labels that the windows show too, and what a generator
// says about its code and files (core/GeneratorTexts.h). The page writes none of them itself.

#include <string>

namespace brastel::page {

// The texts that take no argument.
struct CheckTextsEntry {
    std::string handEditedNote;
    std::string createAndSave;
    std::string saveOldCode;
    std::string cancel;
    std::string createdForSave;
    std::string defaultsQuestion;
    std::string defaultsRestored;
    std::string restoreEdits;
    std::string editsRestored;
    std::string choose; // the hint of an empty ability or weapon list
    std::string codePage;
    std::string saveSettings;
    std::string openSettings;
    std::string help;
    std::string save;
    std::string discard;
};

// The summary line of the check as the desktop's CheckSummary shows it, the stale note naming
// the create button by its caption.
std::string CheckSummary(int errors, int warnings, bool handEdited, bool stale,
                         const std::string& createCaption);
CheckTextsEntry CheckTexts();
std::string StaleCodeNoteFor(const std::string& createCaption);
std::string StaleSaveQuestionFor(const std::string& createCaption);
std::string SavedFileNoteFor(const std::string& fileName, const std::string& codePage, double bytes);
std::string ReplacedCharactersNoteFor(const std::string& codePage, int count);
std::string PluginNotSavedFor(const std::string& reason);
std::string SettingsNotSavedFor(const std::string& reason);
std::string SettingsOpenedFor(const std::string& fileName);
std::string ReplaceEditsQuestionFor(const std::string& generator);
std::string ReplaceFieldsQuestionFor(const std::string& generator, const std::string& fileName);
// A piece of help text with its placeholders filled in for the page (HelpWithCaptions).
std::string HelpForPage(const std::string& text, const std::string& create, const std::string& save);
// Chooses the language of the core's messages: Russian for the page, English (brastel-gen's)
// when false.
void UseRussian(bool russian);

} // namespace brastel::page
