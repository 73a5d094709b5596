// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/remote/ServerProfile.h"

#include "core/Error.h"
#include "core/Messages.h"

#include <QSettings>
#include <QUuid>

namespace brastel {

namespace {

// Keeps server profiles and accepted server identities in QSettings, and turns path text into
// checked parts. The two kinds of data have groups of their own, so rewriting the profile list
// leaves the identities alone. SettingsName gives the one spelling of a protocol that saved
// profiles, identity keys and, in capitals, the displayed name are built from. RemotePath::Parse
// is where text is split and checked, and Child sends its argument through it too.
const QString ProfilesGroup = QStringLiteral("Servers");
const QString TrustGroup = QStringLiteral("ServerIdentities");

QString SettingsName(ServerProtocol protocol)
{
    // These strings are stored, so changing one would make saved profiles and identities
    // unfindable. Sftp leaves the switch for the final return, which gives every path a result.
    switch (protocol) {
    case ServerProtocol::Ftp:
        return QStringLiteral("ftp");
    case ServerProtocol::Ftps:
        return QStringLiteral("ftps");
    case ServerProtocol::Sftp:
        break;
    }
    return QStringLiteral("sftp");
}

std::optional<ServerProtocol> ProtocolOfSettingsName(const QString& name)
{
    // Searching through SettingsName keeps both directions in step. A new protocol must join this
    // list, or LoadServerProfiles drops its profiles. The match is case-sensitive: "SFTP" finds
    // nothing.
    for (const ServerProtocol protocol : {ServerProtocol::Ftp, ServerProtocol::Ftps, ServerProtocol::Sftp}) {
        if (SettingsName(protocol) == name)
            return protocol;
    }
    return std::nullopt;
}

// One key per server: "sftp/example.org:2222". Host names are case-blind; the key's characters
// are escaped by QSettings itself.
QString TrustKey(ServerProtocol protocol, const QString& host, int port)
{
    // Protocol and port are part of the key, so a certificate accepted for FTPS and a host key
    // accepted for SFTP on one host don't overwrite each other.
    return TrustGroup + QLatin1Char('/') + SettingsName(protocol) + QLatin1Char('/') + host.toLower() +
           QLatin1Char(':') + QString::number(port);
}

bool IsControl(QChar character)
{
    // Covers 0x00 to 0x1f, which includes the line breaks that end an FTP command, and 0x7f. A
    // space (0x20) passes.
    return character.unicode() < 0x20 || character.unicode() == 0x7f;
}

} // namespace

int DefaultPort(ServerProtocol protocol)
{
    return protocol == ServerProtocol::Sftp ? 22 : 21;
}

QString ProtocolName(ServerProtocol protocol)
{
    return SettingsName(protocol).toUpper();
}

bool HasServerIdentity(ServerProtocol protocol)
{
    return protocol != ServerProtocol::Ftp;
}

ServerProfile NewServerProfile()
{
    ServerProfile profile;
    profile.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return profile;
}

QList<ServerProfile> LoadServerProfiles(QSettings& settings)
{
    QList<ServerProfile> profiles;
    const int count = settings.beginReadArray(ProfilesGroup);
    for (int i = 0; i < count; ++i) {
        settings.setArrayIndex(i);
        ServerProfile profile;
        profile.id = settings.value(QStringLiteral("id")).toString();
        profile.name = settings.value(QStringLiteral("name")).toString();
        const std::optional<ServerProtocol> protocol = ProtocolOfSettingsName(
            settings.value(QStringLiteral("protocol")).toString());
        profile.host = settings.value(QStringLiteral("host")).toString();
        // An unknown protocol drops the entry as well, so protocol holds a value from here on.
        if (profile.id.isEmpty() || profile.host.isEmpty() || !protocol)
            continue;
        profile.protocol = *protocol;
        bool isNumber = false;
        const int port = settings.value(QStringLiteral("port")).toInt(&isNumber);
        // Needs the protocol set above for its fallback: "abc", 0 or 70000 become 21 for FTP and
        // 22 for SFTP, while 65535 is kept.
        profile.port = isNumber && port > 0 && port < 65536 ? port : DefaultPort(profile.protocol);
        profile.user = settings.value(QStringLiteral("user")).toString();
        profile.gameFolder = settings.value(QStringLiteral("gameFolder")).toString();
        profiles.append(profile);
    }
    settings.endArray();
    return profiles;
}

void SaveServerProfiles(QSettings& settings, const QList<ServerProfile>& profiles)
{
    // Without this, saving two profiles over three would leave the third one's keys in the
    // settings.
    settings.remove(ProfilesGroup);
    settings.beginWriteArray(ProfilesGroup, static_cast<int>(profiles.size()));
    for (int i = 0; i < profiles.size(); ++i) {
        const ServerProfile& profile = profiles[i];
        settings.setArrayIndex(i);
        settings.setValue(QStringLiteral("id"), profile.id);
        settings.setValue(QStringLiteral("name"), profile.name);
        settings.setValue(QStringLiteral("protocol"), SettingsName(profile.protocol));
        settings.setValue(QStringLiteral("host"), profile.host);
        settings.setValue(QStringLiteral("port"), profile.port);
        settings.setValue(QStringLiteral("user"), profile.user);
        settings.setValue(QStringLiteral("gameFolder"), profile.gameFolder);
    }
    settings.endArray();
}

QString TrustedIdentity(QSettings& settings, ServerProtocol protocol, const QString& host, int port)
{
    // A missing key gives an invalid value, which toString turns into the empty string that means
    // none accepted.
    return settings.value(TrustKey(protocol, host, port)).toString();
}

void SetTrustedIdentity(QSettings& settings, ServerProtocol protocol, const QString& host, int port,
                        const QString& identity)
{
    settings.setValue(TrustKey(protocol, host, port), identity);
}

void ForgetTrustedIdentity(QSettings& settings, ServerProtocol protocol, const QString& host, int port)
{
    settings.remove(TrustKey(protocol, host, port));
}

RemotePath RemotePath::Parse(const QString& path)
{
    RemotePath parsed;
    // Noted before the split, which skips empty parts and so loses the leading slash.
    // "/srv//cs/./addons/" becomes absolute with the parts srv, cs and addons; "" and "." both
    // give a relative path without parts.
    parsed.absolute = path.startsWith(QLatin1Char('/'));
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        // Only a whole part equal to ".." is refused; "a..b" passes. One bad part rejects the
        // entire path.
        if (part == QLatin1String("..") || std::any_of(part.begin(), part.end(), IsControl)) {
            throw Error(ErrorKind::Usage,
                        QString::fromStdString(FormatMessage(
                            TranslatedMessage("ServerUpload", "The server path \"%1\" is not allowed: "
                                                              "it holds \"..\" or a control character"),
                            {path.toStdString()})));
        }
        parsed.parts.append(part);
    }
    return parsed;
}

RemotePath RemotePath::Child(const QString& relative) const
{
    RemotePath child = *this;
    // Only the parts are taken over, so a leading slash in relative has no effect: "/addons" under
    // "cstrike" is "cstrike/addons".
    child.parts.append(Parse(relative).parts);
    return child;
}

RemotePath RemotePath::Parent() const
{
    RemotePath parent = *this;
    // removeLast must not be called on an empty list; the start folder and the root are their own
    // parents.
    if (!parent.parts.isEmpty())
        parent.parts.removeLast();
    return parent;
}

QString RemotePath::Name() const
{
    return parts.isEmpty() ? QString() : parts.last();
}

QString RemotePath::Display() const
{
    const QString joined = parts.join(QLatin1Char('/'));
    // A path without parts shows as "/" when absolute and "." when relative. The upload also uses
    // this text as the key of its folder listings, so the two must stay distinct.
    if (absolute)
        return QLatin1Char('/') + joined;
    return joined.isEmpty() ? QStringLiteral(".") : joined;
}

} // namespace brastel
