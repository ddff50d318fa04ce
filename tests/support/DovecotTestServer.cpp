/*
 * Runs a private Dovecot IMAP server on the loopback address, out of a temporary folder, and gives
 * tests ways to fill, inspect, pin and measure it. start() picks two ports, makes a certificate,
 * writes the configuration, launches the server and proves it with a login; the other methods
 * build on the folder and ports it leaves in the members. Folder operations each open their own
 * logged-in Client on the plain port and report failure as text, where an empty string means
 * success. Process operations find the server through the master's PID file in the folder, so the
 * folder must outlive the server.
 */
#include "DovecotTestServer.h"

#include "mail/imap/FolderName.h"
#include "ServerProcess.h"

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <grp.h>
#include <libetpan/libetpan.h>
#include <netinet/in.h>
#include <pwd.h>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSslCertificate>
#include <QThread>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QString kDovecot = QStringLiteral("/usr/sbin/dovecot");

// Tells whether something listens on the loopback port by connecting and hanging up at once,
// without any IMAP exchange. A yes proves the listener only, not that logins work yet.
bool portAnswers(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    const bool answers = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return answers;
}

// libetpan has three success codes: a connect normally ends with the "non-authenticated" one, as
// the greeting still asks for a login. Comparing with MAILIMAP_NO_ERROR alone would take a good
// connect for a failure.
bool succeeded(int code)
{
    return code == MAILIMAP_NO_ERROR || code == MAILIMAP_NO_ERROR_AUTHENTICATED ||
           code == MAILIMAP_NO_ERROR_NON_AUTHENTICATED;
}

// A logged-in plain IMAP connection to the server for the fixture's own work.
class Client {
public:
    // Connects and logs in at once; the outcome is kept in m_error because a constructor returns
    // nothing. Callers must look at error() before using imap(). The login is skipped when the
    // connect failed, so the code in the message belongs to the first step that went wrong.
    explicit Client(int port) : m_imap(mailimap_new(0, nullptr))
    {
        // In seconds: a server that hangs makes the call fail instead of blocking the test run.
        mailimap_set_timeout(m_imap, 20);
        int code = mailimap_socket_connect(m_imap, "127.0.0.1", static_cast<uint16_t>(port));
        if (succeeded(code))
            code = mailimap_login(m_imap, DovecotTestServer::user().toUtf8().constData(),
                                  DovecotTestServer::password().toUtf8().constData());
        if (!succeeded(code))
            m_error = QStringLiteral("fixture login failed (%1)").arg(code);
    }
    ~Client()
    {
        // An empty m_error means the login succeeded, so only then is there a session to log out
        // of. The handle is freed in both cases.
        if (m_error.isEmpty())
            mailimap_logout(m_imap);
        mailimap_free(m_imap);
    }
    // The object owns the libetpan handle; a copy would free it a second time.
    Client(const Client &) = delete;
    Client &operator=(const Client &) = delete;

    mailimap *imap() { return m_imap; }
    const QString &error() const { return m_error; }
    // Turns a libetpan result into the fixture's error convention: empty on success, otherwise the
    // command name followed by the server's last response text, which may be missing.
    QString check(int code, const QString &what)
    {
        if (succeeded(code))
            return {};
        return what + QStringLiteral(" failed: ") +
               QString::fromUtf8(m_imap->imap_response ? m_imap->imap_response : "");
    }

private:
    mailimap *m_imap;
    QString m_error;
};

// Gives the flag as IMAP spells it, and a keyword as its own text. Types without a case here all
// become "\Other", so two different ones cannot be told apart in the result.
QString flagText(const mailimap_flag *flag)
{
    switch (flag->fl_type) {
    case MAILIMAP_FLAG_ANSWERED:
        return QStringLiteral("\\Answered");
    case MAILIMAP_FLAG_FLAGGED:
        return QStringLiteral("\\Flagged");
    case MAILIMAP_FLAG_DELETED:
        return QStringLiteral("\\Deleted");
    case MAILIMAP_FLAG_SEEN:
        return QStringLiteral("\\Seen");
    case MAILIMAP_FLAG_DRAFT:
        return QStringLiteral("\\Draft");
    case MAILIMAP_FLAG_KEYWORD:
        return QString::fromUtf8(flag->fl_data.fl_keyword);
    default:
        return QStringLiteral("\\Other");
    }
}

} // namespace

DovecotTestServer::DovecotTestServer() = default;

DovecotTestServer::~DovecotTestServer()
{
    // Runs before the members are destroyed, so the temporary folder and the PID file in it still
    // exist when the processes are looked up.
    kill();
}

QString DovecotTestServer::makeCertificate()
{
    const QString key = m_dir->filePath(QStringLiteral("key.pem"));
    const QString certificate = m_dir->filePath(QStringLiteral("cert.pem"));
    if (QString cause = ServerProcess::run(
            QStringLiteral("openssl"),
            {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
             QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"), key,
             QStringLiteral("-out"), certificate, QStringLiteral("-days"), QStringLiteral("2"),
             QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
             QStringLiteral("subjectAltName=IP:127.0.0.1")},
            {}, 60000);
        !cause.isEmpty())
        return QStringLiteral("no certificate made: ") + cause;
    QFile file(certificate);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read the certificate");
    const QSslCertificate made(file.readAll(), QSsl::Pem);
    // SHA-256 as upper-case hex pairs with colons, such as "0A:FF:...": 32 bytes give 64 digits
    // and 31 colons, 95 characters.
    m_fingerprint =
        QString::fromLatin1(made.digest(QCryptographicHash::Sha256).toHex(':').toUpper());
    return {};
}

// Writes the password file and dovecot.conf. Needs m_runAs, both ports and m_dir set beforehand,
// since their values go into the text.
QString DovecotTestServer::writeConfiguration(Storage storage)
{
    const passwd *entry = ::getpwnam(m_runAs.toLocal8Bit().constData());
    if (!entry)
        return QStringLiteral("no user %1 on this machine").arg(m_runAs);
    const QString dir = m_dir->path();
    QFile passwdFile(m_dir->filePath(QStringLiteral("passwd")));
    if (!passwdFile.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write the passwd-file");
    // One line in passwd-file form, name:{scheme}password; the PLAIN scheme lets the password
    // stand there unhashed.
    passwdFile.write(
        (user() + QStringLiteral(":{PLAIN}") + password() + QLatin1Char('\n')).toUtf8());
    passwdFile.close();
    // The first arg() call fills %1 to %3 together; each later one fills the lowest number left,
    // so the order of the calls must follow %4 to %8. Dovecot's own %u has no digit and passes
    // through untouched. Plaintext logins are allowed because Client logs in without TLS.
    // first_valid_uid is lowered to the account's own UID, as system accounts may lie below
    // Dovecot's default limit. The empty chroot settings let the services start without root
    // rights.
    const QString configuration =
        QStringLiteral(
            "base_dir = %1/run\n"
            "state_dir = %1/state\n"
            "log_path = %1/dovecot.log\n"
            "protocols = imap\n"
            "listen = 127.0.0.1\n"
            "ssl = yes\n"
            "ssl_cert = <%1/cert.pem\n"
            "ssl_key = <%1/key.pem\n"
            "disable_plaintext_auth = no\n"
            "auth_mechanisms = plain login\n"
            "default_internal_user = %2\n"
            "default_internal_group = %3\n"
            "default_login_user = %2\n"
            "first_valid_uid = %4\n"
            "mail_location = %8:%1/mail/%u\n"
            // Throwaway mail: no disk syncs, so that filling a folder is quick.
            "mail_fsync = never\n"
            "passdb {\n  driver = passwd-file\n  args = scheme=PLAIN username_format=%u "
            "%1/passwd\n}\n"
            "userdb {\n  driver = static\n  args = uid=%4 gid=%5 home=%1/mail/%u\n}\n"
            // Login and IMAP processes started before the connections come, as a busy server keeps
            // them: a connection does not wait for its processes to be started (5 to 8 ms each).
            "service imap-login {\n  chroot =\n  process_min_avail = 2\n"
            "  inet_listener imap {\n    address = 127.0.0.1\n    port = %6\n  }\n"
            "  inet_listener imaps {\n    address = 127.0.0.1\n    port = %7\n    ssl = yes\n"
            "  }\n}\n"
            "service imap {\n  process_min_avail = 2\n}\n"
            "service anvil {\n  chroot =\n}\n")
            .arg(dir, m_runAs, QString::fromLocal8Bit(::getgrgid(entry->pw_gid)->gr_name))
            .arg(entry->pw_uid)
            .arg(entry->pw_gid)
            .arg(m_imapPort)
            .arg(m_imapsPort)
            .arg(storage == Storage::Mdbox ? QStringLiteral("mdbox") : QStringLiteral("maildir"));
    QFile file(m_dir->filePath(QStringLiteral("dovecot.conf")));
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write the configuration");
    file.write(configuration.toUtf8());
    return {};
}

// Returns an empty string once a login has worked, else the cause of the first step that failed.
QString DovecotTestServer::start(Storage storage)
{
    if (!QFileInfo(kDovecot).isExecutable())
        return QStringLiteral("no Dovecot server is installed (%1)").arg(kDovecot);
    // Root hands the server over to the dovecot account; any other user runs it under their own,
    // since only root can switch accounts.
    const bool root = ::geteuid() == 0;
    m_runAs =
        root ? QStringLiteral("dovecot") : QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name);
    // Unix socket paths must stay short, and the server's user must reach the folder.
    m_dir = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/quorvix-imap-XXXXXX"));
    if (!m_dir->isValid())
        return QStringLiteral("cannot make a temporary folder: ") + m_dir->errorString();
    m_imapPort = ServerProcess::freePort();
    m_imapsPort = ServerProcess::freePort();
    // Both ports are still unbound here, so the second request may return the same number again;
    // the two listeners need different ones.
    while (m_imapsPort == m_imapPort)
        m_imapsPort = ServerProcess::freePort();
    if (QString cause = makeCertificate(); !cause.isEmpty())
        return cause;
    if (QString cause = writeConfiguration(storage); !cause.isEmpty())
        return cause;
    // Comes after the last file is written, so that the certificate, key and configuration are in
    // the folder when it changes hands.
    if (root) {
        if (QString cause = ServerProcess::handOver(m_dir->path(), m_runAs); !cause.isEmpty())
            return QStringLiteral("Dovecot: ") + cause;
    }
    if (QString cause = ServerProcess::run(
            kDovecot, {QStringLiteral("-c"), m_dir->filePath(QStringLiteral("dovecot.conf"))},
            root ? m_runAs : QString(), 60000);
        !cause.isEmpty())
        return cause;
    // Set before the login is tried, so that kill() also stops a server that started but refuses
    // logins.
    m_running = true;
    // Waits at most about 10 seconds (200 times 50 ms) until both ports answer. Running out of
    // tries is not reported here; the login below then supplies the result.
    for (int i = 0; i < 200 && !(portAnswers(m_imapPort) && portAnswers(m_imapsPort)); ++i)
        QThread::msleep(50);
    // The first login waits until the authentication process is up.
    Client client(m_imapPort);
    return client.error();
}

// Gives 0 when the PID file is missing or holds no number, which callers take as "no server".
qint64 DovecotTestServer::masterPid() const
{
    QFile file(m_dir->filePath(QStringLiteral("run/master.pid")));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.readAll().trimmed().toLongLong();
}

// Lists the server's processes with the master first, an order kill() relies on.
QList<qint64> DovecotTestServer::processes() const
{
    // The master made its own session: every process of the server is in it.
    const qint64 master = masterPid();
    // Zero must not get through: to kill() it would mean the caller's own process group.
    if (master <= 0)
        return {};
    QList<qint64> pids{master};
    const QDir proc(QStringLiteral("/proc"));
    for (const QString &name : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = name.toLongLong(&number);
        // Skips entries of /proc that are not processes, such as "self". For a process that has
        // just ended getsid() gives -1, which never equals the master's positive PID.
        if (number && pid != master && ::getsid(static_cast<pid_t>(pid)) == master)
            pids << pid;
    }
    return pids;
}

void DovecotTestServer::kill()
{
    if (!m_running)
        return;
    // Makes a second call, such as the destructor's after an explicit kill(), do nothing; by then
    // the PIDs could belong to other processes.
    m_running = false;
    // Collected in full before the first signal, while the master and its session are still there
    // to be found.
    const QList<qint64> pids = processes();
    // The master's processes first, then the master (first in the list).
    for (auto it = pids.rbegin(); it != pids.rend(); ++it)
        ::kill(static_cast<pid_t>(*it), SIGKILL);
}

// Restricts every current server process to the given processors and returns false if any could
// not be moved. Processes started later inherit the mask of their parent. An empty list makes an
// empty mask, which the kernel refuses.
bool DovecotTestServer::setProcessors(const QList<int> &processors) const
{
    cpu_set_t set;
    CPU_ZERO(&set);
    for (const int processor : processors)
        CPU_SET(processor, &set);
    bool all = true;
    // A process that ended meanwhile (ESRCH) needs no moving.
    for (const qint64 pid : this->processes())
        all = (::sched_setaffinity(static_cast<pid_t>(pid), sizeof set, &set) == 0 ||
               errno == ESRCH) &&
              all;
    return all;
}

// Sums user and system time over the server's processes. The children's fields bring in processes
// that have ended and been waited for, so their time is not lost.
double DovecotTestServer::cpuSeconds() const
{
    double ticks = 0;
    for (const qint64 pid : processes()) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // After the command name in parentheses: utime, stime, cutime, cstime are fields 14 to 17.
        const QByteArray text = stat.readAll();
        // The command name may itself hold spaces or parentheses, hence the search for the last
        // one. Skipping ") " makes index 0 field 3, so fields 14 to 17 are indexes 11 to 14.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        for (int i = 11; i <= 14 && i < fields.size(); ++i)
            ticks += fields.at(i).toDouble();
    }
    // The kernel counts in clock ticks: at 100 per second, 250 ticks are 2.5 seconds.
    return ticks / double(::sysconf(_SC_CLK_TCK));
}

// The folder goes in as given, without encoding, and last, so that a "%1" in its name is not taken
// for a placeholder.
QString DovecotTestServer::url(const QString &folder, bool tls) const
{
    return QStringLiteral("%1://%2@127.0.0.1:%3/%4")
        .arg(tls ? QStringLiteral("imaps") : QStringLiteral("imap"), user())
        .arg(tls ? m_imapsPort : m_imapPort)
        .arg(folder);
}

// A folder that already exists is an error here, whereas append() tolerates it.
QString DovecotTestServer::createFolder(const QString &folder)
{
    Client client(m_imapPort);
    if (!client.error().isEmpty())
        return client.error();
    return client.check(mailimap_create(client.imap(), FolderName::encode(folder).constData()),
                        QStringLiteral("CREATE"));
}

QString DovecotTestServer::deleteFolder(const QString &folder)
{
    Client client(m_imapPort);
    if (!client.error().isEmpty())
        return client.error();
    return client.check(mailimap_delete(client.imap(), FolderName::encode(folder).constData()),
                        QStringLiteral("DELETE"));
}

// Creates the folder if needed and adds the messages in order. It stops at the first failure;
// messages stored before that stay in the folder.
QString DovecotTestServer::append(const QString &folder, const QList<QByteArray> &messages)
{
    Client client(m_imapPort);
    if (!client.error().isEmpty())
        return client.error();
    const QByteArray name = FolderName::encode(folder);
    if (folder != u"INBOX")
        mailimap_create(client.imap(), name.constData()); // fails when it exists: fine
    for (const QByteArray &message : messages) {
        // The null arguments leave out flags and date: messages arrive without flags set by the
        // client, and the server dates them itself.
        if (QString cause = client.check(mailimap_append(client.imap(), name.constData(), nullptr,
                                                         nullptr, message.constData(),
                                                         static_cast<size_t>(message.size())),
                                         QStringLiteral("APPEND"));
            !cause.isEmpty())
            return cause;
    }
    return {};
}

// Removes a message in IMAP's two steps: mark it \Deleted, then expunge the folder. EXPUNGE names
// no UID, so messages already marked \Deleted go with it.
QString DovecotTestServer::expunge(const QString &folder, quint32 uid)
{
    Client client(m_imapPort);
    if (!client.error().isEmpty())
        return client.error();
    if (QString cause =
            client.check(mailimap_select(client.imap(), FolderName::encode(folder).constData()),
                         QStringLiteral("SELECT"));
        !cause.isEmpty())
        return cause;
    mailimap_flag_list *deleted = mailimap_flag_list_new_empty();
    mailimap_flag_list_add(deleted, mailimap_flag_new_deleted());
    // The silent form asks the server not to send the changed flags back. The store takes over the
    // flag list, so freeing the store later frees the list too.
    mailimap_store_att_flags *store = mailimap_store_att_flags_new_add_flags_silent(deleted);
    mailimap_set *set = mailimap_set_new_single(uid);
    const int code = mailimap_uid_store(client.imap(), set, store);
    // Freed before the result is checked, so that the early return does not leak them.
    mailimap_set_free(set);
    mailimap_store_att_flags_free(store);
    if (QString cause = client.check(code, QStringLiteral("UID STORE")); !cause.isEmpty())
        return cause;
    return client.check(mailimap_expunge(client.imap()), QStringLiteral("EXPUNGE"));
}

// Returns one row per message, "uid:flags". A failure gives no error of its own in the rows, so
// pass error to tell it from an empty folder.
QStringList DovecotTestServer::flags(const QString &folder, QString *error)
{
    Client client(m_imapPort);
    QString cause = client.error();
    QStringList rows;
    if (cause.isEmpty())
        cause =
            client.check(mailimap_examine(client.imap(), FolderName::encode(folder).constData()),
                         QStringLiteral("EXAMINE"));
    clist *result = nullptr;
    if (cause.isEmpty()) {
        mailimap_fetch_type *type = mailimap_fetch_type_new_fetch_att_list_empty();
        mailimap_fetch_type_new_fetch_att_list_add(type, mailimap_fetch_att_new_uid());
        mailimap_fetch_type_new_fetch_att_list_add(type, mailimap_fetch_att_new_flags());
        // In libetpan 0 as the upper end stands for "*", so this is 1:*, every UID.
        mailimap_set *set = mailimap_set_new_interval(1, 0);
        cause = client.check(mailimap_uid_fetch(client.imap(), set, type, &result),
                             QStringLiteral("FETCH FLAGS"));
        mailimap_set_free(set);
        mailimap_fetch_type_free(type);
    }
    // The result stays null when an earlier step failed, and the loop is then skipped.
    for (clistiter *it = result ? clist_begin(result) : nullptr; it; it = clist_next(it)) {
        const auto *att = static_cast<const mailimap_msg_att *>(clist_content(it));
        quint32 uid = 0;
        QStringList names;
        for (clistiter *i = clist_begin(att->att_list); i; i = clist_next(i)) {
            const auto *item = static_cast<const mailimap_msg_att_item *>(clist_content(i));
            // The UID arrives as a static item and the flags as a dynamic one, in whichever order
            // the server sends them, so the row is put together only after all items are read.
            if (item->att_type == MAILIMAP_MSG_ATT_ITEM_STATIC &&
                item->att_data.att_static->att_type == MAILIMAP_MSG_ATT_UID)
                uid = item->att_data.att_static->att_data.att_uid;
            if (item->att_type != MAILIMAP_MSG_ATT_ITEM_DYNAMIC ||
                !item->att_data.att_dyn->att_list)
                continue;
            for (clistiter *f = clist_begin(item->att_data.att_dyn->att_list); f;
                 f = clist_next(f)) {
                const auto *fetched = static_cast<const mailimap_flag_fetch *>(clist_content(f));
                if (fetched->fl_type == MAILIMAP_FLAG_FETCH_OTHER && fetched->fl_flag)
                    names << flagText(fetched->fl_flag);
                else if (fetched->fl_type == MAILIMAP_FLAG_FETCH_RECENT)
                    names << QStringLiteral("\\Recent");
            }
        }
        // Servers need not keep an order of flags; sorting makes rows comparable. UID 7 with \Seen
        // and \Answered gives "7:\Answered \Seen", and without flags "7:".
        names.sort();
        rows << QString::number(uid) + QLatin1Char(':') + names.join(QLatin1Char(' '));
    }
    // The rows hold their own copies of the text, so the list can go.
    if (result)
        mailimap_fetch_list_free(result);
    if (error)
        *error = cause;
    return rows;
}
