// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/GeneratorTexts.h"

#include "core/CharacterEncoding.h"
#include "core/Messages.h"

namespace brastel {

namespace {

// Binds the context "GeneratorTexts" for the texts below; SavedFileNote passes the same context
// itself for its counted noun.
std::string Tr(std::string_view text)
{
    return TranslatedMessage("GeneratorTexts", text);
}

// A blank as JavaScript's \s knows it (the page named files so before the core did).
bool IsBlank(char32_t character)
{
    // Besides the ASCII blanks this takes the no-break space 0xa0 and the byte order mark 0xfeff,
    // which show nothing in a file name yet would keep it from counting as empty.
    return (character >= 0x09 && character <= 0x0d) || character == 0x20 || character == 0xa0 ||
           character == 0x1680 || (character >= 0x2000 && character <= 0x200a) || character == 0x2028 ||
           character == 0x2029 || character == 0x202f || character == 0x205f || character == 0x3000 ||
           character == 0xfeff;
}

// Drops blanks and dots at both ends, which file systems drop or refuse.
void TrimBlanksAndDots(std::u32string& text)
{
    const auto trimmed = [](char32_t character) { return character == U'.' || IsBlank(character); };
    // The end goes first, so a text of nothing but blanks and dots is already empty when the start
    // is counted.
    while (!text.empty() && trimmed(text.back()))
        text.pop_back();
    std::size_t start = 0;
    while (start < text.size() && trimmed(text[start]))
        ++start;
    // One erase for the whole run at the start, instead of shifting the text for each character.
    text.erase(0, start);
}

} // namespace

std::string SavedFileNote(std::string_view fileName, std::string_view codePage, std::size_t bytes)
{
    // Either separator ends the folder: "C:\work/menu.sma" gives "menu.sma", and a name with no
    // separator is taken whole.
    const std::size_t folderEnd = fileName.find_last_of("/\\");
    const std::string_view name = folderEnd == std::string_view::npos ? fileName
                                                                      : fileName.substr(folderEnd + 1);
    // CountedMessage words the size first, and the finished phrase goes in as %3.
    return FormatMessage(Tr("Saved: %1 — %2, %3"), {name, codePage,
                                                    CountedMessage("GeneratorTexts", "%1 byte|%1 bytes",
                                                                   bytes, DigitGrouping::Thousands)});
}

std::string ReplacedCharactersNote(std::string_view codePage, std::size_t count)
{
    return FormatMessage(Tr("Characters that code page %1 lacks were written to the file as \"?\": %2."),
                         {codePage, std::to_string(count)});
}

std::string CreatedForSaveNote()
{
    return Tr("The code was made from the fields.");
}

std::string PluginNotSavedMessage(std::string_view reason)
{
    return FormatMessage(Tr("The file was not saved: %1"), {reason});
}

std::string SettingsNotSavedMessage(std::string_view reason)
{
    return FormatMessage(Tr("The settings file was not saved: %1"), {reason});
}

std::string SettingsOpenedNote(std::string_view fileName)
{
    return FormatMessage(Tr("The settings from «%1» were opened."), {fileName});
}

std::string DefaultsRestoredNote()
{
    return Tr("The fields are back at their defaults.");
}

std::string ReplaceEditsQuestion(std::string_view generator)
{
    return FormatMessage(Tr("The code in «%1» was edited by hand and is not saved. Save it to a file before "
                            "new code from the fields replaces it?"),
                         {generator});
}

std::string ReplaceFieldsQuestion(std::string_view generator, std::string_view fileName)
{
    return FormatMessage(Tr("The fields of «%1» were changed and are not saved to a settings file. Save them "
                            "before «%2» is opened?"),
                         {generator, fileName});
}

std::string DefaultsQuestion()
{
    return Tr("Put every field back to its default? What was typed into the fields is lost.");
}

std::string RestoreEditsCaption()
{
    return Tr("Bring back the edits");
}

std::string EditsRestoredNote()
{
    return Tr("The hand edits are back in the code.");
}

std::string SavedFileName(std::string_view name, std::string_view fallback, std::string_view extension)
{
    std::u32string characters;
    // Replaces one character by one, so "a/b:c" becomes "a_b_c". It runs before the trim, so a tab
    // at an end is already "_" and stays.
    ForEachCharacter(name, [&](char32_t character, std::size_t, std::size_t) {
        const bool refused = character < 0x20 || character == 0x7f ||
                             std::u32string_view(U"\\/:*?\"<>|").find(character) != std::u32string_view::npos;
        characters += refused ? U'_' : character;
    });
    TrimBlanksAndDots(characters);
    std::string base;
    std::size_t kept = 0;
    for (char32_t character : characters) {
        std::string encoded;
        character_encoding::AppendUtf8(encoded, character);
        // Counts whole encoded characters, so none is split: of Cyrillic letters at two bytes
        // each, 50 fill the 100 bytes and the 51st stops the loop.
        if (base.size() + encoded.size() > FileNameBytes)
            break;
        base += encoded;
        ++kept;
    }
    // The cut can leave a blank or dot at the new end, so the characters are trimmed again and
    // encoded afresh. That can only shorten the name, so the limit still holds.
    if (kept < characters.size()) {
        characters.resize(kept);
        TrimBlanksAndDots(characters);
        base.clear();
        for (char32_t character : characters)
            character_encoding::AppendUtf8(base, character);
    }
    // A name such as "..." is empty by now and gives way to the fallback. Fallback and extension
    // are added as given, outside the cleaning and the byte limit.
    return (base.empty() ? std::string(fallback) : base) + std::string(extension);
}

} // namespace brastel
