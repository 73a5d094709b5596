// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace brastel {

// A settings field's path as brastel-gen spells it: "command", "terrorists.health",
// "rows[2].itemText" (rows count from 0, as JSON arrays do).

// The path of the field key inside the record at parent ("" for the whole settings).
inline QString FieldPath(const QString& parent, const char* key)
{
    const QString name = QString::fromUtf8(key);
    return parent.isEmpty() ? name : parent + QLatin1Char('.') + name;
}

// The path of row index of the array at arrayPath.
inline QString RowPath(const QString& arrayPath, qsizetype index)
{
    return QStringLiteral("%1[%2]").arg(arrayPath).arg(index);
}

} // namespace brastel
