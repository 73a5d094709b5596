// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/remote/RemoteSession.h"

#include "core/Messages.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <QCryptographicHash>
#include <QUrl>

#include <algorithm>
#include <mutex>
#include <optional>
#include <utility>

namespace brastel {

namespace {

// Runs file operations on an FTP, FTPS or SFTP server through one libcurl handle, which State owns
// and the next operation uses again. Each operation builds a Transfer, which resets the handle and
// sets the shared options; the operation then adds its URL, callbacks or commands and calls Run.
// While Run blocks, libcurl's callbacks leave the identity verdict, the last reply and the error
// text in State. Failure reads these together with the curl code to choose the RemoteProblem. As
// handle and State are shared, one Transfer must be finished before the next is built.
QString Tr(const char* text)
{
    return QString::fromStdString(TranslatedMessage("ServerUpload", text));
}

// What an operation was doing, which decides what some failures mean: a folder that cannot
// be entered while listing is missing, a refusal while writing is a permission.
enum class Operation { List, Download, Upload, Rename, Remove };

// How the server's identity compared with the accepted one during the last connection.
enum class Verdict { NotChecked, Accepted, Unknown, Changed };

// The global start of libcurl happens once per process, even when sessions are created on several
// threads. Its result is static too, so after a failed start every later session throws the same
// error instead of going on with a library that is not ready.
void InitialiseCurl()
{
    static std::once_flag once;
    static CURLcode result = CURLE_OK;
    std::call_once(once, [] { result = curl_global_init(CURL_GLOBAL_DEFAULT); });
    if (result != CURLE_OK) {
        throw RemoteError(RemoteProblem::Other, Tr("The network library cannot start: %1")
                                                    .arg(QString::fromUtf8(curl_easy_strerror(result))));
    }
}

// The name becomes the first word of the fingerprint that Judge compares as a whole string.
// Changing one of these texts would therefore make host keys that were accepted before count as
// changed.
QString KeyTypeName(int type)
{
    switch (type) {
    case CURLKHTYPE_RSA1:
        return QStringLiteral("RSA1");
    case CURLKHTYPE_RSA:
        return QStringLiteral("RSA");
    case CURLKHTYPE_DSS:
        return QStringLiteral("DSA");
    case CURLKHTYPE_ECDSA:
        return QStringLiteral("ECDSA");
    case CURLKHTYPE_ED25519:
        return QStringLiteral("ED25519");
    default:
        return QStringLiteral("SSH");
    }
}

// A name inside a server command: FTP's RNFR and DELE take the rest of the line, SFTP's
// commands a quoted string with \ and " escaped. RemotePath has already refused line breaks.
QByteArray QuotedSftpPath(const QString& path)
{
    QByteArray quoted = "\"";
    // Going byte by byte is enough: in UTF-8 the bytes of a multi-byte character are all 0x80 or
    // above, so none can be taken for a quote or backslash. The name a"b\c becomes "a\"b\\c".
    for (const char character : path.toUtf8()) {
        if (character == '"' || character == '\\')
            quoted += '\\';
        quoted += character;
    }
    return quoted + '"';
}

// Owns a curl_slist. libcurl does not copy the list given to CURLOPT_QUOTE or CURLOPT_POSTQUOTE,
// so the object must live until Run has returned. Copying is off because two owners would free the
// same list.
class CurlList {
public:
    CurlList() = default;
    ~CurlList() { curl_slist_free_all(list_); }
    CurlList(const CurlList&) = delete;
    CurlList& operator=(const CurlList&) = delete;

    void Append(const QByteArray& line)
    {
        // The old list stays intact when the append fails, so list_ is replaced after the check
        // and the destructor can still free it.
        curl_slist* longer = curl_slist_append(list_, line.constData());
        if (!longer)
            throw std::bad_alloc();
        list_ = longer;
    }
    // Null until the first Append, so fetch the pointer after the commands are added.
    curl_slist* Get() const { return list_; }

private:
    curl_slist* list_ = nullptr;
};

} // namespace

// Everything that outlives a single operation: the login data, the handle with its open
// connection, and what the callbacks noted. The callbacks receive a pointer to it, so it must keep
// its address while a transfer runs.
struct RemoteSession::State {
    ServerProfile profile;
    QByteArray user;
    QByteArray password;
    // The accepted fingerprint, type or hash name included; empty means that none was accepted
    // yet.
    QString trusted;
    // Borrowed, not owned: the flag must live as long as the session may look at it.
    const std::atomic<bool>* cancel = nullptr;
    std::chrono::seconds timeLimit{30};
    CURL* curl = nullptr;
    // Set by Run and not set back afterwards, so it tells that a login worked at some time, not
    // that the connection is open now.
    bool loggedIn = false;

    // Filled during an operation by libcurl's callbacks.
    Verdict verdict = Verdict::NotChecked;
    QString seen;      // the identity the server showed
    QString lastReply; // the server's last reply line (FTP)
    // libcurl writes here during a transfer, which is why the buffer belongs to State and not to a
    // local variable.
    char errorText[CURL_ERROR_SIZE] = {};

    // Also runs when the constructor of RemoteSession throws, as state_ is complete by then; curl
    // is null if curl_easy_init failed.
    ~State()
    {
        if (curl)
            curl_easy_cleanup(curl);
    }

    bool Cancelled() const { return cancel && cancel->load(); }

    // Compares what the server shows with what was accepted; true when it may go on.
    bool Judge(const QString& identity)
    {
        // Kept whatever the outcome, because Failure passes it on as the identity the admin is
        // asked about. With nothing accepted the verdict is Unknown; with "RSA SHA256:x" accepted
        // and "ED25519 SHA256:y" shown it is Changed. Both end the connection.
        seen = identity;
        if (trusted.isEmpty())
            verdict = Verdict::Unknown;
        else
            verdict = identity == trusted ? Verdict::Accepted : Verdict::Changed;
        return verdict == Verdict::Accepted;
    }
};

namespace {

// OpenSSL calls this in place of its own chain check: the certificate is good when its
// fingerprint is the accepted one. The handshake ends before anything else is sent.
int VerifyCertificate(X509_STORE_CTX* store, void* state)
{
    X509* certificate = X509_STORE_CTX_get0_cert(store);
    unsigned char* der = nullptr;
    // With a null der, i2d_X509 allocates the buffer itself, hence the OPENSSL_free once the bytes
    // are copied. A missing certificate takes the same way out as a failed encoding: the handshake
    // fails and the verdict stays NotChecked, so Failure goes by the curl code.
    const int length = certificate ? i2d_X509(certificate, &der) : -1;
    if (length <= 0) {
        X509_STORE_CTX_set_error(store, X509_V_ERR_APPLICATION_VERIFICATION);
        return 0;
    }
    const QByteArray bytes(reinterpret_cast<const char*>(der), length);
    OPENSSL_free(der);
    if (!static_cast<RemoteSession::State*>(state)->Judge(CertificateFingerprint(bytes))) {
        X509_STORE_CTX_set_error(store, X509_V_ERR_APPLICATION_VERIFICATION);
        return 0;
    }
    return 1;
}

// libcurl calls this with the new TLS context before the handshake. The cast holds for a libcurl
// built on OpenSSL; state is the State given as CURLOPT_SSL_CTX_DATA and travels on to
// VerifyCertificate.
CURLcode SetUpTls(CURL*, void* context, void* state)
{
    SSL_CTX_set_cert_verify_callback(static_cast<SSL_CTX*>(context), VerifyCertificate, state);
    return CURLE_OK;
}

// A mismatch makes libcurl drop the connection before it logs in. The key type is part of the
// compared text, so a key of another type counts as a changed identity.
int CheckHostKey(void* state, int type, const char* key, size_t length)
{
    const QByteArray blob(key, static_cast<qsizetype>(length));
    return static_cast<RemoteSession::State*>(state)->Judge(HostKeyFingerprint(KeyTypeName(type), blob))
               ? CURLKHMATCH_OK
               : CURLKHMATCH_MISMATCH;
}

size_t KeepReply(char* data, size_t size, size_t count, void* state)
{
    // The data has no terminating zero, so its length must be given. Blank lines are skipped to
    // keep the last reply that says something; of a reply with several lines the last one stays.
    QString line = QString::fromUtf8(data, static_cast<qsizetype>(size * count)).trimmed();
    if (!line.isEmpty())
        static_cast<RemoteSession::State*>(state)->lastReply = line;
    // Any other number than the one received would make libcurl end the transfer with an error.
    return size * count;
}

} // namespace

// One request on the session's handle: sets the options every request shares, runs it and
// turns a failure into a RemoteError that says what it means.
class RemoteSession::Transfer {
public:
    Transfer(State& state, Operation operation, const RemotePath& path)
        : state_(state), operation_(operation), path_(path)
    {
        // The reset drops options of the previous operation, some of which point to objects that
        // died with it, but keeps the open connection. On a connection used again no identity is
        // checked, so the verdict stays NotChecked and Failure passes over it.
        curl_easy_reset(state_.curl);
        state_.verdict = Verdict::NotChecked;
        state_.lastReply.clear();
        state_.errorText[0] = '\0';
        SetUp();
    }

    // curl_easy_setopt is variadic and converts nothing: the value must have exactly the type the
    // option expects. That is why numbers are passed as 1L or cast to long or curl_off_t, and
    // lambdas are turned into function pointers with a leading +.
    template <typename Value>
    void Set(CURLoption option, Value value)
    {
        const CURLcode result = curl_easy_setopt(state_.curl, option, value);
        if (result != CURLE_OK) {
            throw RemoteError(RemoteProblem::Other,
                              Tr("The network library lacks a feature that uploads need: %1")
                                  .arg(QString::fromUtf8(curl_easy_strerror(result))));
        }
    }

    // Throws HostNotFound for an empty or malformed host, before anything touches the network.
    void SetUrl(const RemotePath& path, bool folder)
    {
        url_ = Url(path, folder);
        Set(CURLOPT_URL, url_.constData());
    }

    void OnProgress(RemoteSession::Progress progress) { progress_ = std::move(progress); }

    void Run()
    {
        // Stops an operation that starts after the cancel, before it connects; OnTransferInfo
        // looks at the flag once the transfer is under way.
        if (state_.Cancelled())
            throw RemoteError(RemoteProblem::Cancelled, Tr("Cancelled"));
        const CURLcode result = curl_easy_perform(state_.curl);
        if (result == CURLE_OK) {
            state_.loggedIn = true;
            return;
        }
        RemoteError failure = Failure(result);
        // Only a server that let the user in says these.
        const RemoteProblem problem = failure.Problem();
        if (problem == RemoteProblem::NoSuchFolder || problem == RemoteProblem::PermissionDenied ||
            problem == RemoteProblem::DiskFull)
            state_.loggedIn = true;
        throw failure;
    }

private:
    void SetUp()
    {
        const ServerProfile& profile = state_.profile;
        // Keeps libcurl from using signals for its timeouts, which would not suit a session on a
        // worker thread.
        Set(CURLOPT_NOSIGNAL, 1L);
        Set(CURLOPT_ERRORBUFFER, state_.errorText);
        // FTPS is "ftp" here as well, since the connection starts as plain FTP and is then raised
        // to TLS.
        Set(CURLOPT_PROTOCOLS_STR, profile.protocol == ServerProtocol::Sftp ? "sftp" : "ftp");
        Set(CURLOPT_USERNAME, state_.user.constData());
        Set(CURLOPT_PASSWORD, state_.password.constData());
        Set(CURLOPT_CONNECTTIMEOUT, static_cast<long>(state_.timeLimit.count()));
        Set(CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(state_.timeLimit.count()));
        // Less than 1 byte per second for the whole time limit, 30 s by default, counts as a
        // timeout. There is no limit on the total time, so a slow upload that keeps moving is not
        // cut off.
        Set(CURLOPT_LOW_SPEED_LIMIT, 1L);
        Set(CURLOPT_LOW_SPEED_TIME, static_cast<long>(state_.timeLimit.count()));
        // Progress calls are off by default in libcurl; without this line OnTransferInfo would not
        // run and a cancel during a transfer would go unnoticed.
        Set(CURLOPT_NOPROGRESS, 0L);
        Set(CURLOPT_XFERINFOFUNCTION, &Transfer::OnTransferInfo);
        Set(CURLOPT_XFERINFODATA, this);
        Set(CURLOPT_HEADERFUNCTION, &KeepReply);
        Set(CURLOPT_HEADERDATA, &state_);
        // Without a write function libcurl prints what it receives to standard output. List and
        // Download put their own in its place after the Transfer is built.
        Set(CURLOPT_WRITEFUNCTION, &Transfer::Discard);
        switch (profile.protocol) {
        case ServerProtocol::Ftp:
            break;
        case ServerProtocol::Ftps:
            // Demands TLS for the control and the data connection; a server without it fails with
            // CURLE_USE_SSL_FAILED instead of going on unencrypted.
            Set(CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
            // The check is the accepted fingerprint (SetUpTls), not a certificate authority or
            // the host name: a hosting company's own certificate is then as good as any.
            Set(CURLOPT_SSL_VERIFYPEER, 1L);
            // The host name is left out of the check, but peer verification must stay on: without
            // it OpenSSL would go on with the handshake whatever VerifyCertificate returns.
            Set(CURLOPT_SSL_VERIFYHOST, 0L);
            Set(CURLOPT_SSL_CTX_FUNCTION, &SetUpTls);
            Set(CURLOPT_SSL_CTX_DATA, &state_);
            break;
        case ServerProtocol::Sftp:
            // Keyboard-interactive is allowed as well because some servers ask for the password in
            // that way alone.
            Set(CURLOPT_SSH_AUTH_TYPES, static_cast<long>(CURLSSH_AUTH_PASSWORD | CURLSSH_AUTH_KEYBOARD));
            Set(CURLOPT_SSH_HOSTKEYFUNCTION, &CheckHostKey);
            Set(CURLOPT_SSH_HOSTKEYDATA, &state_);
            break;
        }
    }

    // The URL of a path: scheme, host and port, then every part percent-encoded. FTP paths
    // start in the login folder and an absolute one starts with an encoded "/"; SFTP paths
    // start at the root and a relative one with "~", the login folder.
    QByteArray Url(const RemotePath& path, bool folder) const
    {
        const ServerProfile& profile = state_.profile;
        QUrl server;
        server.setScheme(profile.protocol == ServerProtocol::Sftp ? QStringLiteral("sftp")
                                                                  : QStringLiteral("ftp"));
        server.setHost(profile.host, QUrl::StrictMode);
        server.setPort(profile.port);
        if (!server.isValid() || profile.host.isEmpty()) {
            throw RemoteError(RemoteProblem::HostNotFound,
                              Tr("\"%1\" is not a server name or address").arg(profile.host));
        }
        QByteArray url = server.toEncoded(QUrl::RemovePath) + '/';
        if (profile.protocol == ServerProtocol::Sftp && !path.absolute)
            url += "~/";
        else if (profile.protocol != ServerProtocol::Sftp && path.absolute)
            url += "%2F";
        // Encoding part by part also encodes a "/" inside a name, so the slashes that separate
        // folders are those added here.
        QByteArrayList parts;
        for (const QString& part : path.parts)
            parts.append(QUrl::toPercentEncoding(part));
        url += parts.join('/');
        // The closing slash makes libcurl treat the URL as a folder. Without parts the URL already
        // ends in "/" or, for the absolute FTP root, in "%2F", so none is added.
        if (folder && !parts.isEmpty())
            url += '/';
        return url;
    }

    // Returning 1 ends the transfer with CURLE_ABORTED_BY_CALLBACK, which Failure reports as
    // Cancelled. The two unnamed counts are those of the download; total is the upload's size and
    // stays 0 for other operations, so progress is reported for uploads.
    static int OnTransferInfo(void* self, curl_off_t, curl_off_t, curl_off_t total, curl_off_t sent)
    {
        auto* transfer = static_cast<Transfer*>(self);
        if (transfer->state_.Cancelled())
            return 1;
        if (transfer->progress_ && total > 0)
            transfer->progress_(sent, total);
        return 0;
    }

    static size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

    // Stays 0 when no reply code was received, which matches none of the codes that Failure looks
    // for.
    long ResponseCode() const
    {
        long code = 0;
        curl_easy_getinfo(state_.curl, CURLINFO_RESPONSE_CODE, &code);
        return code;
    }

    // What the server said last (FTP's reply line), else what the library says.
    QString Detail() const
    {
        if (!state_.lastReply.isEmpty() && state_.profile.protocol != ServerProtocol::Sftp)
            return state_.lastReply;
        return LibraryDetail();
    }

    // The error buffer holds the more exact text; when libcurl left it empty, the general text for
    // result_ stands in. Failure must therefore set result_ first.
    QString LibraryDetail() const
    {
        if (state_.errorText[0] != '\0')
            return QString::fromUtf8(state_.errorText);
        return QString::fromUtf8(curl_easy_strerror(result_));
    }

    bool DetailSays(const char* text) const
    {
        return Detail().contains(QLatin1String(text), Qt::CaseInsensitive);
    }

    // The order matters: the identity verdict goes before the curl code, and within the switch the
    // more exact causes go before the general ones. What no case settles ends in the message at
    // the bottom.
    RemoteError Failure(CURLcode result)
    {
        result_ = result;
        const QString server = RemoteSessionName(state_.profile);
        const QString where = path_.Display();
        // The identity check ends the connection with one of several codes; its verdict says why.
        if (state_.verdict == Verdict::Unknown)
            return RemoteError(RemoteProblem::UnknownIdentity, Tr("%1 is not trusted yet").arg(server),
                               state_.seen);
        if (state_.verdict == Verdict::Changed) {
            const bool certificate = state_.profile.protocol == ServerProtocol::Ftps;
            const QString text =
                certificate
                    ? Tr("The certificate of %1 has changed! Accepted: %2. Now: %3. Either the hosting "
                         "company changed it or someone is intercepting the connection. Nothing was sent; "
                         "check the new fingerprint with the hosting company before you forget the old one.")
                    : Tr("The host key of %1 has changed! Accepted: %2. Now: %3. Either the server was "
                         "reinstalled or someone is intercepting the connection. Nothing was sent; check "
                         "the new fingerprint with the hosting company before you forget the old one.");
            return RemoteError(RemoteProblem::ChangedIdentity, text.arg(server, state_.trusted, state_.seen),
                               state_.seen);
        }
        switch (result) {
        case CURLE_ABORTED_BY_CALLBACK:
            return RemoteError(RemoteProblem::Cancelled, Tr("Cancelled"));
        case CURLE_LOGIN_DENIED:
            return RemoteError(RemoteProblem::WrongLogin,
                               Tr("%1 did not accept the user name or the password").arg(server));
        case CURLE_COULDNT_RESOLVE_HOST:
            return RemoteError(RemoteProblem::HostNotFound,
                               Tr("Server %1 not found: check its name").arg(state_.profile.host));
        case CURLE_COULDNT_CONNECT:
            return RemoteError(
                RemoteProblem::ConnectionRefused,
                Tr("%1 refused the connection or cannot be reached: check the port and the protocol")
                    .arg(server));
        case CURLE_OPERATION_TIMEDOUT:
            return RemoteError(RemoteProblem::TimedOut,
                               Tr("%1 did not answer within %2 s").arg(server).arg(state_.timeLimit.count()));
        case CURLE_REMOTE_DISK_FULL:
            return DiskFull(server);
        case CURLE_REMOTE_FILE_NOT_FOUND:
            return NoSuchFolder(server);
        case CURLE_REMOTE_ACCESS_DENIED:
            // FTP says so for a folder it cannot enter, SFTP for a permission.
            if (operation_ == Operation::List && state_.profile.protocol != ServerProtocol::Sftp)
                return NoSuchFolder(server);
            return PermissionDenied(server);
        case CURLE_UPLOAD_FAILED:
        case CURLE_QUOTE_ERROR: {
            // Disk space is tested first, then the texts, then the general codes. "552 Quota
            // exceeded" gives DiskFull. "550 No such file" gives NoSuchFolder although 550 alone
            // would mean PermissionDenied, so the text test must stay above the code test.
            const long code = ResponseCode();
            if (code == 452 || code == 552 || DetailSays("no space") || DetailSays("quota"))
                return DiskFull(server);
            if (DetailSays("no such file"))
                return NoSuchFolder(server);
            if (code == 550 || code == 553 || code == 532 || DetailSays("permission denied"))
                return PermissionDenied(server);
            break;
        }
        // These use the library's text, because the last reply may be an earlier success such as a
        // login greeting that does not explain the break. A TLS handshake refused for its
        // certificate does not get here: its verdict has returned above.
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_FTP_ACCEPT_FAILED:
        case CURLE_FTP_CANT_GET_HOST:
            return RemoteError(RemoteProblem::ConnectionLost,
                               Tr("The connection to %1 broke off (%2)").arg(server, LibraryDetail()));
        case CURLE_SSH:
            // An authentication error means a wrong login as long as no operation has succeeded
            // yet; after that it is reported as a lost connection.
            if (!state_.loggedIn && DetailSays("authentication"))
                return RemoteError(RemoteProblem::WrongLogin,
                                   Tr("%1 did not accept the user name or the password").arg(server));
            return RemoteError(RemoteProblem::ConnectionLost,
                               Tr("The connection to %1 broke off (%2)").arg(server, LibraryDetail()));
        case CURLE_USE_SSL_FAILED:
            return RemoteError(
                RemoteProblem::Other,
                Tr("%1 does not offer TLS (AUTH TLS): choose FTP or SFTP if the hosting company "
                   "offers nothing else")
                    .arg(server));
        default:
            break;
        }
        // Joins the server's reply and the library's text, reply first. When Detail falls back to
        // the library's text, both are equal and it appears once.
        QStringList details{LibraryDetail()};
        if (Detail() != details.first())
            details.prepend(Detail());
        return RemoteError(RemoteProblem::Other,
                           Tr("%1 failed at %2: %3").arg(server, where, details.join(QStringLiteral("; "))));
    }

    RemoteError NoSuchFolder(const QString& server) const
    {
        // One arg() call with all three texts fills the places in a single pass, so a "%1" within
        // the server's reply is left as it stands.
        return RemoteError(RemoteProblem::NoSuchFolder,
                           Tr("%1 has no folder or file %2 (%3)").arg(server, path_.Display(), Detail()));
    }

    RemoteError PermissionDenied(const QString& server) const
    {
        return RemoteError(
            RemoteProblem::PermissionDenied,
            Tr("%1 does not allow this user to change %2 (%3)").arg(server, path_.Display(), Detail()));
    }

    RemoteError DiskFull(const QString& server) const
    {
        return RemoteError(RemoteProblem::DiskFull, Tr("The disk of %1 is full: %2 was not written (%3)")
                                                        .arg(server, path_.Display(), Detail()));
    }

    // Gives the same text as RemoteSession::ServerName; change both together, or messages will
    // name one server in two ways.
    static QString RemoteSessionName(const ServerProfile& profile)
    {
        return QStringLiteral("%1 %2:%3").arg(ProtocolName(profile.protocol), profile.host).arg(profile.port);
    }

    State& state_;
    Operation operation_;
    RemotePath path_;
    QByteArray url_;
    // Empty unless OnProgress was called with a function; OnTransferInfo tests it before calling.
    RemoteSession::Progress progress_;
    CURLcode result_ = CURLE_OK;
};

// Only prepares the handle; the connection and the login come with the first operation, so a wrong
// password or an unknown identity shows there. The global start must come before curl_easy_init.
RemoteSession::RemoteSession(const ServerProfile& profile, const QString& password,
                             const QString& trustedIdentity, const std::atomic<bool>* cancel)
    : state_(std::make_unique<State>())
{
    InitialiseCurl();
    state_->profile = profile;
    state_->user = profile.user.toUtf8();
    state_->password = password.toUtf8();
    state_->trusted = trustedIdentity;
    state_->cancel = cancel;
    state_->curl = curl_easy_init();
    if (!state_->curl)
        throw RemoteError(RemoteProblem::Other,
                          Tr("The network library cannot start: %1").arg(QStringLiteral("curl_easy_init")));
}

RemoteSession::~RemoteSession()
{
    // The password's bytes do not outlive the session in this copy.
    state_->password.fill('\0');
}

// Counts from the next operation on, as SetUp copies the limit into the handle when a Transfer is
// built.
void RemoteSession::SetTimeLimit(std::chrono::seconds limit)
{
    state_->timeLimit = limit;
}

// The pointer itself is not atomic, unlike the flag it points to: call this between operations, on
// the thread that runs them.
void RemoteSession::IgnoreCancel()
{
    state_->cancel = nullptr;
}

// Also true after a failure such as PermissionDenied, which a server reports once the user is in.
bool RemoteSession::LoggedIn() const
{
    return state_->loggedIn;
}

QString RemoteSession::ServerName() const
{
    return QStringLiteral("%1 %2:%3")
        .arg(ProtocolName(state_->profile.protocol), state_->profile.host)
        .arg(state_->profile.port);
}

QStringList RemoteSession::List(const RemotePath& folder)
{
    Transfer transfer(*state_, Operation::List, folder);
    transfer.SetUrl(folder, true);
    // Asks for bare names instead of the detailed listing, whose layout differs between servers.
    transfer.Set(CURLOPT_DIRLISTONLY, 1L);
    QByteArray listing;
    transfer.Set(
        CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t count, void* sink) {
            static_cast<QByteArray*>(sink)->append(data, static_cast<qsizetype>(size * count));
            return size * count;
        });
    transfer.Set(CURLOPT_WRITEDATA, &listing);
    transfer.Run();
    QStringList names;
    for (const QByteArray& line : listing.split('\n')) {
        // Some FTP servers answer NLST with paths: the name is the last part.
        QString name = QString::fromUtf8(line.trimmed());
        // "docs/a.txt" has its last slash at 4, so the name starts at 5. Without a slash
        // lastIndexOf gives -1 and the name starts at 0, whole. The empty piece after the final
        // line break is dropped below.
        name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
        if (!name.isEmpty() && name != QLatin1String(".") && name != QLatin1String(".."))
            names.append(name);
    }
    return names;
}

QByteArray RemoteSession::Download(const RemotePath& file, qint64 maxBytes)
{
    struct Sink {
        QByteArray bytes;
        qint64 maxBytes;
        bool tooLong = false;
    } sink{{}, maxBytes};
    Transfer transfer(*state_, Operation::Download, file);
    transfer.SetUrl(file, false);
    transfer.Set(
        CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t count, void* target) -> size_t {
            auto* sink = static_cast<Sink*>(target);
            const qsizetype length = static_cast<qsizetype>(size * count);
            // Tested before the bytes are added, so the result never grows beyond maxBytes. With a
            // limit of 100 and 90 bytes held, 10 more are taken, while 20 more end the transfer.
            if (sink->bytes.size() + length > sink->maxBytes) {
                sink->tooLong = true;
                return 0; // ends the transfer with CURLE_WRITE_ERROR
            }
            sink->bytes.append(data, length);
            return size * count;
        });
    transfer.Set(CURLOPT_WRITEDATA, &sink);
    try {
        transfer.Run();
    } catch (const RemoteError&) {
        // Failure knows nothing of the limit and reports a write error as Other; the flag tells
        // this case from a real failure, which is passed on unchanged.
        if (sink.tooLong) {
            throw RemoteError(
                RemoteProblem::Other,
                Tr("%1 on %2 is longer than %3 bytes").arg(file.Display(), ServerName()).arg(maxBytes));
        }
        throw;
    }
    return sink.bytes;
}

void RemoteSession::Upload(const RemotePath& file, const QByteArray& bytes, const Progress& progress)
{
    struct Source {
        // A reference, not a copy: the caller's bytes must stay unchanged until Upload returns.
        const QByteArray& bytes;
        qsizetype offset = 0;
    } source{bytes};
    Transfer transfer(*state_, Operation::Upload, file);
    transfer.SetUrl(file, false);
    transfer.Set(CURLOPT_UPLOAD, 1L);
    transfer.Set(CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(bytes.size()));
    // Missing folders are made on the way; with the retry variant libcurl tries to enter a folder
    // once more when creating it fails, as when another connection has just made it.
    transfer.Set(CURLOPT_FTP_CREATE_MISSING_DIRS, static_cast<long>(CURLFTP_CREATE_DIR_RETRY));
    transfer.Set(
        CURLOPT_READFUNCTION, +[](char* buffer, size_t size, size_t count, void* origin) -> size_t {
            auto* source = static_cast<Source*>(origin);
            // Ten bytes read through a buffer of four go out as 4, 4 and 2; the next call returns
            // 0, which means the end. An empty array returns 0 at once.
            const qsizetype length = std::min<qsizetype>(static_cast<qsizetype>(size * count),
                                                         source->bytes.size() - source->offset);
            std::copy_n(source->bytes.constData() + source->offset, length, buffer);
            source->offset += length;
            return static_cast<size_t>(length);
        });
    transfer.Set(CURLOPT_READDATA, &source);
    transfer.OnProgress(progress);
    transfer.Run();
}

void RemoteSession::Rename(const RemotePath& file, const QString& newName)
{
    // The target is built from the file's own parent, so the file stays in its folder.
    const RemotePath target = file.Parent().Child(newName);
    Transfer transfer(*state_, Operation::Rename, file);
    CurlList commands;
    if (state_->profile.protocol == ServerProtocol::Sftp) {
        transfer.SetUrl(RemotePath{}, true);
        // SFTP commands name both paths in full, so they can run as CURLOPT_QUOTE, before any
        // transfer, and do not depend on the folder in the URL.
        commands.Append("rename " + QuotedSftpPath(file.Display()) + ' ' + QuotedSftpPath(target.Display()));
        transfer.Set(CURLOPT_QUOTE, commands.Get());
    } else {
        // Sent once the folder is entered: plain names, no paths.
        transfer.SetUrl(file.Parent(), true);
        // RNFR must come directly before RNTO: the server remembers the first name just for the
        // next command.
        commands.Append("RNFR " + file.Name().toUtf8());
        commands.Append("RNTO " + target.Name().toUtf8());
        transfer.Set(CURLOPT_POSTQUOTE, commands.Get());
    }
    // No listing or file is wanted: the request is made for its commands, and without this libcurl
    // would list the folder in the URL.
    transfer.Set(CURLOPT_NOBODY, 1L);
    transfer.Run();
}

// Works like Rename: a full quoted path before the transfer for SFTP, a plain name after entering
// the folder for FTP and FTPS. A refused command comes back as CURLE_QUOTE_ERROR, which Failure
// sorts by code and text.
void RemoteSession::Remove(const RemotePath& file)
{
    Transfer transfer(*state_, Operation::Remove, file);
    CurlList commands;
    if (state_->profile.protocol == ServerProtocol::Sftp) {
        transfer.SetUrl(RemotePath{}, true);
        commands.Append("rm " + QuotedSftpPath(file.Display()));
        transfer.Set(CURLOPT_QUOTE, commands.Get());
    } else {
        transfer.SetUrl(file.Parent(), true);
        commands.Append("DELE " + file.Name().toUtf8());
        transfer.Set(CURLOPT_POSTQUOTE, commands.Get());
    }
    transfer.Set(CURLOPT_NOBODY, 1L);
    transfer.Run();
}

// The 32 hash bytes become 64 hex digits and 31 colons, 95 characters after the prefix. Judge
// compares the text exactly, so the capitals and colons must stay as they are for accepted
// certificates to match.
QString CertificateFingerprint(const QByteArray& der)
{
    return QStringLiteral("SHA-256 ") +
           QString::fromLatin1(
               QCryptographicHash::hash(der, QCryptographicHash::Sha256).toHex(':').toUpper());
}

// The 32 hash bytes give 44 base64 characters, the last a "=" that is left out, so 43 remain.
QString HostKeyFingerprint(const QString& type, const QByteArray& blob)
{
    const QByteArray hash = QCryptographicHash::hash(blob, QCryptographicHash::Sha256);
    return type + QStringLiteral(" SHA256:") +
           QString::fromLatin1(hash.toBase64(QByteArray::OmitTrailingEquals));
}

} // namespace brastel
