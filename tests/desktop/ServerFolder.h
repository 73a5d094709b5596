// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A game server's folder for the delivery tests: a cstrike/ with AMX Mod X, the admin's own
// plugins and lists, and a snapshot of every file in it to compare before and after.

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>
#include <QTest>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace brastel::testing {

// Every file under folder by its path from there, with its bytes.
using FolderSnapshot = QMap<QString, QByteArray>;

inline FolderSnapshot Snapshot(const QString& folder)
{
    FolderSnapshot files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        files.insert(QDir(folder).relativeFilePath(path),
                     file.open(QIODevice::ReadOnly) ? file.readAll() : "<unreadable>");
    }
    return files;
}

inline void WriteFile(const QString& path, const QByteArray& bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A server's game folder with AMX Mod X, another plugin and the admin's plugins.ini at game.
inline void MakeGameFolder(const QString& game)
{
    WriteFile(game + "/liblist.gam", "game \"Counter-Strike\"\n");
    WriteFile(game + "/addons/metamod/plugins.ini", "linux addons/amxmodx/dlls/amxmodx_mm_i386.so\n");
    WriteFile(game + "/addons/amxmodx/dlls/amxmodx_mm_i386.so", QByteArray("\x7f"
                                                                           "ELF",
                                                                           4));
    WriteFile(game + "/addons/amxmodx/configs/plugins.ini",
              "; AMX Mod X plugins\nadmin.amxx\nmapchooser.amxx debug\n");
    WriteFile(game + "/addons/amxmodx/configs/users.ini",
              "\"STEAM_0:0:1\" \"\" \"abcdefghijklmnopqrstu\" \"ce\"\n");
    WriteFile(game + "/addons/amxmodx/plugins/admin.amxx", QByteArray("XX\0admin", 8));
    WriteFile(game + "/addons/amxmodx/plugins/mapchooser.amxx", QByteArray("XX\0maps", 7));
    WriteFile(game + "/addons/amxmodx/scripting/admin.sma", "#include <amxmodx>\n");
}

// While it lives, the files of this process are checked as an ordinary user's: folders that
// forbid writing forbid it to the test as well, even when it runs as root.
class OrdinaryUser {
public:
    OrdinaryUser()
    {
#ifdef Q_OS_UNIX
        if (::geteuid() == 0)
            switched_ = ::seteuid(65534) == 0; // nobody
#endif
    }
    ~OrdinaryUser()
    {
#ifdef Q_OS_UNIX
        if (switched_ && ::seteuid(0) != 0)
            qFatal("cannot return to root");
#endif
    }
    OrdinaryUser(const OrdinaryUser&) = delete;
    OrdinaryUser& operator=(const OrdinaryUser&) = delete;

    // False when the test runs as root and could not become another user.
    bool Bound() const
    {
#ifdef Q_OS_UNIX
        return ::geteuid() != 0;
#else
        return true;
#endif
    }

private:
    bool switched_ = false;
};

} // namespace brastel::testing
