// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a generator knows about the code in its code area, the same for the desktop windows and
// the page: which code the last «Создать» made, whether the code was edited by hand since,
// which code was last saved to a file and in which code page, and whether the user already
// chose to save code older than the fields. The front ends only show the code and forward the
// user's commands; every decision about creating, replacing and saving is made here.
//
// "Stale" means the fields no longer make the created code: the caller tells it by handing in
// the plugin made from the fields now (making it costs milliseconds on a large form, so the
// page does it when typing pauses).

#include <optional>
#include <string>
#include <string_view>

namespace brastel {

// What a save command does first.
enum class SaveStep {
    CreateFirst, // nothing was created or typed yet: create the code from the fields, then save
    AskStale,    // the code is older than the fields: ask (StaleSaveAnswer) before saving
    Save,        // save the code as it stands
};

// The answers to the question before code older than the fields is saved.
enum class StaleSaveAnswer { CreateAndSave, SaveOld, Cancel };

class CodeState {
public:
    // The code area shows code made from the fields by «Создать».
    void Created(std::string code);
    // The user changed the code area's text by hand; code is its text now.
    void Edited(std::string_view code);
    // The code was written to a file in the code page.
    void Saved(std::string code, std::string codePage);
    // The user chose «Сохранить старый код»: not asked again until the next create.
    void AllowStaleSave() { staleSaveAllowed_ = true; }

    // True once «Создать» ran or the code area was edited: there is code of the user's.
    bool HasCode() const { return created_.has_value() || handEdited_; }
    // The code area was edited by hand since the last create.
    bool HandEdited() const { return handEdited_; }
    // The code of the last create; nothing before the first.
    const std::optional<std::string>& CreatedCode() const { return created_; }
    // The fields now make other code than the created one (generated: the plugin of the fields
    // now). False before the first create.
    bool IsStale(std::string_view generated) const { return created_ && generated != *created_; }
    // The code area holds code that is not in a file: closing would lose it.
    bool HasUnsavedCode(std::string_view code) const;
    // «Создать» would replace hand edits that are in no file: it asks first.
    bool AsksBeforeReplacing(std::string_view code) const { return handEdited_ && HasUnsavedCode(code); }
    // What a save command of code does first; stale: IsStale for the fields now.
    SaveStep BeforeSave(std::string_view code, bool stale) const;
    // The note on the last save still describes the file: the code and the code page are the
    // ones saved.
    bool SaveNoteHolds(std::string_view code, std::string_view codePage) const;

    // The state as one line of text, for the page to keep across a reload; FromText reads it
    // back (anything it cannot read gives a fresh state), code being the code area's text.
    std::string ToText(std::string_view code) const;
    static CodeState FromText(std::string_view text, std::string_view code);

private:
    std::optional<std::string> created_;
    bool handEdited_ = false;
    std::optional<std::string> saved_;
    std::string savedCodePage_;
    bool staleSaveAllowed_ = false;
};

} // namespace brastel
