// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CodeState.h"

#include "core/SettingsJson.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace brastel {

// saved_ stays as it is, so the new code counts as unsaved unless it equals the text last saved.
// The leave for a stale save ends here, because it was given for the code now replaced.
void CodeState::Created(std::string code)
{
    created_ = std::move(code);
    handEdited_ = false;
    staleSaveAllowed_ = false;
}

void CodeState::Edited(std::string_view code)
{
    // Comparing texts means that typing a character and deleting it again clears the flag. Before
    // the first create, any text that is not empty counts as an edit.
    handEdited_ = created_ ? code != *created_ : !code.empty();
}

void CodeState::Saved(std::string code, std::string codePage)
{
    saved_ = std::move(code);
    savedCodePage_ = std::move(codePage);
}

bool CodeState::HasUnsavedCode(std::string_view code) const
{
    // Once something was saved, only that text matters, so even an emptied code area then counts
    // as unsaved. Before the first save, empty text has nothing to lose.
    return saved_ ? code != *saved_ : HasCode() && !code.empty();
}

SaveStep CodeState::BeforeSave(std::string_view code, bool stale) const
{
    // Tested before staleness, so an emptied code area leads to a create without the question
    // about old code.
    if (code.empty() || !HasCode())
        return SaveStep::CreateFirst;
    if (stale && !staleSaveAllowed_)
        return SaveStep::AskStale;
    return SaveStep::Save;
}

bool CodeState::SaveNoteHolds(std::string_view code, std::string_view codePage) const
{
    return saved_ && *saved_ == code && savedCodePage_ == codePage;
}

namespace {

using Json = nlohmann::json;

// A copy of the code as kept: true where it is the code area's text, else the text itself.
void AppendKeptCode(std::string& out, const std::optional<std::string>& kept, std::string_view code)
{
    // "true" stands for the code argument, so the state reads back right only if FromText gets the
    // same code as ToText did.
    if (!kept)
        out += "null";
    else if (*kept == code)
        out += "true";
    else
        settings_json::AppendJsonString(out, *kept);
}

std::optional<std::string> ReadKeptCode(const Json& state, const char* key, std::string_view code)
{
    const auto kept = state.find(key);
    if (kept == state.end())
        return std::nullopt;
    if (kept->is_boolean() && kept->get<bool>())
        return std::string(code);
    if (kept->is_string())
        return kept->get<std::string>();
    // null, false and values of other types all mean that no text was kept.
    return std::nullopt;
}

bool ReadFlag(const Json& state, const char* key)
{
    const auto flag = state.find(key);
    return flag != state.end() && flag->is_boolean() && flag->get<bool>();
}

} // namespace

// Written by hand as the settings file is (the JSON library's writer is not in the page's
// WebAssembly otherwise); read by the library's reader, which is.
std::string CodeState::ToText(std::string_view code) const
{
    std::string text = "{\"created\":";
    AppendKeptCode(text, created_, code);
    text += ",\"edited\":";
    text += handEdited_ ? "true" : "false";
    text += ",\"saved\":";
    AppendKeptCode(text, saved_, code);
    text += ",\"savedCodePage\":";
    settings_json::AppendJsonString(text, savedCodePage_);
    text += ",\"staleSaveAllowed\":";
    text += staleSaveAllowed_ ? "true" : "false";
    text += '}';
    return text;
}

CodeState CodeState::FromText(std::string_view text, std::string_view code)
{
    CodeState state;
    Json read;
    try {
        read = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error&) {
        // Text that is not valid JSON, an empty one included, gives the state from before the
        // first create.
        return state;
    }
    if (!read.is_object())
        return state;
    state.created_ = ReadKeptCode(read, "created", code);
    state.saved_ = ReadKeptCode(read, "saved", code);
    state.handEdited_ = ReadFlag(read, "edited");
    const auto codePage = read.find("savedCodePage");
    if (codePage != read.end() && codePage->is_string())
        state.savedCodePage_ = codePage->get<std::string>();
    state.staleSaveAllowed_ = ReadFlag(read, "staleSaveAllowed");
    return state;
}

} // namespace brastel
