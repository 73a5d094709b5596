// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Messages.h"

#include <QString>

namespace brastel {

// MessageContext for the Qt layers: the message as a QString, to be completed with arg():
//     constexpr QtMessageContext Tr("HttpClient");
//     Tr("Cannot get %1: %2").arg(address, reason)
class QtMessageContext {
public:
    constexpr explicit QtMessageContext(std::string_view context) : messages_(context) {}

    QString operator()(std::string_view text) const { return QString::fromStdString(messages_(text)); }

private:
    MessageContext messages_;
};

} // namespace brastel
