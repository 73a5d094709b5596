// SPDX-License-Identifier: GPL-3.0-or-later
// The server dialog as the admin uses it, against real servers on 127.0.0.1 and a real keyring
// (GNOME Keyring on the test's own D-Bus): the server's identity asked about once and kept,
// the password kept in the keyring only after the server took it and never in the settings
// file, a changed identity refused with a warning until the admin forgets the old one.
#include "core/Messages.h"
#include "core/server/ServerPlugin.h"
#include "menu/Unit3.h"
#include "qt/files/ProgramSettings.h"
#include "qt/remote/ServerPasswords.h"
#include "qt/widgets/ServerUploadDialog.h"

#include "RemoteTestSite.h"
#include "WindowTestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

using namespace brastel;
using namespace remote_test;

Q_DECLARE_METATYPE(brastel::ServerProtocol)

namespace {

const ServerPlugin TestPlugin{"brastel_test", "source", "binary", std::nullopt};

// What the keyring holds for a profile, asked as the program asks; fails the wait on an error.
struct KeyringEntry {
    bool answered = false;
    bool failed = false;
    std::optional<QString> password;
};

KeyringEntry ReadKeyring(const QString& profileId)
{
    KeyringEntry entry;
    QObject context;
    ReadServerPassword(
        &context, profileId,
        [&entry](const std::optional<QString>& password) {
            entry.password = password;
            entry.answered = true;
        },
        [&entry](const Error& error) {
            qWarning("keyring: %s", error.what());
            entry.failed = entry.answered = true;
        });
    if (!QTest::qWaitFor([&entry] { return entry.answered; }, 20000))
        qWarning("the keyring did not answer");
    return entry;
}

QByteArray SettingsFileBytes()
{
    QSettings settings = ProgramSettings();
    settings.sync();
    QFile file(settings.fileName());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WaitUntilIdle(const ServerUploadDialog& dialog)
{
    return QTest::qWaitFor([&dialog] { return !dialog.IsBusy(); }, 60000);
}

QString Status(const ServerUploadDialog& dialog)
{
    return Child<QPlainTextEdit>(&dialog, "StatusText")->toPlainText();
}

} // namespace

class TestServerDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<TestKeyring> keyring_;

private slots:
    void initTestCase()
    {
        SetMessageLanguage(MessageLanguage::Russian);
        keyring_ = std::make_unique<TestKeyring>();
        if (std::optional<QString> problem = keyring_->Start())
            QFAIL(qPrintable(*problem));
    }

    void init() { ProgramSettings().clear(); }

    // A wrong password: the server's refusal in Russian, nothing in the keyring, nothing changed.
    void wrongPasswordIsNotKept_data()
    {
        QTest::addColumn<ServerProtocol>("protocol");
        QTest::newRow("FTP") << ServerProtocol::Ftp;
        QTest::newRow("FTPS") << ServerProtocol::Ftps;
        QTest::newRow("SFTP") << ServerProtocol::Sftp;
    }
    void wrongPasswordIsNotKept()
    {
        QFETCH(ServerProtocol, protocol);
        Site site(protocol);
        if (std::optional<QString> reason = site.CannotRun())
            QSKIP(qPrintable(*reason));
        QVERIFY(OpenSite(site));
        {
            QSettings settings = ProgramSettings();
            SaveServerProfiles(settings, {site.profile});
            if (!site.identity.isEmpty())
                SetTrustedIdentity(settings, protocol, site.profile.host, site.profile.port, site.identity);
        }
        const QMap<QString, QByteArray> before = site.Files();

        MessageBoxRecorder boxes;
        ServerUploadDialog dialog(nullptr, [] { return TestPlugin; });
        dialog.show();
        QTest::keyClicks(Child<QLineEdit>(&dialog, "PasswordEdit"), QStringLiteral("wrong password"));
        QTest::mouseClick(Child<QPushButton>(&dialog, "UploadButton"), Qt::LeftButton);
        QVERIFY(WaitUntilIdle(dialog));
        QVERIFY2(Status(dialog).contains(QStringLiteral("не принял имя пользователя или пароль")),
                 qPrintable(Status(dialog)));
        QVERIFY(Child<QLineEdit>(&dialog, "PasswordEdit")->text().isEmpty());
        QVERIFY(boxes.boxes.isEmpty());
        const KeyringEntry entry = ReadKeyring(site.profile.id);
        QVERIFY(entry.answered && !entry.failed);
        QVERIFY(!entry.password);
        QVERIFY(!SettingsFileBytes().contains("wrong password"));
        QCOMPARE(site.Files(), before);
    }

    // A first upload as a new admin makes it: a profile typed in, the game folder found, the
    // certificate accepted once, the password kept in the keyring (and only there); the next
    // upload takes the password from the keyring and asks nothing. A new certificate then
    // stops the upload with a warning until the admin forgets the old one.
    void firstUploadToNewServer()
    {
        Site site(ServerProtocol::Ftps);
        std::optional<QString> problem = site.Start();
        QVERIFY2(!problem, qPrintable(problem.value_or(QString())));

        MessageBoxRecorder boxes(QMessageBox::Yes);
        auto dialog = std::make_unique<ServerUploadDialog>(nullptr, [] { return TestPlugin; });
        dialog->show();
        Child<QComboBox>(dialog.get(), "ProtocolList")->setCurrentIndex(1); // FTPS
        QCOMPARE(Child<QSpinBox>(dialog.get(), "PortSpin")->value(), 21);
        QTest::keyClicks(Child<QLineEdit>(dialog.get(), "HostEdit"), site.profile.host);
        Child<QSpinBox>(dialog.get(), "PortSpin")->setValue(site.profile.port);
        QTest::keyClicks(Child<QLineEdit>(dialog.get(), "UserEdit"), site.profile.user);
        QTest::keyClicks(Child<QLineEdit>(dialog.get(), "PasswordEdit"), site.password);

        QTest::mouseClick(Child<QPushButton>(dialog.get(), "FindFoldersButton"), Qt::LeftButton);
        QVERIFY(WaitUntilIdle(*dialog));
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes[0].icon, QMessageBox::Question);
        const QString fingerprint = Child<QLineEdit>(dialog.get(), "IdentityEdit")->text();
        QVERIFY2(fingerprint.startsWith(QStringLiteral("SHA-256 ")), qPrintable(fingerprint));
        QVERIFY2(boxes.boxes[0].text.contains(fingerprint), qPrintable(boxes.boxes[0].text));
        QCOMPARE(Child<QComboBox>(dialog.get(), "GameFolderList")->currentText(), QStringLiteral("cstrike"));

        QTest::mouseClick(Child<QPushButton>(dialog.get(), "UploadButton"), Qt::LeftButton);
        QVERIFY(WaitUntilIdle(*dialog));
        QVERIFY2(Status(*dialog).contains(QStringLiteral("Плагин заработает после смены карты")),
                 qPrintable(Status(*dialog)));
        QCOMPARE(site.Read(QStringLiteral("addons/amxmodx/plugins/brastel_test.amxx")), QByteArray("binary"));
        QCOMPARE(boxes.boxes.size(), 1); // the certificate was asked about once

        QSettings settings = ProgramSettings();
        const QList<ServerProfile> profiles = LoadServerProfiles(settings);
        QCOMPARE(profiles.size(), 1);
        QCOMPARE(profiles[0].gameFolder, QStringLiteral("cstrike"));
        const KeyringEntry entry = ReadKeyring(profiles[0].id);
        QVERIFY(entry.answered && !entry.failed);
        QVERIFY(entry.password && *entry.password == site.password); // QVERIFY: no password in the log
        QVERIFY(!SettingsFileBytes().contains(site.password.toUtf8()));

        // Another day: the dialog anew, no password typed.
        dialog = std::make_unique<ServerUploadDialog>(nullptr, [] {
            return ServerPlugin{"brastel_test", "source 2", "binary 2", std::nullopt};
        });
        dialog->show();
        QTest::mouseClick(Child<QPushButton>(dialog.get(), "UploadButton"), Qt::LeftButton);
        QVERIFY(WaitUntilIdle(*dialog));
        QCOMPARE(site.Read(QStringLiteral("addons/amxmodx/plugins/brastel_test.amxx")),
                 QByteArray("binary 2"));
        QCOMPARE(boxes.boxes.size(), 1);

        // The server comes back with another certificate.
        site.Server().Stop();
        site.Server().Reap();
        problem = site.Start(true);
        QVERIFY2(!problem, qPrintable(problem.value_or(QString())));
        QTest::mouseClick(Child<QPushButton>(dialog.get(), "UploadButton"), Qt::LeftButton);
        QVERIFY(WaitUntilIdle(*dialog));
        QCOMPARE(boxes.boxes.size(), 2);
        QCOMPARE(boxes.boxes[1].icon, QMessageBox::Warning);
        QVERIFY2(boxes.boxes[1].text.contains(QStringLiteral("изменился")), qPrintable(boxes.boxes[1].text));
        QVERIFY(boxes.boxes[1].text.contains(fingerprint));
        QCOMPARE(site.Read(QStringLiteral("addons/amxmodx/plugins/brastel_test.amxx")),
                 QByteArray("binary 2"));

        QPushButton* forget = Child<QPushButton>(dialog.get(), "ForgetIdentityButton");
        QVERIFY(forget->isEnabled());
        QTest::mouseClick(forget, Qt::LeftButton);
        QVERIFY(!forget->isEnabled());
        QTest::mouseClick(Child<QPushButton>(dialog.get(), "UploadButton"), Qt::LeftButton);
        QVERIFY(WaitUntilIdle(*dialog));
        QCOMPARE(boxes.boxes.size(), 3);
        QCOMPARE(boxes.boxes[2].icon, QMessageBox::Question);
        QVERIFY(Child<QLineEdit>(dialog.get(), "IdentityEdit")->text() != fingerprint);
        QVERIFY2(Status(*dialog).contains(QStringLiteral("Плагин заработает после смены карты")),
                 qPrintable(Status(*dialog)));
    }

    // «Загрузить на сервер…» in a window's «На сервер» menu opens the dialog for the window's
    // plugin; a plugin that is not compiled goes nowhere, as its line in the plugin list would
    // name a missing .amxx.
    void menuOpensTheDialogForTheWindowsPlugin()
    {
        Site site(ServerProtocol::Ftp);
        QVERIFY(OpenSite(site));
        {
            QSettings settings = ProgramSettings();
            SaveServerProfiles(settings, {site.profile});
        }
        const QMap<QString, QByteArray> before = site.Files();
        TForm3 window;
        window.show();
        Child<QAction>(Child<QMenu>(&window, "ServerMenu"), "UploadAction")->trigger();
        auto* dialog = window.findChild<ServerUploadDialog*>();
        QVERIFY(dialog && dialog->isVisible());
        QVERIFY(!dialog->isModal()); // the window stays usable while a plugin goes up
        QCOMPARE(Child<QLineEdit>(dialog, "HostEdit")->text(), site.profile.host);

        MessageBoxRecorder boxes;
        QTest::keyClicks(Child<QLineEdit>(dialog, "PasswordEdit"), site.password);
        QTest::mouseClick(Child<QPushButton>(dialog, "UploadButton"), Qt::LeftButton);
        QVERIFY(WaitUntilIdle(*dialog));
        QCOMPARE(boxes.boxes.size(), 1);
        QVERIFY2(boxes.boxes[0].text.contains(QStringLiteral("не скомпилирован")),
                 qPrintable(boxes.boxes[0].text));
        QVERIFY(Child<QPushButton>(dialog, "UploadButton")->isEnabled());
        QCOMPARE(site.Files(), before);

        // Opened again: the same dialog.
        Child<QAction>(Child<QMenu>(&window, "ServerMenu"), "UploadAction")->trigger();
        QCOMPARE(window.findChildren<ServerUploadDialog*>().size(), 1);
    }
};

QTEST_MAIN(TestServerDialog)
#include "tst_server_dialog.moc"
