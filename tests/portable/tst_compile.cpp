// SPDX-License-Identifier: GPL-3.0-or-later
// The compile without Qt: the AMX Mod X compiler's output read (fixtures of what the real
// compilers of 1.8.2 and 1.10 printed), its messages in Russian, pinned to the fields that wrote
// their lines, the .amxx checked and its modules read, a run judged; the DeathRun plugin for a
// 1.8.2 server; the server's version in settings files.

#include "core/compile/AmxxFile.h"
#include "core/compile/CompileMessages.h"
#include "core/compile/CompileReport.h"
#include "core/compile/CompilerMessageText.h"
#include "core/compile/CompilerOutput.h"
#include "core/compile/FieldLines.h"
#include "core/Error.h"
#include "core/Messages.h"
#include "core/SettingsFile.h"
#include "core/SettingsJson.h"
#include "kinds/PluginKinds.h"

#include "GenerationTestSupport.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

using namespace brastel;
using namespace brastel::testing;

// Runs recorded compiler outputs and compiled plugins through the code that reads, translates and
// judges them and maps messages to settings fields. The inputs are fixture files, so no compiler
// is started; a file that cannot be opened fails the test case at once. The message language is a
// shared setting: a scoped guard switches it to Russian and puts it back, and the checks of
// English texts rely on that. Damaged plugins are made from a good one, either by patching header
// bytes or by unpacking the image, changing it and packing it again.
std::string Fixture(const std::string& name)
{
    // Binary mode keeps the bytes as stored. On Windows, text mode would turn CR LF into LF and
    // could stop at a 0x1A byte inside a compressed plugin.
    std::ifstream file(std::string(BRASTEL_FIXTURES_DIR "/compiler/") + name, std::ios::binary);
    if (!file)
        FAIL("cannot open fixture compiler/" << name);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Sets the language of the messages for one scope.
class Language {
public:
    // The old language is read in the initializer list, before the body replaces it.
    explicit Language(MessageLanguage language) : previous_(CurrentMessageLanguage())
    {
        SetMessageLanguage(language);
    }
    // Runs as well when a REQUIRE throws out of the scope, so a failed case does not leave its
    // language to the next one. Nested guards unwind in reverse order.
    ~Language() { SetMessageLanguage(previous_); }

private:
    MessageLanguage previous_;
};

// Has no place for the file or the raw line. Those are checked apart, against the .sma ending and
// the fixture's own text.
struct ExpectedMessage {
    int line;
    // Equals line when the message is about a single line; a range from 4 to 6 has 4 in line and 6
    // here.
    int lastLine;
    CompilerMessageKind kind;
    int number;
    std::string text;
};

void CheckMessages(const CompilerOutput& output, const std::vector<ExpectedMessage>& expected)
{
    // A differing count ends the case here, since the loop uses one index for both lists. The
    // CHECKs inside it carry on after a failure and so report each field that differs.
    REQUIRE(output.messages.size() == expected.size());
    for (std::size_t index = 0; index < expected.size(); ++index) {
        const CompilerMessage& got = output.messages[index];
        INFO("message " << index << ": " << got.compilerLine);
        CHECK(got.line == expected[index].line);
        CHECK(got.lastLine == expected[index].lastLine);
        CHECK(got.kind == expected[index].kind);
        CHECK(got.number == expected[index].number);
        CHECK(got.text == expected[index].text);
    }
}

using Kind = CompilerMessageKind;

} // namespace

TEST_CASE("readsWhatTheCompilersPrinted")
{
    struct Case {
        std::string fixture;
        std::string version;
        bool done;
        std::vector<ExpectedMessage> messages;
    };
    const Case cases[] = {
        {"modules-1.10.txt", "1.10.0", true, {}},
        {"modules-1.8.2.txt", "1.8.1-300", true, {}},
        // 1.8.2 ends with status 0 after this: only the output tells.
        {"deathrun-dhudmessage-1.8.2.txt",
         "1.8.1-300",
         false,
         {{6, 6, Kind::FatalError, 100, "cannot read from file: \"dhudmessage\""}}},
        {"deathrun-undefined-1.10.txt",
         "1.10.0",
         false,
         {{47, 47, Kind::Error, 17, "undefined symbol \"hp_max\""},
          {47, 47, Kind::Error, 88, "number of arguments does not match definition"}}},
        {"range-1.10.txt",
         "1.10.0",
         false,
         {{4, 6, Kind::Error, 17, "undefined symbol \"undefined_thing\""},
          {4, 7, Kind::Error, 88, "number of arguments does not match definition"},
          {7, 9, Kind::Error, 17, "undefined symbol \"nope\""},
          {7, 9, Kind::FatalError, 107, "too many error messages on one line"}}},
        {"warnings-1.10.txt",
         "1.10.0",
         false,
         {{4, 4, Kind::Error, 17, "undefined symbol \"y\""},
          {5, 5, Kind::Warning, 217, "loose indentation"},
          {6, 6, Kind::Warning, 217, "loose indentation"},
          {6, 6, Kind::Warning, 213, "tag mismatch"},
          {6, 6, Kind::Warning, 204, "symbol is assigned a value that is never used: \"f\""},
          {4, 4, Kind::Warning, 204, "symbol is assigned a value that is never used: \"x\""}}},
    };
    for (const Case& c : cases) {
        INFO(c.fixture);
        const std::string text = Fixture(c.fixture);
        for (const bool crlf : {false, true}) {
            INFO("CR LF line ends: " << crlf);
            // Expects the fixture to have bare LF line ends; a CR LF already in it would become CR
            // CR LF.
            const std::string output = crlf ? std::regex_replace(text, std::regex("\n"), "\r\n") : text;
            const CompilerOutput read = ReadCompilerOutput(output);
            CHECK(read.versionText == c.version);
            CHECK(read.done == c.done);
            CheckMessages(read, c.messages);
            for (const CompilerMessage& message : read.messages) {
                CHECK(message.file.ends_with(".sma"));
                // Looked up in the LF text in both passes, so a CR left at the end of compilerLine
                // in the CR LF pass fails here.
                CHECK(text.find(message.compilerLine + "\n") != std::string::npos);
            }
        }
    }

    // A folder's name may hold brackets and " : ", a message's text anything at all.
    const std::optional<CompilerMessage> odd = ReadCompilerMessage(
        R"x(C:\HLDS (x86) : 2\plugin.sma(12) : error 001: expected token: ")", but found ";")x");
    // The path has "(x86) : 2" before the real "(12) : error 001:", so a reader that stopped at
    // the first bracket or the first " : " would return the wrong file and line.
    REQUIRE(odd);
    CHECK(odd->file == R"x(C:\HLDS (x86) : 2\plugin.sma)x");
    CHECK(odd->line == 12);
    CHECK(odd->text == R"x(expected token: ")", but found ";")x");
    // Each of these comes close to a message but lacks one part: a numeric line, a known kind, the
    // end of a range or the file's name. The reader must give nothing, not a half-filled message.
    for (const char* other : {"4 Errors.", "Header size:            744 bytes", "Done.",
                              "plugin.sma(x) : error 017: undefined symbol", "plugin.sma(3) : note 017: x",
                              "plugin.sma(3 -- ) : error 017: x", "(3) : error 017: no file"}) {
        INFO(std::string(other));
        CHECK(!ReadCompilerMessage(other));
    }
}

TEST_CASE("compilerVersionsNameServerVersions")
{
    // A compiler's version is mapped to the nearest server version that the enum knows: 1.11
    // counts as 1.10, and 1.8.3-dev as 1.9. Below 1.8.1 there is no match, and a text without a
    // readable version gives none instead of a default.
    const std::pair<const char*, std::optional<AmxModXVersion>> cases[] = {
        {"1.10.0", AmxModXVersion::V1_10},
        {"1.10.0.5467", AmxModXVersion::V1_10},
        {"1.11.0.5449", AmxModXVersion::V1_10},
        {"1.9.0.5294", AmxModXVersion::V1_9},
        {"1.8.3-dev+5142", AmxModXVersion::V1_9},
        {"1.8.2", AmxModXVersion::V1_8_2},
        {"1.8.1-300", AmxModXVersion::V1_8_2}, // what the compiler of 1.8.2 says
        {"1.8.0.3660", std::nullopt},
        {"1.76d", std::nullopt},
        {"1.60", std::nullopt},
        {"", std::nullopt},
        {"x.y", std::nullopt},
    };
    for (const auto& [text, version] : cases) {
        INFO(std::string(text));
        CHECK(AmxModXVersionOfCompiler(text) == version);
    }
}

TEST_CASE("compilerMessagesInRussian")
{
    // Every text that the compiler of 1.10 can print (taken from it) has its Russian.
    std::istringstream texts(Fixture("message-texts-1.10.txt"));
    int count = 0;
    for (std::string line; std::getline(texts, line); ++count) {
        INFO(line);
        int placeholder = 0;
        // Placeholders are numbered in two steps, because a regex replacement cannot count. Each
        // %s, %d or %ld first becomes "%" and the byte 1, then the loop puts a digit in that
        // byte's place: "%s" twice in a line turns into "%1" and "%2", the catalogue's form.
        const std::string pattern = std::regex_replace(line, std::regex("%l?[sd]"), "%\x01");
        std::string english;
        // A single digit is written, so this works for up to nine placeholders in a line.
        for (const char c : pattern)
            english += c == '\x01' ? char('0' + ++placeholder) : c;
        // The context is compared too, so the same English text under another context does not
        // count as a translation of the compiler's message.
        CHECK(std::any_of(CompileMessageCatalogue().begin(), CompileMessageCatalogue().end(),
                          [&](const CatalogueMessage& entry) {
                              return entry.context == "Compiler" && entry.english == english;
                          }));
    }
    // Without the count an empty or shortened fixture would pass, as the loop would have little or
    // nothing to check.
    CHECK(count == 136);

    // Each entry once, no placeholder that its English lacks, Russian letters in its Russian.
    std::set<std::pair<std::string_view, std::string_view>> seen;
    for (const CatalogueMessage& entry : CompileMessageCatalogue()) {
        INFO(entry.english);
        // insert reports false for a pair already present. The same English text may appear again
        // under a different context.
        CHECK(seen.insert({entry.context, entry.english}).second);
        // Named and declared outside the loop header because the iterator keeps a pointer to the
        // regex while it walks.
        const std::regex placeholders("%[1-9]");
        // The iterator also refers to the characters it searches, so they are held in a local
        // string for the length of the loop.
        const std::string russian(entry.russian);
        for (auto found = std::sregex_iterator(russian.begin(), russian.end(), placeholders);
             found != std::sregex_iterator(); ++found)
            CHECK(entry.english.find(found->str()) != std::string_view::npos);
        // The capitals А–Я and the letters а–п start with D0, but р–я start with D1, so a text
        // made only of the latter would fail this check.
        CHECK(russian.find("\xd0") != std::string::npos); // a Cyrillic letter's first byte
    }

    struct Case {
        std::string text;
        int number;
        std::string russian;
        std::vector<std::string> arguments;
    };
    // Arguments are what stands in the English text's placeholders, in their order. The last row
    // is in no catalogue: it has no arguments, and its text comes back unchanged even in Russian.
    const Case cases[] = {
        {"undefined symbol \"hp_max\"", 17, "неизвестное имя «hp_max»", {"hp_max"}},
        {"expected token: \";\", but found \")\"", 1, "ожидался знак «;», а стоит «)»", {";", ")"}},
        {"cannot read from file: \"dhudmessage\"",
         100,
         "не удаётся прочитать файл «dhudmessage»",
         {"dhudmessage"}},
        {"argument type mismatch (argument 2)", 35, "тип аргумента не подходит (аргумент 2)", {"2"}},
        {"unknown state \"a\" for automaton \"b\"", 87, "неизвестное состояние «a» автомата «b»", {"a", "b"}},
        {"loose indentation", 217, "неровный отступ", {}},
        {"a message of a newer compiler", 240, "a message of a newer compiler", {}},
    };
    for (const Case& c : cases) {
        INFO(c.text);
        const CompilerMessage message{"p.sma",  3,      3, c.number < 100 ? Kind::Error : Kind::Warning,
                                      c.number, c.text, ""};
        CHECK(CompilerMessageArguments(message) == c.arguments);
        {
            // The inner block limits Russian to one check. The check after it needs the guard
            // gone, so that the message reads as the compiler wrote it.
            const Language russian(MessageLanguage::Russian);
            CHECK(CompilerMessageText(message) == c.russian);
        }
        CHECK(CompilerMessageText(message) == c.text);
    }

    // The messages admins meet most are explained; the others are not.
    const Language russian(MessageLanguage::Russian);
    for (const int number : {1, 17, 27, 35, 37, 100, 213, 217}) {
        INFO(number);
        // The size is in bytes, and a Cyrillic letter takes two, so 80 is about 40 letters: enough
        // to tell an explanation from a mere label.
        CHECK(CompilerMessageExplanation({"p.sma", 1, 1, Kind::Error, number, "", ""}).size() > 80);
    }
    CHECK(CompilerMessageExplanation({"p.sma", 1, 1, Kind::Warning, 204, "", ""}).empty());
    CHECK(CompilerMessageHeading({"p.sma", 1, 1, Kind::FatalError, 100, "", ""}) == "фатальная ошибка 100");
    // Numbers are padded to three digits, as the compiler prints them: 7 becomes 007.
    CHECK(CompilerMessageHeading({"p.sma", 1, 1, Kind::Warning, 7, "", ""}) == "предупреждение 007");
    CHECK(MessagesWithoutRussian().empty());
}

namespace {

// Overwrites four bytes in place, lowest first, so 0x7FFFFFFF is stored as FF FF FF 7F. The string
// does not grow: at + 3 must lie inside it.
void PutU32(std::string& bytes, std::size_t at, std::uint32_t value)
{
    for (int index = 0; index < 4; ++index)
        bytes[at + std::size_t(index)] = char((value >> (8 * index)) & 0xFF);
}

// Goes from the highest byte down, shifting what it has by 8 bits each time. Without the cast to
// unsigned char, a byte such as FF would be sign-extended where char is signed and fill the upper
// bits with ones.
std::uint32_t GetU32(const std::string& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (int index = 3; index >= 0; --index)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + std::size_t(index)]);
    return value;
}

// The .amxx with its image changed by change and packed again.
std::string WithImage(const std::string& amxx, const std::function<void(std::string&)>& change)
{
    // The header fields used here are the packed size at 8, the image's size at 12 and the start
    // of the zlib stream at 20, all little-endian.
    const std::uint32_t compressed = GetU32(amxx, 8);
    const std::uint32_t size = GetU32(amxx, 12);
    const std::uint32_t offset = GetU32(amxx, 20);
    std::string image(size, '\0');
    // zlib takes the buffer's capacity through this variable and returns the number of bytes
    // written in it, hence a separate copy.
    uLongf imageSize = size;
    REQUIRE(uncompress(reinterpret_cast<Bytef*>(image.data()), &imageSize,
                       reinterpret_cast<const Bytef*>(amxx.data() + offset), compressed) == Z_OK);
    change(image);
    // Sized for the worst case, because data that packs badly can come out larger than it went in.
    std::string packed(compressBound(uLong(image.size())), '\0');
    uLongf packedSize = uLongf(packed.size());
    REQUIRE(compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                     reinterpret_cast<const Bytef*>(image.data()), uLong(image.size())) == Z_OK);
    // Drops the unused tail, so that the size written to the header is that of the stream itself.
    packed.resize(packedSize);
    // Keeps what comes before the stream and ends the file with the new one; bytes that followed
    // the old stream are not carried over.
    std::string changed = amxx.substr(0, offset) + packed;
    // Both sizes are brought in line with the new stream. Otherwise the reader would refuse the
    // file for its header and never reach the change made inside the image.
    PutU32(changed, 8, std::uint32_t(packed.size()));
    PutU32(changed, 12, std::uint32_t(image.size()));
    return changed;
}

} // namespace

TEST_CASE("readsCompiledPlugins")
{
    for (const char* name : {"modules-1.10.amxx", "modules-1.8.2.amxx"}) {
        INFO(std::string(name));
        const AmxxPlugin plugin = ReadAmxxPlugin(Fixture(name));
        CHECK(plugin.fileVersion == 8);
        // hamsandwich.inc adds a public of its own.
        CHECK(plugin.publics == std::vector<std::string>{"Spawned", "__fatal_ham_error", "plugin_init"});
        // One known native by name and the total on the next line show that the table was read to
        // its end, without listing all of it here.
        CHECK(std::find(plugin.natives.begin(), plugin.natives.end(), "cs_set_user_money") !=
              plugin.natives.end());
        CHECK(plugin.natives.size() == 13);
        // The include files' pragmas: reqlib for each module, a class with its default for csx.
        CHECK(RequiredModules(plugin) ==
              std::vector<std::string>{"cstrike", "fun", "hamsandwich", "engine", "fakemeta", "csx"});
    }

    AmxxPlugin plugin;
    // "Float" names no module. "?rc_dbi" has no default, so the class itself is named;
    // "?rc_xstats" has one in "?d_xstats_dodx" and gives dodx. fun comes from a tag and again from
    // the libraries but is listed once, in the place where it first appeared.
    plugin.tags = {"Float", "?rc_dbi", "?rl_fun", "?f_fun", "?rc_xstats", "?d_xstats_dodx"};
    plugin.libraries = {"fun", "EvolutionXCore"};
    const std::vector<std::string> modules{"dbi", "fun", "dodx", "EvolutionXCore"};
    CHECK_MESSAGE(RequiredModules(plugin) == modules,
                  "a class without a default names the class; each module once");
}

TEST_CASE("refusesDamagedPlugins")
{
    // Each damaged copy below differs from this valid plugin in one respect, so the refusal can be
    // tied to that one change.
    const std::string good = Fixture("modules-1.10.amxx");
    struct Case {
        const char* name;
        std::string bytes;
        std::string reason;
    };
    std::string wrongMagic = good;
    wrongMagic[0] = 'Y';
    std::string oldFormat = good;
    // Byte 5 is the high byte of the little-endian version, so 0x0300 becomes 0x0200.
    oldFormat[5] = 0x02;
    std::string eightByteCells = good;
    // Byte 7 gives the cell size of the only section changed here; with 8 in it the search for
    // 4-byte cells finds nothing.
    eightByteCells[7] = 8;
    std::string beyondEnd = good;
    // The stream now starts 10 bytes before the end while its packed size is unchanged, so it
    // would run past the file.
    PutU32(beyondEnd, 20, std::uint32_t(good.size()) - 10);
    std::string bitFlipped = good;
    // Changes one byte 40 into the stream. The header stays valid, so the damage shows only when
    // zlib inflates the data.
    bitFlipped[GetU32(good, 20) + 40] ^= 0x5A;
    std::string largerImage = good;
    // One byte more than the stream yields: inflating succeeds, and only comparing the sizes
    // reveals the mismatch. The smaller image below is off by one the other way.
    PutU32(largerImage, 12, GetU32(good, 12) + 1);
    std::string smallerImage = good;
    PutU32(smallerImage, 12, GetU32(good, 12) - 1);
    std::string hugeImage = good;
    // Must be refused for the size it claims, as the expected text shows, and not for what its
    // stream inflates to.
    PutU32(hugeImage, 12, 0x7FFFFFFF);
    // Rows built through WithImage have a sound header and stream, so the reader gets as far as
    // the image. Clearing image[4] wipes the low byte of the AMX mark 0xF1E0, which is why the
    // message shows 0xF100. In "tables out of order" the table offset at 36 is put 8 bytes below
    // the one at 32, which should come before it.
    const Case cases[] = {
        {"empty", "", "shorter than its header"},
        {"header only", good.substr(0, 9), "ends inside its list of sections"},
        {"cut in its stream", good.substr(0, good.size() / 2), "reaches beyond the end of the file"},
        {"wrong magic", wrongMagic, "does not start with the AMX Mod X mark"},
        {"old format", oldFormat, "its format version is 0x0200, not 0x0300"},
        {"no section for 4-byte cells", eightByteCells, "no section for 4-byte cells"},
        {"stream beyond the end", beyondEnd, "reaches beyond the end of the file"},
        {"damaged stream", bitFlipped, "damaged or cut short (zlib:"},
        {"image larger than its stream", largerImage,
         "inflates to " + std::to_string(GetU32(good, 12)) + " bytes, not the " +
             std::to_string(GetU32(good, 12) + 1)},
        {"image smaller than its stream", smallerImage, "inflates to"},
        {"image of 2 GiB", hugeImage, "claims an image of 2147483647 bytes"},
        {"no AMX magic", WithImage(good, [](std::string& image) { image[4] = 0; }),
         "is no AMX image (mark 0xF100"},
        {"old AMX", WithImage(good, [](std::string& image) { image[6] = 6; }), "AMX file version 6"},
        {"tables out of order",
         WithImage(good, [](std::string& image) { PutU32(image, 36, GetU32(image, 32) - 8); }),
         "a table of its image lies outside it"},
        {"a table beyond the image",
         WithImage(good, [](std::string& image) { PutU32(image, 52, std::uint32_t(image.size()) + 1); }),
         "a table of its image lies outside it"},
        {"a name outside the name table",
         WithImage(good, [](std::string& image) { PutU32(image, GetU32(image, 36) + 4, 60); }),
         "a name lies outside the image's name table"},
        {"a name without its end",
         WithImage(good,
                   [](std::string& image) {
                       // Overwrites everything from the name table to the end of the image, so no
                       // zero byte is left to end a name.
                       std::fill(image.begin() + GetU32(image, 52), image.end(), 'x');
                   }),
         "has no end"},
    };
    for (const Case& c : cases) {
        INFO(std::string(c.name));
        try {
            ReadAmxxPlugin(c.bytes);
            // Reached only if nothing was thrown. doctest leaves the case with an exception type
            // of its own, which the handler for Error does not catch.
            FAIL("read as a plugin");
        } catch (const Error& error) {
            CHECK(error.Kind() == ErrorKind::Compiler);
            CHECK_MESSAGE(std::string(error.what()).find(c.reason) != std::string::npos,
                          std::string(error.what()));
        }
    }

    // Set only after the table, whose reasons are in English. The half-length file from its third
    // row is used again to compare one whole message instead of a part.
    const Language russian(MessageLanguage::Russian);
    CHECK_THROWS_WITH(
        ReadAmxxPlugin(good.substr(0, good.size() / 2)),
        "То, что выдал компилятор, — не плагин AMX Mod X: его секция для 4-байтовых ячеек выходит "
        "за конец файла.");
}

TEST_CASE("judgesCompilerRuns")
{
    const std::string amxx = Fixture("modules-1.10.amxx");
    const std::string done = Fixture("modules-1.10.txt");
    std::string doneWithWarning = done;
    // Put in front of the size summary, where the compiler prints its messages. If the summary
    // were not found, insert would throw instead of building a wrong input.
    doneWithWarning.insert(doneWithWarning.find("Header size"),
                           "/tmp/x.sma(3) : warning 217: loose indentation\n");
    struct Case {
        const char* name;
        CompilerRun run;
        const char* failure; // nullptr: compiled
    };
    // A run counts as compiled only if the output says done, the exit status is 0 and the file is
    // a valid plugin; the failing rows break at least one of these. Fatal errors are counted with
    // the errors: range-1.10.txt has three errors and one fatal error, hence "4 errors".
    const Case cases[] = {
        {"done and a valid plugin", {done, 0, amxx}, nullptr},
        {"warnings never block", {doneWithWarning, 0, amxx}, nullptr},
        {"1.8.2 ends with 0 after a failed compile",
         {Fixture("deathrun-dhudmessage-1.8.2.txt"), 0, std::nullopt},
         "The plugin did not compile: 1 error."},
        {"errors and warnings counted",
         {Fixture("warnings-1.10.txt"), 1, std::nullopt},
         "The plugin did not compile: 1 error, 5 warnings."},
        {"an output file left behind does not count", {Fixture("range-1.10.txt"), 0, amxx}, "4 errors"},
        {"a cut plugin", {done, 0, amxx.substr(0, amxx.size() - 100)}, "no valid AMX Mod X plugin"},
        {"done without a file", {done, 0, std::nullopt}, "wrote no plugin file"},
        {"done with a failing status", {done, 1, amxx}, "ended with exit status 1"},
        {"no word at all", {"", 139, std::nullopt}, "stopped without a word"},
        {"a library that does not load",
         {"AMX Mod X Compiler 1.10.0\ncompiler failed to instantiate\n", 0, std::nullopt},
         "Its last words: «compiler failed to instantiate»."},
    };
    for (const Case& c : cases) {
        INFO(std::string(c.name));
        const CompileReport report = JudgeCompilerRun(c.run);
        CHECK(report.Compiled() == (c.failure == nullptr));
        // A report has either a plugin or a failure. The branches below rely on this when they
        // dereference one of them.
        CHECK(report.failure.has_value() == !report.Compiled());
        if (c.failure) {
            CHECK(report.failure->Kind() == ErrorKind::Compiler);
            CHECK_MESSAGE(std::string(report.failure->what()).find(c.failure) != std::string::npos,
                          std::string(report.failure->what()));
        } else {
            // The report carries the compiler's bytes unchanged, ready to be written to a file.
            CHECK(report.plugin->amxx == amxx);
            CHECK(report.plugin->modules.size() == 6);
        }
    }

    const Language russian(MessageLanguage::Russian);
    // The counts 1 and 5 call for different Russian word forms, "ошибка" and "предупреждений".
    const CompileReport failed = JudgeCompilerRun({Fixture("warnings-1.10.txt"), 1, std::nullopt});
    CHECK(std::string(failed.failure->what()) == "Плагин не скомпилирован: 1 ошибка, 5 предупреждений.");
}

TEST_CASE("messagesPinnedToTheFieldsThatWroteTheirLines")
{
    // The real compiler's output for a DeathRun plugin whose terrorists' health is a name.
    const auto settings = ReadKindSettingsJson<DeathRunPluginKind>(Fixture("deathrun-undefined.json"));
    const FieldLines lines = MapKindFieldLines<DeathRunPluginKind>(settings, AmxModXVersion::V1_10);
    // The mapping produces the plugin text itself, and that text must equal the generated one;
    // otherwise the compiler's line numbers would point at other lines.
    CHECK(lines.Text() == DeathRunPluginKind::Generate(settings));
    const CompilerOutput output = ReadCompilerOutput(Fixture("deathrun-undefined-1.10.txt"));
    REQUIRE(output.messages.size() == 2);
    for (const CompilerMessage& message : output.messages) {
        INFO(message.compilerLine);
        CHECK(lines.FieldsOf(message) == std::vector<std::string>{"terrorists.health"});
    }

    // The line of register_plugin holds three fields: a quoted name picks one, else all are named.
    const auto lineOf = [](const std::string& text, std::string_view start) {
        const Lines all = PluginLines(text);
        // The index is raised by one because compilers count lines from 1. A start that no line
        // has gives the number after the last line.
        return int(std::find_if(all.begin(), all.end(),
                                [&](const std::string& line) { return line.starts_with(start); }) -
                   all.begin()) +
               1;
    };
    const auto at = [](int line, std::string text) {
        return CompilerMessage{"p.sma", line, line, Kind::Error, 17, std::move(text), ""};
    };
    // Taken from the unchanged plugin but used for the altered ones too. That works because the
    // new author adds no line break and the two-line command comes further down.
    const int registerLine = lineOf(lines.Text(), "register_plugin(");
    DeathRunSettings named = settings;
    // Of the three values on the line only this one contains Bob, so a message that quotes Bob
    // leads to the author alone. A message without a quoted name cannot choose, and the fields
    // come in the order of the line.
    named.author = "Admin \"Bob";
    const FieldLines quoted = MapKindFieldLines<DeathRunPluginKind>(named, AmxModXVersion::V1_10);
    CHECK(quoted.FieldsOf(at(registerLine, "undefined symbol \"Bob\"")) ==
          std::vector<std::string>{"author"});
    CHECK(quoted.FieldsOf(at(registerLine, "invalid string (possibly non-terminated string)")) ==
          std::vector<std::string>{"pluginName", "version", "author"});
    CHECK_MESSAGE(lines.FieldsOf(at(1, "loose indentation")).empty(), "the emitter's own line");
    // A line that no field wrote gives an empty list, even when the message quotes a name.
    CHECK(lines.FieldsOf(at(400, "undefined symbol \"x\"")).empty());

    // A range names the fields of its last line first; a field of two lines is on both.
    DeathRunSettings twoLines = settings;
    twoLines.command = "say\r\n/free";
    const FieldLines split = MapKindFieldLines<DeathRunPluginKind>(twoLines, AmxModXVersion::V1_10);
    const int commandLine = lineOf(split.Text(), "register_clcmd(");
    // The line break inside the value puts "/free" on the next line, where it still belongs to
    // command.
    CHECK(split.FieldsOf(at(commandLine + 1, "expected token")) == std::vector<std::string>{"command"});
    // The range covers both lines, but the last one already has a field, so those of
    // register_plugin are not added. In the next check the range ends on the register_plugin line
    // and its three fields are named.
    CHECK(split.FieldsOf({"p.sma", registerLine, commandLine, Kind::Error, 1, "expected token", ""}) ==
          std::vector<std::string>{"command"});
    CHECK(split.FieldsOf({"p.sma", registerLine - 1, registerLine, Kind::Error, 1, "expected token", ""}) ==
          std::vector<std::string>{"pluginName", "version", "author"});

    // An empty field has a place too: set_user_health ( i, ); is its line.
    DeathRunSettings empty = settings;
    empty.counterTerrorists.health.clear();
    const FieldLines emptyLines = MapKindFieldLines<DeathRunPluginKind>(empty, AmxModXVersion::V1_10);
    const Lines text = PluginLines(emptyLines.Text());
    // Looks for the whole line, spaces included, so a change in how the generator writes this call
    // has to be repeated here.
    const int healthLine = int(std::find(text.begin(), text.end(), "set_user_health ( i, );") -
                               text.begin()) +
                           1;
    CHECK(emptyLines.FieldsOf(at(healthLine, "invalid expression, assumed zero")) ==
          std::vector<std::string>{"counterTerrorists.health"});
}

TEST_CASE("compilerVersionAgainstTheServers")
{
    // The compiler's text is mapped to a server version before the comparison, which is why
    // 1.8.1-300 and 1.8.2 agree on the next line. Agreement gives an empty note.
    CHECK(CompilerVersionNote("1.10.0", AmxModXVersion::V1_10).empty());
    CHECK(CompilerVersionNote("1.8.1-300", AmxModXVersion::V1_8_2).empty());
    CHECK(
        CompilerVersionNote("1.10.0", AmxModXVersion::V1_8_2)
            .starts_with(
                "The compiler is of AMX Mod X 1.10 and the server runs 1.8.2: a plugin built by a newer compiler"));
    CHECK(CompilerVersionNote("1.8.1-300", AmxModXVersion::V1_9)
              .starts_with(
                  "The compiler is of AMX Mod X 1.8.2 and the server runs 1.9: an older compiler lacks"));
    // 1.76d maps to no server version, so the note cannot say which side is newer and repeats the
    // compiler's own text.
    CHECK(CompilerVersionNote("1.76d", AmxModXVersion::V1_10)
              .starts_with("The compiler says it is of version 1.76d"));
    const Language russian(MessageLanguage::Russian);
    CHECK(CompilerVersionNote("1.9.0.5294", AmxModXVersion::V1_10)
              .starts_with("Компилятор из AMX Mod X 1.9, а на сервере 1.10"));
    // Equal first and last lines give the singular and one number; the range below gives the
    // plural, with an en dash between the numbers.
    CHECK(CompilerMessageLines({"p.sma", 4, 4, Kind::Error, 17, "", ""}) == "строка 4");
    CHECK(CompilerMessageLines({"p.sma", 4, 6, Kind::Error, 17, "", ""}) == "строки 4–6");
}
