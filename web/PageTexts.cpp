// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/PageTexts.h"

#include "core/check/CheckTexts.h"
#include "core/GeneratorLabels.h"
#include "core/GeneratorTexts.h"
#include "core/HelpText.h"
#include "core/Messages.h"

#include <cstddef>

namespace brastel::page {

// Passes the page's requests for text on to the core's text functions and returns the results as
// strings. Counts and sizes arrive as int or double and are cast to std::size_t without a check,
// so they must not be negative: -1 would become a huge count. The one setting shared by the calls
// is the core's message language, set by UseRussian; strings returned earlier stay as they were,
// so the page has to ask again after a switch.
std::string CheckSummary(int errors, int warnings, bool handEdited, bool stale,
                         const std::string& createCaption)
{
    return CheckSummaryLine(
        {std::size_t(errors), std::size_t(warnings), handEdited, stale, false, createCaption});
}

CheckTextsEntry CheckTexts()
{
    // Filled by position, so the order must match the fields of CheckTextsEntry. All are strings,
    // so a swap still compiles: Label::Choose is tenth and lands in choose.
    return {HandEditedNote(),
            CreateAndSaveAnswer(),
            SaveOldCodeAnswer(),
            CancelAnswer(),
            CreatedForSaveNote(),
            DefaultsQuestion(),
            DefaultsRestoredNote(),
            RestoreEditsCaption(),
            EditsRestoredNote(),
            GeneratorLabel(Label::Choose),
            GeneratorLabel(Label::CodePage),
            GeneratorLabel(Label::SaveSettings),
            GeneratorLabel(Label::OpenSettings),
            GeneratorLabel(Label::Help),
            GeneratorLabel(Label::Save),
            GeneratorLabel(Label::Discard)};
}

std::string StaleCodeNoteFor(const std::string& createCaption)
{
    return StaleCodeNote(createCaption);
}

std::string StaleSaveQuestionFor(const std::string& createCaption)
{
    return StaleSaveQuestion(createCaption);
}

std::string SavedFileNoteFor(const std::string& fileName, const std::string& codePage, double bytes)
{
    // The cast drops a fraction, so 1536.0 gives 1536; a value that std::size_t can't hold is
    // undefined behaviour.
    return SavedFileNote(fileName, codePage, static_cast<std::size_t>(bytes));
}

std::string ReplacedCharactersNoteFor(const std::string& codePage, int count)
{
    return ReplacedCharactersNote(codePage, static_cast<std::size_t>(count));
}

std::string PluginNotSavedFor(const std::string& reason)
{
    return PluginNotSavedMessage(reason);
}

std::string SettingsNotSavedFor(const std::string& reason)
{
    return SettingsNotSavedMessage(reason);
}

std::string SettingsOpenedFor(const std::string& fileName)
{
    return SettingsOpenedNote(fileName);
}

std::string ReplaceEditsQuestionFor(const std::string& generator)
{
    return ReplaceEditsQuestion(generator);
}

std::string ReplaceFieldsQuestionFor(const std::string& generator, const std::string& fileName)
{
    return ReplaceFieldsQuestion(generator, fileName);
}

std::string HelpForPage(const std::string& text, const std::string& create, const std::string& save)
{
    // The side is fixed to the page here; callers supply just the two captions.
    return HelpWithCaptions(text, {create, save, HelpSide::Page});
}

void UseRussian(bool russian)
{
    SetMessageLanguage(russian ? MessageLanguage::Russian : MessageLanguage::English);
}

} // namespace brastel::page
