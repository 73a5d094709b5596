// SPDX-License-Identifier: GPL-3.0-or-later
// The WebAssembly module of the page: the bindings of what the page asks of the core (the kinds,
// the settings state, the plugin file's bytes, the server package, the core's texts) for
// JavaScript. Every failure of the core reaches the page as a JavaScript Error with the message
// as it stands.

#include "core/CodeState.h"
#include "core/SettingsJson.h"
#include "web/PageKinds.h"
#include "web/PageServerPackage.h"
#include "web/PageSettings.h"
#include "web/PageTexts.h"
#include "web/PluginFileBytes.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdlib>
#include <exception>
#include <string>

namespace brastel::page {

namespace {

using emscripten::val;

// Connects the page's JavaScript to the core through embind. Calls that are wrapped in
// PassedToPage turn a std::exception into a JavaScript Error by way of ThrowToPage. Results cross
// in three forms: registered value objects and vectors, Uint8Array copies for file bytes, and JSON
// text built by JsonText for checks and previews. The binding block at the end gives each function
// and class its JavaScript name, and the CodeState and Settings objects hold their state on the
// C++ side between calls.
[[noreturn]] void ThrowToPage(const std::string& message)
{
    val::global("Error").new_(message).throw_();
    std::abort(); // throw_ does not return
}

// Runs work; a failure of the core reaches the page as an Error with its message.
template <typename Work>
auto PassedToPage(Work&& work)
{
    try {
        // The auto return type gives the page's wrappers a value, not a reference. A void call
        // also passes, since returning a void expression is allowed.
        return work();
    } catch (const std::exception& failure) {
        // ThrowToPage is marked noreturn, so this branch needs no value and the return type is
        // deduced from work alone.
        ThrowToPage(failure.what());
    }
}

// The bytes of a plugin file of the text in the code page, and how many characters it lacks.
val EncodedForPage(const std::string& text, const std::string& codePage)
{
    const EncodedPlugin encoded = PassedToPage([&] { return PluginFileBytes(text, codePage); });
    val result = val::object();
    // The element type decides the JavaScript array type: unsigned char gives a Uint8Array view,
    // while plain char would give a signed one.
    const auto* bytes = reinterpret_cast<const unsigned char*>(encoded.bytes.data());
    // The memory view looks straight into WebAssembly memory and owns nothing. Building a new
    // Uint8Array from it copies the bytes, which must happen before encoded is destroyed at the
    // end of this function.
    result.set("bytes",
               val::global("Uint8Array").new_(emscripten::typed_memory_view(encoded.bytes.size(), bytes)));
    result.set("replaced", encoded.replaced);
    return result;
}

// The server package's name and files ({path, bytes}, each bytes a copy) for the page to zip.
val ServerPackageForPage(const std::string& kind, const std::string& settingsJson, const std::string& code,
                         const std::string& codePage)
{
    // Only the core's work is wrapped. By the time the JavaScript objects are built below, the
    // package is complete, so a failure leaves no half-filled result.
    const ServerPackageEntry package = PassedToPage(
        [&] { return ServerPackageOf(kind, settingsJson, code, codePage); });
    val files = val::array();
    for (const ServerFile& file : package.files) {
        val entry = val::object();
        entry.set("path", file.path);
        const auto* bytes = reinterpret_cast<const unsigned char*>(file.bytes.data());
        // As in EncodedForPage, the copy outlives package, which owns the bytes and is gone after
        // the return.
        entry.set("bytes",
                  val::global("Uint8Array").new_(emscripten::typed_memory_view(file.bytes.size(), bytes)));
        // push returns the new length of the array; the void call drops it.
        files.call<void>("push", entry);
    }
    val result = val::object();
    result.set("name", package.name);
    result.set("files", files);
    result.set("replaced", static_cast<int>(package.replaced));
    return result;
}

// What a keystroke asks for, as one JSON text: one string crosses into JavaScript faster than
// the same entries field by field. Written here with the settings file's own string writer.
class JsonText {
public:
    // A bracket is itself a value of whatever encloses it, so it may need a comma before it.
    // Inside, the count starts afresh, so the first element gets none.
    JsonText& Open(char bracket)
    {
        Separate();
        text_ += bracket;
        first_ = true;
        return *this;
    }
    // Writes no comma, so an empty list comes out as []. Clearing first_ makes the next sibling
    // start with a comma, even after an empty list. The caller must pass the bracket that matches
    // the open one; nothing here keeps track of nesting.
    JsonText& Close(char bracket)
    {
        text_ += bracket;
        first_ = false;
        return *this;
    }
    // Sets first_ again after the colon, so the value follows without a comma. Key and value must
    // therefore be written in pairs: Key a, Number 1, Key b gives "a":1,"b": with the single comma
    // before the second key.
    JsonText& Key(std::string_view key)
    {
        Separate();
        settings_json::AppendJsonString(text_, key);
        text_ += ':';
        first_ = true;
        return *this;
    }
    JsonText& Text(std::string_view value)
    {
        Separate();
        settings_json::AppendJsonString(text_, value);
        return *this;
    }
    JsonText& Number(int value)
    {
        Separate();
        text_ += std::to_string(value);
        return *this;
    }
    JsonText& Flag(bool value)
    {
        Separate();
        text_ += value ? "true" : "false";
        return *this;
    }
    // Moves the text out, so the builder is finished after this call.
    std::string Done() { return std::move(text_); }

private:
    // Called before each key, value and opening bracket. It writes a comma unless first_ is set,
    // and then clears first_ for whatever comes next.
    void Separate()
    {
        if (!first_)
            text_ += ',';
        first_ = false;
    }

    std::string text_;
    // True when the next thing written needs no comma: at the very start, after an opening bracket
    // and after a key.
    bool first_ = true;
};

// Writes the findings as one array value, so it can be the whole text, as in FindingsJson, or the
// value after a key, as in CheckChangesJson.
void AppendFindings(JsonText& json, const std::vector<FindingEntry>& findings)
{
    json.Open('[');
    for (const FindingEntry& finding : findings) {
        json.Open('{').Key("severity").Text(finding.severity).Key("code").Text(finding.code);
        json.Key("path").Text(finding.path).Key("message").Text(finding.message).Close('}');
    }
    json.Close(']');
}

std::string FindingsJson(PageSettings& settings, const std::string& codePage)
{
    JsonText json;
    AppendFindings(json, PassedToPage([&] { return settings.Check(codePage); }));
    return json.Done();
}

// Sends the two totals together with a list of changed fields, each with its path and its own
// findings array. A field with no findings is written with an empty array.
std::string CheckChangesJson(PageSettings& settings, const std::string& codePage)
{
    const CheckChangesEntry changes = PassedToPage([&] { return settings.CheckChanges(codePage); });
    JsonText json;
    json.Open('{').Key("errors").Number(changes.errors).Key("warnings").Number(changes.warnings);
    json.Key("changed").Open('[');
    for (const FieldFindingsEntry& field : changes.changed) {
        json.Open('{').Key("path").Text(field.path).Key("findings");
        AppendFindings(json, field.findings);
        json.Close('}');
    }
    // Closes the changed array first and the outer object second, the reverse of the order in
    // which they were opened.
    return json.Close(']').Close('}').Done();
}

// Flattens a preview into one object. Lines is an array of objects, each with a key number and an
// array of runs, and each run carries its text, its colour and its right flag. The hud and chat
// texts are written even when their has flags are false, so the page has to read the flags.
std::string PreviewJson(const PreviewEntry& preview)
{
    JsonText json;
    json.Open('{').Key("open").Flag(preview.open).Key("page").Number(preview.page);
    json.Key("pageCount").Number(preview.pageCount).Key("pageText").Text(preview.pageText);
    json.Key("pageBytes").Number(preview.pageBytes).Key("pageLimit").Number(preview.pageLimit);
    json.Key("lines").Open('[');
    for (const ScreenLine& line : preview.lines) {
        // Leaves both the line object and its runs array open; the two closings after the inner
        // loop end them.
        json.Open('{').Key("key").Number(line.key).Key("runs").Open('[');
        for (const ScreenRun& run : line.runs)
            json.Open('{')
                .Key("text")
                .Text(run.text)
                .Key("colour")
                .Text(run.colour)
                .Key("right")
                .Flag(run.right)
                .Close('}');
        json.Close(']').Close('}');
    }
    json.Close(']');
    json.Key("hasHud").Flag(preview.hasHud).Key("hud").Text(preview.hud);
    json.Key("hasChat").Flag(preview.hasChat).Key("chat").Text(preview.chat);
    json.Key("lastChoice").Text(preview.lastChoice).Key("status").Text(preview.status);
    return json.Close('}').Done();
}

std::string PreviewJsonOf(PageSettings& settings, const std::string& codePage)
{
    return PreviewJson(PassedToPage([&] { return settings.Preview(codePage); }));
}

// PressKey returns a preview as well, so the answer has the same shape as that of previewJson and
// the page can draw it without a second call.
std::string PressKeyJson(PageSettings& settings, int key, const std::string& codePage)
{
    return PreviewJson(PassedToPage([&] { return settings.PressKey(key, codePage); }));
}

// What a save command does first, as the page names it.
std::string BeforeSave(const CodeState& state, const std::string& code, bool stale)
{
    // The switch has no default, which lets a compiler warn when a SaveStep has no case.
    switch (state.BeforeSave(code, stale)) {
    case SaveStep::CreateFirst:
        return "create";
    case SaveStep::AskStale:
        return "ask";
    case SaveStep::Save:
        return "save";
    }
    // Reached only for a value outside the cases above; it gives the function a result on every
    // path.
    return "save";
}

// Allocates with new because embind takes a raw pointer from a factory. The JavaScript handle then
// owns the object, which lives until the page calls delete on it.
CodeState* CodeStateFromText(const std::string& text, const std::string& code)
{
    return new CodeState(CodeState::FromText(text, code));
}

// A factory instead of a directly bound constructor, so that an exception from PageSettings goes
// through PassedToPage and arrives as an Error.
PageSettings* NewSettings(const std::string& kind)
{
    return PassedToPage([&] { return new PageSettings(kind); });
}

// A member function of PageSettings whose failures reach the page as Errors.
template <auto Method>
struct Passed;
// Takes the result and argument types apart from the member pointer itself, so a binding names
// only the method. Each method gets its own static Call with exactly its parameter types, which
// embind reads to convert the arguments.
template <typename Result, typename... Args, Result (PageSettings::*Method)(Args...)>
struct Passed<Method> {
    // The object comes as an ordinary first parameter; embind accepts such a function as a method
    // and passes the JavaScript object there.
    static Result Call(PageSettings& settings, Args... args)
    {
        return PassedToPage([&]() -> Result { return (settings.*Method)(args...); });
    }
};
// A pointer to a const method is a different type and does not match the specialization above.
// Without this one, binding a const method would fail to compile, because the primary template is
// only declared.
template <typename Result, typename... Args, Result (PageSettings::*Method)(Args...) const>
struct Passed<Method> {
    static Result Call(PageSettings& settings, Args... args)
    {
        return PassedToPage([&]() -> Result { return (settings.*Method)(args...); });
    }
};

template <auto Function>
struct PassedFree;
// The same wrapping for a free function, without the object parameter. Its Call has the signature
// of the function, so it can be bound in its place.
template <typename Result, typename... Args, Result (*Function)(Args...)>
struct PassedFree<Function> {
    static Result Call(Args... args)
    {
        return PassedToPage([&]() -> Result { return Function(args...); });
    }
};

} // namespace

} // namespace brastel::page

// Registers everything when the module starts. The quoted names are what JavaScript sees, so
// changing one breaks its callers on the page without any error in the C++ build. Types are looked
// up when the page makes a call: a function whose argument or result type is not registered here
// still builds, but fails when it is called.
EMSCRIPTEN_BINDINGS(brastel)
{
    using namespace emscripten;
    using namespace brastel;
    using namespace brastel::page;

    // A value_object crosses as a plain JavaScript object, copied field by field. Changing that
    // copy does not change the C++ side.
    value_object<GroupEntry>("GroupEntry").field("key", &GroupEntry::key).field("title", &GroupEntry::title);
    // A registered vector reaches JavaScript as a handle with get and size, not as an array, and
    // the page has to delete it after use.
    register_vector<GroupEntry>("GroupList");
    value_object<KindEntry>("KindEntry")
        .field("name", &KindEntry::name)
        .field("button", &KindEntry::button)
        .field("title", &KindEntry::title)
        .field("create", &KindEntry::create)
        .field("save", &KindEntry::save)
        .field("hasMenu", &KindEntry::hasMenu)
        .field("groups", &KindEntry::groups)
        .field("help", &KindEntry::help)
        .field("linkCaption", &KindEntry::linkCaption)
        .field("linkAddress", &KindEntry::linkAddress);
    value_object<CheckTextsEntry>("CheckTextsEntry")
        .field("handEditedNote", &CheckTextsEntry::handEditedNote)
        .field("createAndSave", &CheckTextsEntry::createAndSave)
        .field("saveOldCode", &CheckTextsEntry::saveOldCode)
        .field("cancel", &CheckTextsEntry::cancel)
        .field("createdForSave", &CheckTextsEntry::createdForSave)
        .field("defaultsQuestion", &CheckTextsEntry::defaultsQuestion)
        .field("defaultsRestored", &CheckTextsEntry::defaultsRestored)
        .field("restoreEdits", &CheckTextsEntry::restoreEdits)
        .field("editsRestored", &CheckTextsEntry::editsRestored)
        .field("choose", &CheckTextsEntry::choose)
        .field("codePage", &CheckTextsEntry::codePage)
        .field("saveSettings", &CheckTextsEntry::saveSettings)
        .field("openSettings", &CheckTextsEntry::openSettings)
        .field("help", &CheckTextsEntry::help)
        .field("save", &CheckTextsEntry::save)
        .field("discard", &CheckTextsEntry::discard);
    register_vector<KindEntry>("KindList");
    // Carries plain lists of strings, such as the version names returned by amxModXVersions below.
    register_vector<std::string>("TextList");
    value_object<FieldEntry>("FieldEntry")
        .field("path", &FieldEntry::path)
        .field("group", &FieldEntry::group)
        .field("row", &FieldEntry::row)
        .field("type", &FieldEntry::type)
        .field("label", &FieldEntry::label)
        .field("control", &FieldEntry::control)
        .field("role", &FieldEntry::role)
        .field("choices", &FieldEntry::choices)
        .field("listKey", &FieldEntry::listKey)
        .field("reveals", &FieldEntry::reveals)
        .field("clears", &FieldEntry::clears)
        .field("defaultText", &FieldEntry::defaultText)
        .field("defaultFlag", &FieldEntry::defaultFlag)
        .field("defaultNumber", &FieldEntry::defaultNumber)
        .field("minimum", &FieldEntry::minimum)
        .field("maximum", &FieldEntry::maximum)
        .field("hint", &FieldEntry::hint);
    register_vector<FieldEntry>("FieldList");
    value_object<ValueEntry>("ValueEntry")
        .field("path", &ValueEntry::path)
        .field("text", &ValueEntry::text)
        .field("flag", &ValueEntry::flag)
        .field("number", &ValueEntry::number);
    register_vector<ValueEntry>("ValueList");
    value_object<ColourEntry>("ColourEntry")
        .field("code", &ColourEntry::code)
        .field("red", &ColourEntry::red)
        .field("green", &ColourEntry::green)
        .field("blue", &ColourEntry::blue);
    register_vector<ColourEntry>("ColourList");
    value_object<MenuEntry>("MenuEntry")
        .field("pages", &MenuEntry::pages)
        .field("hasHud", &MenuEntry::hasHud)
        .field("hud", &MenuEntry::hud)
        .field("hasChat", &MenuEntry::hasChat)
        .field("chat", &MenuEntry::chat);

    function("kinds", &Kinds);
    // Goes through PassedFree so that an exception from Fields becomes an Error with its message;
    // kinds above is bound directly.
    function("fields", &PassedFree<&Fields>::Call);
    function("menuColours", &MenuColours);
    function("pluginFileBytes", &EncodedForPage);
    function("serverPackage", &ServerPackageForPage);
    function("codePages", &CodePages);
    function(
        "amxModXVersions", +[] {
            // Copies each name into a string of its own, since the registered list type holds
            // std::string.
            std::vector<std::string> names;
            for (const brastel::AmxModXVersion version : brastel::AmxModXVersions)
                names.emplace_back(brastel::AmxModXVersionName(version));
            return names;
        });
    function("checkSummary", &CheckSummary);
    function("checkTexts", &CheckTexts);
    function("staleCodeNote", &StaleCodeNoteFor);
    function("staleSaveQuestion", &StaleSaveQuestionFor);
    function("savedFileNote", &SavedFileNoteFor);
    function("replacedCharactersNote", &ReplacedCharactersNoteFor);
    function("pluginNotSaved", &PluginNotSavedFor);
    function("settingsNotSaved", &SettingsNotSavedFor);
    function("settingsOpened", &SettingsOpenedFor);
    function("replaceEditsQuestion", &ReplaceEditsQuestionFor);
    function("replaceFieldsQuestion", &ReplaceFieldsQuestionFor);
    function("helpForPage", &HelpForPage);
    function("useRussian", &UseRussian);
    // Sent as a double so that it arrives as an ordinary JavaScript number whatever the width of
    // the constant's type. The plus sign turns the lambda into the plain function pointer that
    // embind takes.
    function("settingsFileLimit", +[] { return static_cast<double>(brastel::SettingsFileLimit); });
    // Embind chooses between constructors by the number of arguments: none gives an empty state,
    // two give one restored by CodeStateFromText. The small lambdas take the state as their first
    // parameter and fix the exact argument types that the page passes.
    class_<CodeState>("CodeState")
        .constructor<>()
        .constructor(&CodeStateFromText, allow_raw_pointers())
        .function("created", &CodeState::Created)
        .function(
            "edited", +[](CodeState& state, const std::string& code) { state.Edited(code); })
        .function("saved", &CodeState::Saved)
        .function("allowStaleSave", &CodeState::AllowStaleSave)
        .function("hasCode", &CodeState::HasCode)
        .function("handEdited", &CodeState::HandEdited)
        .function(
            "isStale",
            +[](const CodeState& state, const std::string& generated) { return state.IsStale(generated); })
        .function(
            "hasUnsavedCode",
            +[](const CodeState& state, const std::string& code) { return state.HasUnsavedCode(code); })
        .function(
            "asksBeforeReplacing",
            +[](const CodeState& state, const std::string& code) { return state.AsksBeforeReplacing(code); })
        .function("beforeSave", &BeforeSave)
        .function(
            "saveNoteHolds", +[](const CodeState& state, const std::string& code,
                                 const std::string& codePage) { return state.SaveNoteHolds(code, codePage); })
        .function(
            "createdCode",
            +[](const CodeState& state) {
                // Null tells the page that there is no created code, which differs from created
                // code that is an empty string.
                return state.CreatedCode() ? val(*state.CreatedCode()) : val::null();
            })
        .function(
            "toText", +[](const CodeState& state, const std::string& code) { return state.ToText(code); });
    // One object holds the settings of one kind while the page changes and reads them. Most
    // methods are bound through Passed; the four JSON ones at the end are free functions that take
    // the settings first and call PassedToPage themselves. The page must delete the object when it
    // is done with it.
    class_<PageSettings>("Settings")
        .constructor(&NewSettings, allow_raw_pointers())
        .function("setText", &Passed<&PageSettings::SetText>::Call)
        .function("setFlag", &Passed<&PageSettings::SetFlag>::Call)
        .function("setNumber", &Passed<&PageSettings::SetNumber>::Call)
        .function("values", &Passed<&PageSettings::Values>::Call)
        .function("toJson", &Passed<&PageSettings::ToJson>::Call)
        .function("fromJson", &Passed<&PageSettings::FromJson>::Call)
        .function("openFile", &Passed<&PageSettings::OpenFile>::Call)
        .function("generate", &Passed<&PageSettings::Generate>::Call)
        .function("fileName", &Passed<&PageSettings::FileName>::Call)
        .function("serverVersion", &Passed<&PageSettings::ServerVersion>::Call)
        .function("setServerVersion", &Passed<&PageSettings::SetServerVersion>::Call)
        .function("menu", &Passed<&PageSettings::Menu>::Call)
        .function("checkJson", &FindingsJson)
        .function("checkChangesJson", &CheckChangesJson)
        .function("previewJson", &PreviewJsonOf)
        .function("pressKeyJson", &PressKeyJson);
}
