// SPDX-License-Identifier: GPL-3.0-or-later
// What a generator knows about its code and what it says about saving, as the windows and the
// page share it: the save flow's steps, the state kept across a reload, the save note's
// plurals and the names saved files are offered under.

#include "core/check/CheckTexts.h"
#include "core/CodeState.h"
#include "core/GeneratorTexts.h"
#include "core/HelpText.h"
#include "core/Messages.h"

#include <doctest/doctest.h>

#include <string>

using namespace brastel;

TEST_CASE("saveFlow")
{
    CodeState state;
    // Nothing created or typed: a save makes the code first, whatever the code area holds
    // (a window's placeholder, the page's empty area).
    CHECK(state.BeforeSave("//Тут будет код…", false) == SaveStep::CreateFirst);
    CHECK(state.BeforeSave("", false) == SaveStep::CreateFirst);
    CHECK(!state.HasUnsavedCode("//Тут будет код…"));

    state.Created("code 1");
    CHECK(state.BeforeSave("code 1", false) == SaveStep::Save);
    CHECK(state.HasUnsavedCode("code 1"));
    CHECK(!state.AsksBeforeReplacing("code 1"));
    // The fields changed: asked, once the user chose the old code not again until a create.
    CHECK(state.IsStale("code 2"));
    CHECK(!state.IsStale("code 1"));
    CHECK(state.BeforeSave("code 1", true) == SaveStep::AskStale);
    state.AllowStaleSave();
    CHECK(state.BeforeSave("code 1", true) == SaveStep::Save);
    state.Created("code 2");
    CHECK(state.BeforeSave("code 2", true) == SaveStep::AskStale);

    // A hand edit is replaced only after a question, until it is in a file.
    state.Edited("code 2 edited");
    CHECK(state.HandEdited());
    CHECK(state.AsksBeforeReplacing("code 2 edited"));
    state.Saved("code 2 edited", "UTF-8");
    CHECK(!state.AsksBeforeReplacing("code 2 edited"));
    CHECK(!state.HasUnsavedCode("code 2 edited"));
    // An edit back to the created code is no hand edit; an emptied code area is created anew.
    state.Edited("code 2");
    CHECK(!state.HandEdited());
    CHECK(state.BeforeSave("", false) == SaveStep::CreateFirst);
}

TEST_CASE("saveNoteHoldsWhileItsFileIsWhatItSays")
{
    CodeState state;
    CHECK(!state.SaveNoteHolds("", "UTF-8"));
    state.Created("code");
    state.Saved("code", "windows-1251");
    CHECK(state.SaveNoteHolds("code", "windows-1251"));
    CHECK(!state.SaveNoteHolds("code", "UTF-8"));
    CHECK(!state.SaveNoteHolds("code edited", "windows-1251"));
}

TEST_CASE("stateKeptAcrossAReload")
{
    CodeState state;
    state.Created("made");
    state.Edited("made, edited");
    state.Saved("made, edited", "windows-1251");
    state.AllowStaleSave();
    const CodeState read = CodeState::FromText(state.ToText("made, edited"), "made, edited");
    CHECK(read.CreatedCode() == std::optional<std::string>("made"));
    CHECK(read.HandEdited());
    CHECK(!read.HasUnsavedCode("made, edited")); // no false «не сохранён» after a reload
    CHECK(read.SaveNoteHolds("made, edited", "windows-1251"));
    CHECK(read.BeforeSave("made, edited", true) == SaveStep::Save);
    for (const char* broken : {"", "[]", "{\"created\": 5, \"edited\": \"yes\"}", "{"}) {
        INFO(broken);
        const CodeState fresh = CodeState::FromText(broken, "x");
        CHECK(!fresh.HasCode());
        CHECK(fresh.BeforeSave("x", false) == SaveStep::CreateFirst);
    }
}

TEST_CASE("saveNotePlurals")
{
    SetMessageLanguage(MessageLanguage::Russian);
    const struct {
        std::size_t bytes;
        const char* note;
    } cases[] = {
        {1, "Сохранено: a.sma — UTF-8, 1 байт"},
        {2, "Сохранено: a.sma — UTF-8, 2 байта"},
        {5, "Сохранено: a.sma — UTF-8, 5 байт"},
        {11, "Сохранено: a.sma — UTF-8, 11 байт"},
        {21, "Сохранено: a.sma — UTF-8, 21 байт"},
        {22, "Сохранено: a.sma — UTF-8, 22 байта"},
        {25, "Сохранено: a.sma — UTF-8, 25 байт"},
        {1022, "Сохранено: a.sma — UTF-8, 1\u00a0022 байта"},
        {3412, "Сохранено: a.sma — UTF-8, 3\u00a0412 байт"},
        {1234567, "Сохранено: a.sma — UTF-8, 1\u00a0234\u00a0567 байт"},
    };
    for (const auto& test : cases) {
        INFO(test.bytes);
        CHECK(SavedFileNote("/home/admin/plugins/a.sma", "UTF-8", test.bytes) == test.note);
    }
    CHECK(SavedFileNote("C:\\plugins\\a.sma", "UTF-8", 2) == "Сохранено: a.sma — UTF-8, 2 байта");
    CHECK(StaleSaveQuestion("Создать Меню").find("«Создать Меню»") != std::string::npos);
    CHECK(StaleCodeNote("Создать Меню") == "Код не совпадает с полями — нажмите «Создать Меню»");
    SetMessageLanguage(MessageLanguage::English);
    CHECK(SavedFileNote("a.sma", "UTF-8", 1022) == "Saved: a.sma — UTF-8, 1,022 bytes");
    CHECK(SavedFileNote("a.sma", "UTF-8", 1) == "Saved: a.sma — UTF-8, 1 byte");
}

TEST_CASE("savedFileNames")
{
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        {"MyMenu", "MyMenu.sma"},
        {"Меню сервера", "Меню сервера.sma"},
        {"a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j.sma"},
        {"tab\there", "tab_here.sma"},
        {"  ..Меню.. ", "Меню.sma"},
        {"...", "menu.sma"},
        {"", "menu.sma"},
    };
    for (const auto& test : cases) {
        INFO(test.name);
        CHECK(SavedFileName(test.name, "menu", ".sma") == test.expected);
    }
    // Cut at a character to FileNameBytes, and what the cut leaves at the end trimmed again.
    const struct {
        const char* letter;
        std::size_t bytes;
    } letters[] = {{"w", 1}, {"Ж", 2}, {"✓", 3}, {"😀", 4}};
    for (const auto& letter : letters) {
        INFO(letter.letter);
        std::string name;
        for (int count = 0; count < 300; ++count)
            name += letter.letter;
        const std::string saved = SavedFileName(name, "menu", ".json");
        const std::string base = saved.substr(0, saved.size() - 5);
        CHECK(base.size() <= FileNameBytes);
        CHECK(base.size() > FileNameBytes - letter.bytes);
        CHECK(base.size() % letter.bytes == 0); // whole characters
        CHECK(name.starts_with(base));
    }
    std::string spaced;
    for (int letter = 0; letter < 49; ++letter)
        spaced += "Ж";
    CHECK(SavedFileName(spaced + " .x", "menu", ".sma") == spaced + ".sma");
}

TEST_CASE("helpNamesTheSidesOwnButtonsAndKeys")
{
    const std::string text = "1. Нажмите «{create}». {codeKeys}\n2. Нажмите «{save}».";
    const std::string window = HelpWithCaptions(text, {"Создать Меню", "Сохранить sma", HelpSide::Window});
    const std::string page = HelpWithCaptions(text, {"Создать", "Сохранить", HelpSide::Page});
    CHECK(window.starts_with("1. Нажмите «Создать Меню». Tab вставляет в код табуляцию"));
    CHECK(window.find("Ctrl+Shift+Tab") != std::string::npos);
    CHECK(window.find("Если «Создать Меню» заменила правку") != std::string::npos);
    CHECK(window.ends_with("2. Нажмите «Сохранить sma»."));
    CHECK(page.find("Ctrl+Tab") == std::string::npos); // the page's keys are its own
    CHECK(page.find("«Вернуть правку»") != std::string::npos);
    CHECK(page.ends_with("2. Нажмите «Сохранить»."));
    for (const std::string& filled : {window, page})
        CHECK(filled.find('{') == std::string::npos);
}
