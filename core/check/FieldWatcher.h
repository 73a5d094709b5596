// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the emitter did with the fields of a record under check: a FragmentObserver on the
// watched CodeBuffer recognises each field by the piece that points into the field's own text and
// notes where it landed (inside a string literal or as code, at which offset of the generated
// text), the emitter's own text beside it, and the string arguments of the menu natives as the
// game gets them.

#include "core/check/PluginCheck.h"
#include "core/CodeBuffer.h"
#include "core/TextScan.h"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace brastel::plugin_check {

struct Placement {
    std::size_t offset; // in the generated text
    std::size_t length; // as written: a format text's "%" twice
    std::size_t field;
    bool code;           // written as code, not inside a string literal
    std::size_t doubled; // "%" written twice (FormatText): bytes beyond the field's own
    // Inside a string literal: the emitter's quotes that open and close it.
    std::size_t stringOpen = SIZE_MAX;
    std::size_t stringClose = SIZE_MAX;
};

// The emitter's own text with Cyrillic or unheld characters in a fragment, charged to the field
// next to it.
struct LiteralNote {
    std::string sample;
    bool cyrillic = false;
    std::size_t unheld = 0;
};

struct FieldUse {
    bool quoted = false; // inside a string literal at least once
    bool code = false;   // as code at least once
    LiteralNote literal;
};

// One string argument of a menu native as the game gets it: literal text and whole fields.
struct MenuString {
    std::string text;                // as the game gets it (fields left out where sizes do)
    std::size_t field = SIZE_MAX;    // the last field inside
    std::string literal;             // the emitter's own part of text
    std::vector<std::size_t> fields; // every field inside
    std::size_t bytes = 0;           // of text in the code page: literal measured, fields by their size
};

struct MenuCall {
    bool create = false; // menu_create; else menu_additem
    std::vector<MenuString> strings;
};

class FieldWatcher final : public FragmentObserver {
public:
    FieldWatcher(const std::vector<CheckedField>& fields, const TextMeter& meter);

    void FragmentAppended(std::initializer_list<Piece> pieces, std::size_t offset) override;

    const std::vector<FieldUse>& Uses() const { return uses_; }
    // In the order of the generated text.
    const std::vector<Placement>& Placements() const { return placements_; }
    const std::vector<MenuCall>& MenuCalls() const { return menuCalls_; }

private:
    std::size_t FieldOf(std::string_view piece) const;
    std::size_t FirstField() const;
    void NoteLiteral(std::size_t field, std::string_view text);

    const std::vector<CheckedField>& fields_;
    const TextMeter& meter_;
    std::unordered_map<const char*, std::size_t> fieldAt_;
    std::vector<FieldUse> uses_;
    std::vector<Placement> placements_;
    std::vector<MenuCall> menuCalls_;
    std::vector<std::size_t> pieceFields_;
};

} // namespace brastel::plugin_check
