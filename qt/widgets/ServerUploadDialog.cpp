// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/widgets/ServerUploadDialog.h"

#include "ui_ServerUploadDialog.h"

#include "core/server/ServerPlugin.h"
#include "qt/files/FileError.h"
#include "qt/files/ProgramSettings.h"
#include "qt/remote/ServerJob.h"
#include "qt/remote/ServerPasswords.h"
#include "qt/remote/ServerUpload.h"
#include "qt/widgets/FailureReport.h"

#include <QPushButton>

#include <array>

namespace brastel {

namespace {

// The protocol list's entries, in the form's order.
constexpr std::array ProtocolsInList{ServerProtocol::Sftp, ServerProtocol::Ftps, ServerProtocol::Ftp};

// Turns a protocol into its row in the list; ReadForm and ProtocolChosen index the same array the
// other way. Ftp gives 2, and a protocol missing from the array gives 0, the Sftp row.
int ListIndex(ServerProtocol protocol)
{
    for (std::size_t i = 0; i < ProtocolsInList.size(); ++i) {
        if (ProtocolsInList[i] == protocol)
            return static_cast<int>(i);
    }
    return 0;
}

// A name of blanks counts as none, so such a profile is listed by its host, or by the fixed text
// when the host is empty too.
QString ProfileTitle(const ServerProfile& profile)
{
    if (!profile.name.trimmed().isEmpty())
        return profile.name;
    if (!profile.host.isEmpty())
        return profile.host;
    return QStringLiteral("Новый сервер");
}

// What the server shows to prove who it is, in the words of the question.
QString IdentityKind(ServerProtocol protocol)
{
    return protocol == ServerProtocol::Ftps ? QStringLiteral("сертификат") : QStringLiteral("ключ");
}

} // namespace

// Edits in the form go into profiles_ through ReadForm. The two job buttons go through Begin,
// which gets a password and calls Run; the job answers by signals, LoggedIn on the way and
// UploadDone, FoldersFound or Failed at the end. Those last three drop the busy state before
// CloseIfAsked, which closes nothing while busy_ is set. The signals are connected before
// LoadProfiles because its row selection is what fills the form.
ServerUploadDialog::ServerUploadDialog(QWidget* parent, PluginSource plugin)
    : QDialog(parent),
      plugin_(std::move(plugin)),
      ui_(std::make_unique<Ui::ServerUploadDialog>()),
      job_(std::make_unique<ServerJob>())
{
    ui_->setupUi(this);

    ConnectHandler(ui_->ProfileList, &QListWidget::currentRowChanged, this,
                   [this] { ShowProfile(ui_->ProfileList->currentRow()); });
    ConnectHandler(ui_->NewProfileButton, &QPushButton::clicked, this, [this] { NewProfile(); });
    ConnectHandler(ui_->RemoveProfileButton, &QPushButton::clicked, this, [this] { RemoveProfile(); });
    // textEdited fires for the user's typing only. The spin box and combo box signals below also
    // fire when code sets a value, which is why their handlers check showing_.
    for (QLineEdit* edit : {ui_->NameEdit, ui_->HostEdit, ui_->UserEdit})
        ConnectHandler(edit, &QLineEdit::textEdited, this, [this] { ReadForm(); });
    ConnectHandler(ui_->PortSpin, &QSpinBox::valueChanged, this, [this] { ReadForm(); });
    ConnectHandler(ui_->GameFolderList, &QComboBox::currentTextChanged, this, [this] { ReadForm(); });
    ConnectHandler(ui_->ProtocolList, &QComboBox::currentIndexChanged, this, [this] { ProtocolChosen(); });
    ConnectHandler(ui_->ForgetIdentityButton, &QPushButton::clicked, this, [this] { ForgetIdentity(); });
    ConnectHandler(ui_->FindFoldersButton, &QPushButton::clicked, this, [this] { Begin(Work::FindFolders); });
    ConnectHandler(ui_->UploadButton, &QPushButton::clicked, this, [this] { Begin(Work::Upload); });
    ConnectHandler(ui_->CancelButton, &QPushButton::clicked, this, [this] {
        job_->Cancel();
        Say(QStringLiteral("Отмена…"));
    });
    ConnectHandler(ui_->CloseButton, &QPushButton::clicked, this, [this] { reject(); });

    ServerJob* job = job_.get();
    connect(job, &ServerJob::StepStarted, this, [this](const QString& step) { Say(step); });
    connect(job, &ServerJob::Progress, this, [this](qint64 sent, qint64 total) {
        // In thousandths: 512 sent of 2048 gives 250. A total of 0 shows 0 instead of dividing by
        // it.
        ui_->UploadProgress->setValue(total > 0 ? static_cast<int>(sent * 1000 / total) : 0);
    });
    connect(job, &ServerJob::LoggedIn, this, [this] { RunHandler(this, [this] { LoggedIn(); }); });
    connect(job, &ServerJob::UploadDone, this, [this](const QString& summary) {
        Finished();
        ui_->UploadProgress->setValue(ui_->UploadProgress->maximum());
        Say(summary);
        CloseIfAsked();
    });
    connect(job, &ServerJob::FoldersFound, this, [this](const QStringList& folders) {
        Finished();
        RunHandler(this, [this, folders] { FoldersFound(folders); });
        CloseIfAsked();
    });
    // The password stays for a run again after the admin accepted the server.
    connect(job, &ServerJob::Failed, this, [this](const RemoteError& error) {
        // Idle first, because Failed may start a new run and set busy_ again; busy_ afterwards
        // tells whether the password is still needed. A dialog that is waiting to close skips the
        // handling and its questions.
        SetBusy(false);
        if (!closeWhenDone_)
            RunHandler(this, [this, error] { Failed(error); });
        if (!busy_)
            password_.clear();
        CloseIfAsked();
    });

    LoadProfiles();
}

ServerUploadDialog::~ServerUploadDialog() = default;

// Escape and the window's close box come here too, as QDialog routes them to reject. While a job
// runs, closing only cancels it and leaves the closing to CloseIfAsked.
void ServerUploadDialog::reject()
{
    if (busy_) {
        job_->Cancel();
        closeWhenDone_ = true;
        Say(QStringLiteral("Отмена… Окно закроется, когда сервер будет в прежнем виде."));
        return;
    }
    QDialog::reject();
}

void ServerUploadDialog::CloseIfAsked()
{
    if (closeWhenDone_ && !busy_) {
        closeWhenDone_ = false;
        // Calls the base class directly, since the wait that reject adds is over.
        QDialog::reject();
    }
}

void ServerUploadDialog::LoadProfiles()
{
    QSettings settings = ProgramSettings();
    profiles_ = LoadServerProfiles(settings);
    if (profiles_.isEmpty()) {
        // This starting profile lives only in memory until something calls SaveProfiles, such as
        // the first edit.
        ServerProfile profile = NewServerProfile();
        profile.name = QStringLiteral("Мой сервер");
        profiles_.append(profile);
    }
    ui_->ProfileList->clear();
    for (const ServerProfile& profile : profiles_)
        ui_->ProfileList->addItem(ProfileTitle(profile));
    // Clearing the list left no current row, so this selection emits currentRowChanged and
    // ShowProfile fills the form.
    ui_->ProfileList->setCurrentRow(0);
}

void ServerUploadDialog::SaveProfiles()
{
    QSettings settings = ProgramSettings();
    SaveServerProfiles(settings, profiles_);
    // QSettings writes with a delay; sync forces the write now, so that status can report a
    // failure.
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        throw Error(ErrorKind::File, FileFailureMessage(FileAction::Create, settings.fileName(),
                                                        QStringLiteral("настройки не записаны")));
    }
}

// Needs current_ to be a valid index; RemoveProfile sets it to -1 for a while. The reference must
// not be used after profiles_ has grown or shrunk.
ServerProfile& ServerUploadDialog::Current()
{
    return profiles_[current_];
}

void ServerUploadDialog::ShowProfile(int row)
{
    // Clearing the list reports row -1, which must not become current_.
    if (row < 0 || row >= profiles_.size())
        return;
    current_ = row;
    const ServerProfile& profile = profiles_[row];
    // While this is set, the signals of the fields being filled do not run ReadForm, which would
    // save a half-filled form over the profile, nor ProtocolChosen, which could replace the stored
    // port.
    showing_ = true;
    ui_->NameEdit->setText(profile.name);
    ui_->ProtocolList->setCurrentIndex(ListIndex(profile.protocol));
    ui_->HostEdit->setText(profile.host);
    ui_->PortSpin->setValue(profile.port);
    ui_->UserEdit->setText(profile.user);
    // A password typed for one server must not go to the next one selected.
    ui_->PasswordEdit->clear();
    ui_->PasswordEdit->setPlaceholderText(QStringLiteral("из связки ключей, если сохранён"));
    ui_->GameFolderList->clear();
    ui_->GameFolderList->setEditText(profile.gameFolder);
    showing_ = false;
    ShowIdentity();
    ShowProtocolNote();
}

// Copies the whole form into the current profile and saves all profiles on each edit. The host and
// the game folder are trimmed, the name and the user are kept as typed.
void ServerUploadDialog::ReadForm()
{
    if (showing_ || current_ < 0)
        return;
    ServerProfile& profile = Current();
    profile.name = ui_->NameEdit->text();
    // An index of -1, for no selection, is read as the first protocol.
    profile.protocol =
        ProtocolsInList[static_cast<std::size_t>(std::max(0, ui_->ProtocolList->currentIndex()))];
    profile.host = ui_->HostEdit->text().trimmed();
    profile.port = ui_->PortSpin->value();
    profile.user = ui_->UserEdit->text();
    profile.gameFolder = ui_->GameFolderList->currentText().trimmed();
    ui_->ProfileList->item(current_)->setText(ProfileTitle(profile));
    SaveProfiles();
    ShowIdentity();
}

void ServerUploadDialog::ProtocolChosen()
{
    if (showing_ || current_ < 0)
        return;
    // A port left at the old protocol's default follows the new one's.
    if (ui_->PortSpin->value() == DefaultPort(Current().protocol)) {
        const ServerProtocol chosen =
            ProtocolsInList[static_cast<std::size_t>(ui_->ProtocolList->currentIndex())];
        // Keeps the port's signal from saving by itself; the ReadForm below stores protocol and
        // port together.
        showing_ = true;
        ui_->PortSpin->setValue(DefaultPort(chosen));
        showing_ = false;
    }
    ReadForm();
    ShowProtocolNote();
}

void ServerUploadDialog::NewProfile()
{
    ServerProfile profile = NewServerProfile();
    profile.name = QStringLiteral("Сервер %1").arg(profiles_.size() + 1);
    // The vector and the list grow together, because a row number serves as the index into both.
    profiles_.append(profile);
    ui_->ProfileList->addItem(ProfileTitle(profile));
    SaveProfiles();
    // Selecting the row runs ShowProfile, so the new name is already in the edit when it is
    // selected for typing over.
    ui_->ProfileList->setCurrentRow(static_cast<int>(profiles_.size() - 1));
    ui_->NameEdit->setFocus();
    ui_->NameEdit->selectAll();
}

void ServerUploadDialog::RemoveProfile()
{
    if (current_ < 0)
        return;
    // Copied before the entry goes, as the keyring's password is removed by this id.
    const QString id = Current().id;
    const int row = current_;
    profiles_.removeAt(row);
    SaveProfiles();
    RemoveServerPassword(this, id, [] {}, [this](const Error& error) { Say(ErrorMessage(error)); });
    // With no current profile, signals sent while the row is taken out cannot write the form into
    // a neighbouring profile.
    current_ = -1;
    delete ui_->ProfileList->takeItem(row);
    if (profiles_.isEmpty())
        LoadProfiles();
    else
        ShowProfile(ui_->ProfileList->currentRow());
}

// The accepted identity is looked up by protocol, host and port together, so an edit of one of
// them can bring up another identity or none. ReadForm calls this after each change for that
// reason.
void ServerUploadDialog::ShowIdentity()
{
    const ServerProfile& profile = Current();
    QSettings settings = ProgramSettings();
    const QString trusted = TrustedIdentity(settings, profile.protocol, profile.host, profile.port);
    ui_->ForgetIdentityButton->setEnabled(!trusted.isEmpty());
    ui_->IdentityEdit->setText(trusted);
    // Shows a long identity from its beginning; the tooltip has it whole.
    ui_->IdentityEdit->setCursorPosition(0);
    ui_->IdentityEdit->setToolTip(trusted);
    ui_->IdentityEdit->setPlaceholderText(HasServerIdentity(profile.protocol)
                                              ? QStringLiteral("ещё не принят: покажем при первом соединении")
                                              : QStringLiteral("у FTP его нет"));
}

void ServerUploadDialog::ShowProtocolNote()
{
    ui_->PlainFtpNote->setVisible(Current().protocol == ServerProtocol::Ftp);
}

void ServerUploadDialog::ForgetIdentity()
{
    const ServerProfile& profile = Current();
    QSettings settings = ProgramSettings();
    ForgetTrustedIdentity(settings, profile.protocol, profile.host, profile.port);
    ShowIdentity();
}

// Everything that can stop the work early, a missing host or user or a declined plugin, is checked
// before SetBusy, so those returns have no state to undo.
void ServerUploadDialog::Begin(Work work)
{
    if (busy_ || current_ < 0)
        return;
    ReadForm();
    const ServerProfile& profile = Current();
    if (profile.host.isEmpty() || profile.user.isEmpty()) {
        Say(QStringLiteral("Укажите адрес сервера и пользователя."));
        return;
    }
    work_ = work;
    plan_.reset();
    if (work == Work::Upload) {
        std::optional<ServerPlugin> plugin = plugin_();
        if (!plugin)
            return;
        // Kept in a member because the password may arrive later by callback, and because Run
        // needs the plan again after a new identity is accepted.
        plan_ = std::make_unique<UploadPlan>(UploadPlanFor(*plugin));
    }
    ui_->StatusText->clear();
    ui_->UploadProgress->setValue(0);
    SetBusy(true);
    const QString typed = ui_->PasswordEdit->text();
    // A typed password goes before the stored one; the flag lets LoggedIn know that it may have to
    // be stored.
    if (!typed.isEmpty())
        return Run(typed, true);
    ReadServerPassword(
        this, profile.id,
        [this](const std::optional<QString>& stored) {
            if (closeWhenDone_) { // closed while the keyring answered: nothing starts
                Finished();
                return CloseIfAsked();
            }
            if (!stored) {
                Finished();
                Say(QStringLiteral("Введите пароль: в связке ключей его нет."));
                ui_->PasswordEdit->setFocus();
                return;
            }
            Run(*stored, false);
        },
        [this](const Error& error) {
            Finished();
            Say(ErrorMessage(error));
        });
}

void ServerUploadDialog::Run(const QString& password, bool typed)
{
    password_ = password;
    passwordTyped_ = typed;
    const ServerProfile& profile = Current();
    QSettings settings = ProgramSettings();
    // Read afresh for each run, so the run that follows an accepted identity gets the one that
    // Failed has just stored.
    const QString trusted = TrustedIdentity(settings, profile.protocol, profile.host, profile.port);
    if (work_ == Work::Upload)
        job_->StartUpload(profile, password, trusted, *plan_);
    else
        job_->StartFolderSearch(profile, password, trusted);
}

// The server let the user in: the password is right, and kept if the admin wants it kept.
void ServerUploadDialog::LoggedIn()
{
    const QString id = Current().id;
    auto keyringFailed = [this](const Error& error) { Say(ErrorMessage(error)); };
    // An unticked box also removes a password stored earlier. With the box ticked, a password that
    // came from the keyring needs no storing again.
    if (!ui_->RememberPasswordBox->isChecked())
        RemoveServerPassword(this, id, [] {}, keyringFailed);
    else if (passwordTyped_)
        StoreServerPassword(this, id, password_, [] {}, keyringFailed);
}

void ServerUploadDialog::Finished()
{
    SetBusy(false);
    password_.clear();
}

// Runs with busy_ already false. An unknown identity leads to a question and perhaps a second run;
// other problems are reported, with a message box for a changed identity and a return to the
// password field for a wrong login.
void ServerUploadDialog::Failed(const RemoteError& error)
{
    const ServerProfile& profile = Current();
    if (error.Problem() == RemoteProblem::UnknownIdentity) {
        const QString question =
            QStringLiteral("Сервер %1:%2 показал свой %3, Brastel видит его впервые.\n\nОтпечаток: %4\n\n"
                           "Сверьте его с тем, что пишет хостинг (в панели управления или у поддержки). "
                           "Если совпадает, Brastel запомнит его и будет соединяться только с этим сервером. "
                           "Доверять?")
                .arg(profile.host)
                .arg(profile.port)
                .arg(IdentityKind(profile.protocol), error.Identity());
        const MessageBoxRequest request{QMessageBox::Question, ProgramTitle, question,
                                        QMessageBox::Yes | QMessageBox::No};
        // Only Yes stores the identity; after another answer the caller finds busy_ false and
        // drops the password.
        if (ShowMessageBox(this, request, QMessageBox::No) != QMessageBox::Yes) {
            Say(QStringLiteral("Сервер не подтверждён: ничего не отправлено."));
            return;
        }
        QSettings settings = ProgramSettings();
        SetTrustedIdentity(settings, profile.protocol, profile.host, profile.port, error.Identity());
        ShowIdentity();
        // Set before the caller looks at busy_, which keeps password_ for this run and the dialog
        // open.
        SetBusy(true);
        return Run(password_, passwordTyped_);
    }
    Say(ErrorMessage(error));
    if (error.Problem() == RemoteProblem::ChangedIdentity) {
        ShowMessageBox(this, {QMessageBox::Warning, ProgramTitle, ErrorMessage(error), QMessageBox::Ok});
    } else if (error.Problem() == RemoteProblem::WrongLogin) {
        ui_->PasswordEdit->clear();
        ui_->PasswordEdit->setFocus();
    }
}

void ServerUploadDialog::FoldersFound(const QStringList& folders)
{
    const QString chosen = Current().gameFolder;
    // Refilling the combo box changes its text, and showing_ keeps those passing values out of the
    // profile.
    showing_ = true;
    ui_->GameFolderList->clear();
    ui_->GameFolderList->addItems(folders);
    showing_ = false;
    if (folders.isEmpty()) {
        ui_->GameFolderList->setEditText(chosen);
        Say(QStringLiteral("Папка с addons/amxmodx на сервере не найдена: впишите путь к папке игры сами."));
        return;
    }
    // A folder chosen earlier stays if the server has it; otherwise the first one found is taken.
    ui_->GameFolderList->setEditText(folders.contains(chosen) ? chosen : folders.first());
    Say(QStringLiteral("Найдены папки игры: %1").arg(folders.join(QStringLiteral(", "))));
}

// Locking the profile list and its buttons keeps current_ on the profile the job was started with,
// which Run, LoggedIn and Failed read through Current.
void ServerUploadDialog::SetBusy(bool busy)
{
    busy_ = busy;
    for (QWidget* control :
         std::initializer_list<QWidget*>{ui_->ProfileList, ui_->NewProfileButton, ui_->RemoveProfileButton,
                                         ui_->ProfileBox, ui_->UploadButton})
        control->setEnabled(!busy);
    ui_->CancelButton->setEnabled(busy);
}

void ServerUploadDialog::Say(const QString& text)
{
    // Lines are added, not replaced, so the steps of a run stay readable until Begin clears them.
    ui_->StatusText->appendPlainText(text);
}

} // namespace brastel
