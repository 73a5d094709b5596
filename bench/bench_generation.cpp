// Generation speed of the four emitters on full records (all nine rows enabled, every option
// on) whose text fields all have the benchmark's size, against copying the same number of
// output bytes. Also the cost of AppendFragment over the number of fragments.

#include "bench/BenchSupport.h"

#include "menu/MenuPlugin.h"
#include "modes/DeathRunPlugin.h"
#include "modes/JailBreakPlugin.h"
#include "vip/VipMenuPlugin.h"

#include <chrono>
#include <string>

namespace brastel_bench {
namespace {

using namespace brastel;

std::string FieldText(std::size_t bytes)
{
    static const std::string pattern = "say /menu weapon_ak47 ";
    std::string text;
    text.reserve(bytes);
    while (text.size() < bytes)
        text += pattern;
    text.resize(bytes);
    return text;
}

MenuSettings FullMenu(std::size_t fieldBytes)
{
    const std::string text = FieldText(fieldBytes);
    MenuSettings s;
    for (std::string* field : {&s.pluginName, &s.version, &s.author, &s.accessFlag, &s.command,
                               &s.menuTitle, &s.titleColor, &s.bindKey, &s.hudText})
        *field = text;
    s.autoBind = true;
    s.hudMessage = true;
    for (MenuRow& row : s.rows) {
        row.enabled = row.adminOnly = row.toggle = true;
        for (std::string* field : {&row.itemText, &row.color, &row.itemCommand, &row.offCommand})
            *field = text;
    }
    return s;
}

VipMenuSettings FullVip(std::size_t fieldBytes)
{
    const std::string text = FieldText(fieldBytes);
    VipMenuSettings s;
    for (std::string* field : {&s.command, &s.accessFlag, &s.menuTitle, &s.deniedMessage})
        *field = text;
    for (int index = 0; index < VipMenuRowCount; ++index) {
        VipMenuRow& row = s.rows[index];
        row.enabled = true;
        row.ability = index;
        row.weaponIndex = index;
        row.itemText = row.weaponText = text;
    }
    return s;
}

void FillTeam(DeathRunTeamOptions& team, const std::string& text)
{
    team.stripWeapons = team.speed = team.gravity = team.giveItems = true;
    team.health = team.weaponCode = team.ammoCode = text;
}

DeathRunSettings FullDeathRun(std::size_t fieldBytes)
{
    const std::string text = FieldText(fieldBytes);
    DeathRunSettings s;
    s.pluginName = s.author = s.version = s.command = s.dhudText = text;
    FillTeam(s.terrorists, text);
    FillTeam(s.counterTerrorists, text);
    return s;
}

void FillTeam(JailBreakTeamOptions& team, const std::string& text)
{
    team.stripWeapons = team.speed = team.gravity = team.invisibility = team.giveWeapon = true;
    team.health = team.armor = team.weaponName = text;
}

JailBreakSettings FullJailBreak(std::size_t fieldBytes)
{
    const std::string text = FieldText(fieldBytes);
    JailBreakSettings s;
    s.pluginName = s.command = s.author = text;
    FillTeam(s.terrorists, text);
    FillTeam(s.counterTerrorists, text);
    return s;
}

template <typename Settings>
void RunGeneration(benchmark::State& state, Settings (*makeRecord)(std::size_t),
                   void (*generate)(const Settings&, CodeBuffer&))
{
    const auto fieldBytes = static_cast<std::size_t>(state.range(0));
    const Settings settings = makeRecord(fieldBytes);
    CodeBuffer buffer;

    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        buffer.Clear();
        generate(settings, buffer);
        benchmark::DoNotOptimize(buffer.Text().data());
        benchmark::ClobberMemory();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    state.SetComplexityN(state.range(0));
    ReportAgainstCopy(state, seconds, buffer.Text().size());
}

void BM_GenerateMenu(benchmark::State& state) { RunGeneration(state, FullMenu, GenerateMenuPlugin); }
void BM_GenerateVipMenu(benchmark::State& state) { RunGeneration(state, FullVip, GenerateVipMenuPlugin); }
void BM_GenerateDeathRun(benchmark::State& state) { RunGeneration(state, FullDeathRun, GenerateDeathRunPlugin); }
void BM_GenerateJailBreak(benchmark::State& state) { RunGeneration(state, FullJailBreak, GenerateJailBreakPlugin); }

// Field sizes 10 B, 1 KiB, 64 KiB and 1 MiB.
void FieldSizes(benchmark::internal::Benchmark* b)
{
    for (int64_t bytes : {10, 1 << 10, 64 << 10, 1 << 20})
        b->Arg(bytes);
    b->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond)->UseRealTime();
}

BENCHMARK(BM_GenerateMenu)->Apply(FieldSizes);
BENCHMARK(BM_GenerateVipMenu)->Apply(FieldSizes);
BENCHMARK(BM_GenerateDeathRun)->Apply(FieldSizes);
BENCHMARK(BM_GenerateJailBreak)->Apply(FieldSizes);

// N fragments of one short line each: linear in N only if AppendFragment costs time in
// proportion to the fragment, not to the text already in the buffer.
void BM_AppendFragments(benchmark::State& state)
{
    const auto fragments = state.range(0);
    CodeBuffer buffer;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        buffer.Clear();
        buffer.AppendFragment(CRLF);
        for (int64_t i = 0; i < fragments; ++i)
            buffer.AppendFragment({CRLF, "give_item( i, \"", "weapon_ak47", "\");"});
        benchmark::DoNotOptimize(buffer.Text().data());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetComplexityN(fragments);
    ReportAgainstCopy(state, seconds, buffer.Text().size());
}
BENCHMARK(BM_AppendFragments)->RangeMultiplier(8)->Range(64, 1 << 18)->Complexity(benchmark::oN)->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace brastel_bench
