// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CodeState.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace brastel {

void CodeState::Created(std::string code)
{
    created_ = std::move(code);
    handEdited_ = false;
    staleSaveAllowed_ = false;
}

void CodeState::Edited(std::string_view code)
{
    handEdited_ = created_ ? code != *created_ : !code.empty();
}

void CodeState::Saved(std::string code, std::string codePage)
{
    saved_ = std::move(code);
    savedCodePage_ = std::move(codePage);
}

bool CodeState::HasUnsavedCode(std::string_view code) const
{
    return saved_ ? code != *saved_ : HasCode() && !code.empty();
}

SaveStep CodeState::BeforeSave(std::string_view code, bool stale) const
{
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
Json KeptCode(const std::optional<std::string>& kept, std::string_view code)
{
    if (!kept)
        return nullptr;
    if (*kept == code)
        return true;
    return *kept;
}

std::optional<std::string> ReadKeptCode(const Json& kept, std::string_view code)
{
    if (kept.is_boolean() && kept.get<bool>())
        return std::string(code);
    if (kept.is_string())
        return kept.get<std::string>();
    return std::nullopt;
}

} // namespace

std::string CodeState::ToText(std::string_view code) const
{
    const Json state = {{"created", KeptCode(created_, code)},
                        {"edited", handEdited_},
                        {"saved", KeptCode(saved_, code)},
                        {"savedCodePage", savedCodePage_},
                        {"staleSaveAllowed", staleSaveAllowed_}};
    return state.dump();
}

CodeState CodeState::FromText(std::string_view text, std::string_view code)
{
    CodeState state;
    const Json read = Json::parse(text, nullptr, false);
    if (!read.is_object())
        return state;
    state.created_ = ReadKeptCode(read.value("created", Json()), code);
    state.saved_ = ReadKeptCode(read.value("saved", Json()), code);
    const Json edited = read.value("edited", Json());
    state.handEdited_ = edited.is_boolean() && edited.get<bool>();
    const Json codePage = read.value("savedCodePage", Json());
    state.savedCodePage_ = codePage.is_string() ? codePage.get<std::string>() : std::string();
    const Json allowed = read.value("staleSaveAllowed", Json());
    state.staleSaveAllowed_ = allowed.is_boolean() && allowed.get<bool>();
    return state;
}

} // namespace brastel
