// SPDX-License-Identifier: GPL-3.0-or-later
// What the include files of each AMX Mod X version declare (pawn/IncludeTables.cpp): the table is
// what the include reader makes of the files, where BRASTEL_AMXXPC_1_10 and BRASTEL_AMXXPC_1_8_2
// name the compilers beside them; every kind's plugin includes only files of the table; and the
// table's sections, version by version, are read back as written.

#include "core/check/PluginScope.h"
#include "kinds/PluginKinds.h"
#include "pawn/IncludeReader.h"
#include "pawn/IncludeTables.h"
#include "tests/portable/FullSettings.h"

#include <doctest/doctest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace brastel;

TEST_CASE("tableIsTheIncludeFilesOwn")
{
    const char* newer = std::getenv("BRASTEL_AMXXPC_1_10");
    const char* older = std::getenv("BRASTEL_AMXXPC_1_8_2");
    if (!newer || !*newer || !older || !*older) {
        MESSAGE(
            "BRASTEL_AMXXPC_1_10 and BRASTEL_AMXXPC_1_8_2 name no compilers: the table is not read again");
        return;
    }
    const std::string table = pawn::IncludeTableText();
    const std::vector<pawn::IncludeFolder> folders = {
        {"1.10", 1100, std::filesystem::path(newer).parent_path() / "include"},
        {"1.8.2", 182, std::filesystem::path(older).parent_path() / "include"},
    };
    // Line by line, so that a difference names its line.
    const std::string read = pawn::ReadIncludeTables(folders, pawn::IncludeSymbols::Roots(table));
    std::size_t line = 1, at = 0;
    while (at < table.size() && at < read.size()) {
        const std::size_t end = table.find('\n', at);
        if (table.compare(at, end - at + 1, read, at, end - at + 1) != 0)
            break;
        at = end + 1;
        ++line;
    }
    const std::string where = "first difference on line " + std::to_string(line) +
                              "; run scripts/include-tables.sh";
    INFO(where);
    CHECK(read == table);
}

// A kind's emitter that starts to include another file needs the table read again with it.
TEST_CASE("everyIncludeOfThePluginsIsInTheTable")
{
    ForEachPluginKind([]<typename Kind>() {
        const std::string plugin = Kind::Generate(brastel_test::FullSettings<typename Kind::Settings>("x"));
        for (const AmxModXVersion version : AmxModXVersions) {
            const plugin_check::PluginScope scope(plugin, {}, version);
            const std::string name = std::string(Kind::Name) + " on " +
                                     std::string(AmxModXVersionName(version));
            INFO(name);
            CHECK(!scope.Includes().empty());
            // AMX Mod X 1.8.2 lacks dhudmessage.inc: the DHUD natives came with 1.8.3.
            const std::vector<std::string> lacking = Kind::Name == "deathrun" &&
                                                             version == AmxModXVersion::V1_8_2
                                                         ? std::vector<std::string>{"dhudmessage"}
                                                         : std::vector<std::string>{};
            CHECK(scope.MissingIncludes() == lacking);
        }
    });
}

// Sections by version: a declaration that one version lacks, a file that one version lacks, and
// what each file's includes reach.
TEST_CASE("sectionsAreReadVersionByVersion")
{
    const std::string table = "R\tmain\n"
                              "@\tnew\t1100\n"
                              "@\told\t182\n"
                              "F\tmain\tconsts\tconsts\n"
                              "N\tfunction\tFloat\tva32R.\n"
                              "1|D\tNEWER\t\t32\n"
                              "2|C\tOLDER\t7\t\n"
                              "F\tconsts\t\t\n"
                              "C\tBOTH\t-3\tTeam\n"
                              "F\textra\t\t-\n"
                              "C\tEXTRA\t1\t\n";
    const auto sections = pawn::IncludeSymbols::Parse(table);
    REQUIRE(sections.size() == 2);
    const pawn::IncludeSymbols& newer = sections.at("new");
    const pawn::IncludeSymbols& older = sections.at("old");
    CHECK(newer.VersionNumber() == 1100);
    CHECK(pawn::IncludeSymbols::Roots(table) == std::vector<std::string>{"main"});

    const std::vector<std::string> main = {"main"};
    const std::vector<bool> newerFiles = newer.FilesReached(main);
    const std::vector<bool> olderFiles = older.FilesReached(main);
    CHECK(newer.FindMacro("NEWER", newerFiles));
    CHECK_FALSE(older.FindMacro("NEWER", olderFiles));
    CHECK_FALSE(newer.Find("OLDER", newerFiles));
    REQUIRE(older.Find("OLDER", olderFiles));
    CHECK(older.Find("OLDER", olderFiles)->value == 7);

    // Reached through main's include, with its tag.
    const pawn::Symbol* both = older.Find("BOTH", olderFiles);
    REQUIRE(both);
    CHECK(both->value == -3);
    CHECK(both->tag == "Team");

    const pawn::Symbol* function = newer.Find("function", newerFiles);
    REQUIRE(function);
    CHECK(function->tag == "Float");
    CHECK(pawn::ParameterCode(function->parameters) == "va32R.");

    // A file is known only where it is read: "extra" is no include of main's, and 1.8.2 lacks it.
    CHECK_FALSE(newer.Find("EXTRA", newerFiles));
    const std::vector<std::string> extra = {"extra"};
    CHECK(newer.Find("EXTRA", newer.FilesReached(extra)));
    CHECK(newer.HasFile("extra"));
    CHECK_FALSE(older.HasFile("extra"));
}
