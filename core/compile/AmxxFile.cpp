// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/compile/AmxxFile.h"

#include "core/compile/CompileMessages.h"
#include "core/Error.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <zlib.h>

namespace brastel {

namespace {

// Reads a compiled plugin from the bytes of its file and works out the modules it needs.
// CellSection finds the section for 4-byte cells, Inflated unpacks its image, and ReadImage
// collects the names from the image's tables; RequiredModules then reads module names out of the
// tags and libraries. Each step checks the sizes and offsets that the next one relies on, so their
// order matters. Numbers are stored low byte first, so this mark stands in the file as 58 58 4D
// 41.
constexpr std::uint32_t AmxxMagic = 0x414D5858;
constexpr std::uint16_t AmxxVersion = 0x0300;
constexpr std::size_t AmxxHeaderSize = 7;     // magic, version, number of sections
constexpr std::size_t SectionHeaderSize = 17; // cell size and four 32-bit numbers
constexpr std::uint16_t AmxMagic = 0xF1E0;
// The offsets of six tables fill its last 24 bytes, from 32 to 55.
constexpr std::size_t AmxHeaderSize = 56;
constexpr int FirstVersionWithNameTable = 7;
constexpr std::size_t TableRecordSize = 8; // a 32-bit value and the offset of its name
// No plugin comes near this; a header that claims more is damaged, and is not allocated for.
constexpr std::size_t ImageSizeLimit = 64 * 1024 * 1024;

// Puts the reason, itself a message with its own arguments, into the common sentence. Being
// noreturn, it may end a function that returns a value.
[[noreturn]] void Invalid(std::string_view reason, std::initializer_list<std::string_view> arguments = {})
{
    throw Error(ErrorKind::Compiler, CompileMessage("The compiler's output is no valid AMX Mod X plugin: %1.",
                                                    {CompileMessage(reason, arguments)}));
}

// Builds the number from the last byte down to the first: 01 02 00 00 gives 0x201. The caller must
// have made sure that four bytes exist at that place. The cast keeps bytes from 0x80 up from
// turning negative.
std::uint32_t U32(std::string_view bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (std::size_t index = 4; index-- > 0;)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + index]);
    return value;
}

std::uint16_t U16(std::string_view bytes, std::size_t at)
{
    return std::uint16_t(static_cast<unsigned char>(bytes[at]) |
                         (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

std::string Hex(std::uint32_t value)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text = "0x";
    bool started = false;
    for (int shift = 28; shift >= 0; shift -= 4) {
        const unsigned digit = (value >> shift) & 0xF;
        // Leading zeros are dropped only above the last four digits: 0x300 becomes "0x0300",
        // 0x12345 stays "0x12345".
        started = started || digit != 0 || shift < 16;
        if (started)
            text += digits[digit];
    }
    return text;
}

struct Section {
    unsigned cellSize;
    std::uint32_t compressedSize;
    std::uint32_t imageSize;
    std::uint32_t offset;
};

// The section for 4-byte cells, checked to lie inside the file.
Section CellSection(std::string_view bytes)
{
    if (bytes.size() < AmxxHeaderSize)
        Invalid("the file is shorter than its header");
    if (U32(bytes, 0) != AmxxMagic)
        Invalid("the file does not start with the AMX Mod X mark");
    if (const std::uint16_t version = U16(bytes, 4); version != AmxxVersion)
        Invalid("its format version is %1, not 0x0300", {Hex(version)});
    const unsigned count = static_cast<unsigned char>(bytes[6]);
    if (count == 0)
        Invalid("it holds no section");
    // Checked before any record is read; two sections, for example, need 7 + 2 * 17 = 41 bytes.
    if (bytes.size() < AmxxHeaderSize + count * SectionHeaderSize)
        Invalid("the file ends inside its list of sections");
    for (unsigned index = 0; index < count; ++index) {
        const std::size_t at = AmxxHeaderSize + index * SectionHeaderSize;
        // The number at offset 9 of the record is passed over; the section's place in the file
        // follows it at 13.
        const Section section{static_cast<unsigned char>(bytes[at]), U32(bytes, at + 1), U32(bytes, at + 5),
                              U32(bytes, at + 13)};
        // Sections for other cell sizes are not checked further; the first one for 4 bytes is
        // used.
        if (section.cellSize != 4)
            continue;
        // Compared by subtraction, since the sum of two 32-bit numbers could wrap: 0xFFFFFFF0 +
        // 0x20 gives 0x10. The first test keeps the difference from wrapping.
        if (section.offset > bytes.size() || section.compressedSize > bytes.size() - section.offset)
            Invalid("its section for 4-byte cells reaches beyond the end of the file");
        // The lower bound lets ReadImage read the fixed header without checks of its own.
        if (section.imageSize < AmxHeaderSize || section.imageSize > ImageSizeLimit)
            Invalid("its section for 4-byte cells claims an image of %1 bytes",
                    {std::to_string(section.imageSize)});
        return section;
    }
    Invalid("it has no section for 4-byte cells");
}

std::string Inflated(std::string_view bytes, const Section& section)
{
    // One byte more than the image size shows a stream that holds more than the header says.
    std::string image(section.imageSize + 1, '\0');
    // Holds the room in the buffer before the call and the number of bytes written after it.
    uLongf size = uLongf(image.size());
    const int result = uncompress(reinterpret_cast<Bytef*>(image.data()), &size,
                                  reinterpret_cast<const Bytef*>(bytes.data() + section.offset),
                                  uLong(section.compressedSize));
    // Running out of memory says nothing about the plugin, so it is not reported as a damaged
    // file.
    if (result == Z_MEM_ERROR)
        throw std::bad_alloc();
    if (result != Z_OK)
        Invalid("its compressed image is damaged or cut short (zlib: %1)", {zError(result)});
    // For a claimed size of 100 the buffer has 101 bytes: a stream of 101 fills it and is caught
    // here, while a longer one does not fit and has failed above.
    if (size != section.imageSize)
        Invalid("its image inflates to %1 bytes, not the %2 that its header says",
                {std::to_string(size), std::to_string(section.imageSize)});
    image.resize(size);
    return image;
}

// The NUL-terminated name at offset in the image.
std::string NameAt(std::string_view image, std::uint32_t offset, std::uint32_t nameTable)
{
    // A name must start in the name table and end with a NUL inside the image.
    if (offset < nameTable || offset >= image.size())
        Invalid("a name lies outside the image's name table");
    const std::size_t end = image.find('\0', offset);
    if (end == std::string_view::npos)
        Invalid("a name in the image has no end");
    return std::string(image.substr(offset, end - offset));
}

// Expects at least AmxHeaderSize bytes, which CellSection and Inflated have ensured.
AmxxPlugin ReadImage(std::string_view image)
{
    if (const std::uint16_t magic = U16(image, 4); magic != AmxMagic)
        Invalid("its image is no AMX image (mark %1, not 0xF1E0)", {Hex(magic)});
    AmxxPlugin plugin;
    plugin.fileVersion = static_cast<unsigned char>(image[6]);
    if (plugin.fileVersion < FirstVersionWithNameTable)
        Invalid("its image is of AMX file version %1, older than any AMX Mod X 1.8",
                {std::to_string(plugin.fileVersion)});
    if (U16(image, 10) != TableRecordSize)
        Invalid("the records of its image's tables are not 8 bytes long");

    // publics, natives, libraries, public variables, tags, names: one after the other.
    std::array<std::uint32_t, 6> tables{};
    for (std::size_t index = 0; index < tables.size(); ++index)
        tables[index] = U32(image, 32 + 4 * index);
    std::uint32_t previous = AmxHeaderSize;
    for (std::size_t index = 0; index < tables.size(); ++index) {
        const std::uint32_t start = tables[index];
        const bool last = index + 1 == tables.size();
        // The tables must follow each other in order, the first not before the end of the header.
        // Each but the last must hold whole records, so that the loop in names lands exactly on
        // the next table's start. The name table has no records, only text, and is checked just
        // for its start.
        if (start < previous || start > image.size() ||
            (!last && (tables[index + 1] < start || (tables[index + 1] - start) % TableRecordSize != 0)))
            Invalid("a table of its image lies outside it");
        previous = start;
    }
    const std::uint32_t nameTable = tables[5];
    // A table ends where the next begins, so this works for any but the last. With starts at 56
    // and 80 it reads (80 - 56) / 8 = 3 names, each through the offset in the second half of its
    // record.
    const auto names = [&](std::size_t table) {
        std::vector<std::string> read;
        for (std::uint32_t at = tables[table]; at < tables[table + 1]; at += TableRecordSize)
            read.push_back(NameAt(image, U32(image, at + 4), nameTable));
        return read;
    };
    plugin.publics = names(0);
    plugin.natives = names(1);
    plugin.libraries = names(2);
    // Table 3, the public variables, is checked with the others but not read.
    plugin.tags = names(4);
    return plugin;
}

// Keeps the order in which names are first met, and leaves out empty ones.
void AddOnce(std::vector<std::string>& modules, std::string_view name)
{
    if (!name.empty() && std::find(modules.begin(), modules.end(), name) == modules.end())
        modules.emplace_back(name);
}

} // namespace

AmxxPlugin ReadAmxxPlugin(std::string_view bytes)
{
    const Section section = CellSection(bytes);
    // The inflated image lives only until ReadImage returns, which is enough because the names are
    // copied out of it.
    return ReadImage(Inflated(bytes, section));
}

// Modules named by tags come first, in the order of the tags, then the libraries not yet listed.
std::vector<std::string> RequiredModules(const AmxxPlugin& plugin)
{
    std::vector<std::string> modules;
    for (const std::string& tag : plugin.tags) {
        const std::string_view name(tag);
        if (name.starts_with("?rl_")) {
            AddOnce(modules, name.substr(4));
        } else if (name.starts_with("?f_")) {
            AddOnce(modules, name.substr(3));
        } else if (name.starts_with("?rc_")) {
            // A class of modules: its default module where the include names one ("?d_CLASS_MODULE").
            const std::string_view className = name.substr(4);
            // The underscore at the end keeps a class from matching a longer one: "?d_sql_" does
            // not fit "?d_sqlx_a". For the class "sql", the tag "?d_sql_mysql" gives "mysql".
            const std::string prefix = "?d_" + std::string(className) + "_";
            const auto byDefault = std::find_if(plugin.tags.begin(), plugin.tags.end(),
                                                [&](const std::string& other) {
                                                    return other.starts_with(prefix);
                                                });
            // Without a default the name of the class itself is listed.
            AddOnce(modules, byDefault != plugin.tags.end()
                                 ? std::string_view(*byDefault).substr(prefix.size())
                                 : className);
        }
    }
    for (const std::string& library : plugin.libraries)
        AddOnce(modules, library);
    return modules;
}

} // namespace brastel
