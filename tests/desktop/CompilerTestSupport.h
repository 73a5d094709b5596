// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The AMX Mod X compilers for the tests that compile: the real ones of AMX Mod X 1.10 and 1.8.2
// where BRASTEL_AMXXPC_1_10 and BRASTEL_AMXXPC_1_8_2 name them (scripts/test.sh sets both, paths
// relative to the source tree), and small stand-ins written by a test (a compiler that hangs,
// one that writes a cut plugin).

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTest>

#include <optional>

namespace brastel_test {

inline const char* const RealCompilersSkipped =
    "BRASTEL_AMXXPC_1_10 and BRASTEL_AMXXPC_1_8_2 are not set: the tests with the real AMX Mod X compilers "
    "are skipped";

// The real compiler that variable names, as an absolute path; nothing when it is not set.
inline std::optional<QString> RealCompiler(const char* variable)
{
    const QString path = qEnvironmentVariable(variable);
    if (path.isEmpty())
        return std::nullopt;
    // Relative to the source tree, as scripts/test.sh gives them.
    const QDir source(QStringLiteral(BRASTEL_FIXTURES_DIR "/../.."));
    return QFileInfo(source.absoluteFilePath(path)).absoluteFilePath();
}

// Writes an executable shell script named amxxpc into folder, with an (empty) amxxpc32.so beside
// it, and returns its path. The script gets the compiler's arguments: $1 the plugin, $2 "-oOUT".
inline QString StandInCompiler(const QString& folder, const QByteArray& script)
{
    QDir().mkpath(folder);
    const QString program = QDir(folder).filePath(QStringLiteral("amxxpc"));
    QFile file(program);
    if (!file.open(QIODevice::WriteOnly) || file.write("#!/bin/sh\n" + script + "\n") < 0)
        qFatal("cannot write %s", qPrintable(program));
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile library(QDir(folder).filePath(QStringLiteral("amxxpc32.so")));
    if (!library.open(QIODevice::WriteOnly))
        qFatal("cannot write the stand-in library");
    return program;
}

} // namespace brastel_test
