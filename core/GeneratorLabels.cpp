// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/GeneratorLabels.h"

#include "core/Messages.h"

namespace brastel {

std::string GeneratorLabel(Label label)
{
    // Binds the context "GeneratorLabels" once, so that each case passes just its English text to
    // TranslatedMessage.
    const auto tr = [](std::string_view text) { return TranslatedMessage("GeneratorLabels", text); };
    switch (label) {
    case Label::Choose:
        return tr("Choose");
    case Label::CodePage:
        return tr("Code page");
    case Label::SaveSettings:
        return tr("Save settings");
    case Label::OpenSettings:
        return tr("Open settings");
    case Label::Help:
        return tr("Help");
    case Label::Save:
        return tr("Save");
    case Label::Discard:
        return tr("Don't save");
    }
    // Each case returns, so only a value outside the enumerators gets here, and its caption is
    // empty.
    return {};
}

} // namespace brastel
