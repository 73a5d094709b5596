// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "qt/remote/RemoteError.h"
// Qt 6.4's moc stops at the standard library's <concepts>, which this header needs only for
// what the compiler sees.
#ifndef Q_MOC_RUN
#include "core/server/ServerPlugin.h"
#endif
#include "qt/remote/ServerProfile.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class ServerUploadDialog;
}

namespace brastel {

class ServerJob;
struct UploadPlan;

// The upload of a plugin to a rented server: the server profiles (kept in the program's
// settings, the passwords in the system's keyring), the game folder found by looking around the
// server, the server's certificate or host key accepted once, progress and «Отмена», and then
// what is on the server. The transfers run off the GUI thread (ServerJob); the dialog only
// shows them. Text from the server is shown as plain text.
class ServerUploadDialog : public QDialog {
    Q_OBJECT

public:
    // The plugin to upload, asked for when «Загрузить» is pressed: nothing when the admin
    // declined (code older than the fields).
    using PluginSource = std::function<std::optional<ServerPlugin>()>;

    ServerUploadDialog(QWidget* parent, PluginSource plugin);
    ~ServerUploadDialog() override;

    // An upload, a search or a keyring request is under way.
    bool IsBusy() const { return busy_; }

    void reject() override;

private:
    enum class Work { Upload, FindFolders };

    void LoadProfiles();
    void SaveProfiles();
    void ShowProfile(int row);
    void ReadForm();
    void NewProfile();
    void RemoveProfile();
    void ProtocolChosen();
    void ForgetIdentity();
    void ShowIdentity();
    void ShowProtocolNote();

    void Begin(Work work);
    void Run(const QString& password, bool typed);
    void LoggedIn();
    void Failed(const RemoteError& error);
    void Finished();
    void FoldersFound(const QStringList& folders);
    void SetBusy(bool busy);
    void CloseIfAsked();
    void Say(const QString& text);
    ServerProfile& Current();

    PluginSource plugin_;
    std::unique_ptr<Ui::ServerUploadDialog> ui_;
    std::unique_ptr<ServerJob> job_;
    QList<ServerProfile> profiles_;
    int current_ = -1;
    bool showing_ = false; // the form is being filled from a profile, not edited
    bool busy_ = false;
    bool closeWhenDone_ = false; // closed while busy: closes once the server is as it was
    Work work_ = Work::Upload;
    std::unique_ptr<UploadPlan> plan_; // of the upload under way
    QString password_;                 // of the run under way, until it ends
    bool passwordTyped_ = false;       // typed in the dialog, not read from the keyring
};

} // namespace brastel
