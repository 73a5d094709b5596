// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Which settings field wrote which lines of a generated plugin, so that a compiler message about
// a line can name the field to fix. The emitter runs on a watched CodeBuffer, as the plugin check
// runs it (core/check/PluginCheck.h): a piece that points into a field's own text is that field.

#include "core/CodeBuffer.h"
#include "core/compile/CompilerOutput.h"
#include "core/FieldPath.h"
#include "core/PluginKind.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace brastel {

class FieldLines {
public:
    // Where one field landed.
    struct Placement {
        std::string path; // as brastel-gen spells it: "terrorists.health"
        std::string text; // the field's own text
        int firstLine;    // counting from 1
        int lastLine;     // further down when the field's text holds line breaks
    };

    // The plugin's text, which the lines count in.
    const std::string& Text() const { return text_; }
    const std::vector<Placement>& Placements() const { return placements_; }

    // The fields that the message is about, each once, in the order the emitter wrote them: of
    // the fields on the message's lines, those whose text holds a name or number that the
    // message quotes (undefined symbol "abc"); else those on its last line, where the compiler
    // stood; else every field on its lines. None when no field is on them.
    std::vector<std::string> FieldsOf(const CompilerMessage& message) const;

    // For the watch: the text written, and its fields' pieces (the texts they were in, where).
    struct Watched {
        std::string_view field; // the field's text, as the piece pointed into it
        std::string path;
        std::size_t offset;
        std::size_t length; // as written (a format text's "%" twice)
    };
    FieldLines(std::string text, const std::vector<Watched>& watched);

private:
    int LineAt(std::size_t offset) const;

    std::string text_;
    std::vector<std::size_t> lineStarts_; // offset of every line's first byte
    std::vector<Placement> placements_;
};

// Calls run(buffer) on a watched buffer and tells where each text field of settings landed.
template <typename Settings, typename Run>
FieldLines MapFieldLines(const Settings& settings, Run&& run);

// The same for a kind's plugin for a server of that version (EmitsPlugin, core/PluginKind.h).
template <EmitsPlugin Kind>
FieldLines MapKindFieldLines(const typename Kind::Settings& settings, AmxModXVersion server)
{
    return MapFieldLines(settings, [&](CodeBuffer& buffer) { Kind::Emit(settings, server, buffer); });
}

// ---- implementation ------------------------------------------------------------------------

namespace field_lines {

struct Field {
    const std::string* text;
    std::string path;
};

// Collects the pieces of every fragment that point into one of the fields' texts.
class Watch final : public FragmentObserver {
public:
    explicit Watch(std::vector<Field> fields) : fields_(std::move(fields)) {}

    void FragmentAppended(std::initializer_list<Piece> pieces, std::size_t offset) override;

    std::vector<FieldLines::Watched> watched;

private:
    std::vector<Field> fields_;
};

} // namespace field_lines

template <typename Settings, typename Run>
FieldLines MapFieldLines(const Settings& settings, Run&& run)
{
    std::vector<field_lines::Field> fields;
    ForEachField(settings, [&](const std::string& path, const auto& field, auto...) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(field)>, std::string>)
            fields.push_back({&field, path});
    });
    field_lines::Watch watch(std::move(fields));
    CodeBuffer buffer;
    buffer.SetObserver(&watch);
    run(buffer);
    buffer.SetObserver(nullptr);
    return FieldLines(buffer.TakeText(), watch.watched);
}

} // namespace brastel
