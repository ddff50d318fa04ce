#include "SocketStream.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <libetpan/libetpan.h>
#include <memory>
#include <netdb.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <poll.h>
#include <QHostAddress>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

// Bytes taken from the socket at most per receive.
constexpr size_t kReceiveSize = 256 * 1024;
// libetpan's buffer of the stream, as its own drivers size it: it moves what is left in it after
// every line it reads, so a larger one costs more than it saves.
constexpr size_t kStreamBuffer = 8192;
// During a long reply, a wait for more ends only once this much has arrived (SO_RCVLOWAT), not at
// every record: a Dovecot sends 4 KB records, each waking the reader (and costing the server the
// wake-up) where one in eight will do.
constexpr int kBulkLowWater = 32 * 1024;
// ... or after this long (doubling while nothing comes at all), since the reply's end may be
// shorter than that.
constexpr auto kBulkFirstWait = std::chrono::microseconds(200);
constexpr auto kBulkLongestWait = std::chrono::milliseconds(20);

// One connection: the socket, what was received and not yet read (plain) or what OpenSSL reads
// from and writes to (TLS, through memory buffers that only this code moves to the socket).
struct Connection {
    int fd = -1;
    int timeoutMs = 0;
    bool bulk = false; // a long reply is coming: waits end at kBulkLowWater
    std::vector<char> received = std::vector<char>(kReceiveSize);
    size_t start = 0; // of the bytes of `received` not yet read, without TLS
    size_t end = 0;
    SSL_CTX *context = nullptr;
    SSL *ssl = nullptr;
    BIO *fromNetwork = nullptr; // owned by `ssl`
    BIO *toNetwork = nullptr;   // owned by `ssl`
    bool broken = false;        // TLS failed for good: no further call may touch it
    QString failure;

    Connection() = default;
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;
    ~Connection()
    {
        SSL_free(ssl);
        SSL_CTX_free(context);
        if (fd >= 0)
            ::close(fd);
    }
};

Connection &connectionOf(mailstream_low *low)
{
    return *static_cast<Connection *>(low->data);
}

Connection &connectionOf(mailstream *stream)
{
    return connectionOf(mailstream_get_low(stream));
}

// Waits until the socket is ready for `events`; false (with the cause noted) after the timeout.
bool waitFor(Connection &c, short events)
{
    pollfd ready{c.fd, events, 0};
    int result = 0;
    do {
        result = ::poll(&ready, 1, c.timeoutMs);
    } while (result < 0 && errno == EINTR);
    if (result > 0)
        return true;
    c.failure = result == 0 ? QStringLiteral("no answer within %1 s").arg(c.timeoutMs / 1000)
                            : qt_error_string(errno);
    return false;
}

// During a long reply: waits until kBulkLowWater bytes or at least something has arrived, looking
// again at growing intervals; false (with the cause noted) after the timeout.
bool waitForBulk(Connection &c)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(c.timeoutMs);
    std::chrono::nanoseconds wait = kBulkFirstWait;
    while (true) {
        pollfd ready{c.fd, POLLIN, 0};
        const std::chrono::nanoseconds left =
            std::max<std::chrono::nanoseconds>(deadline - Clock::now(), {});
        const timespec interval{0, long(std::min(wait, left).count())};
        const int result = ::ppoll(&ready, 1, &interval, nullptr);
        if (result < 0 && errno != EINTR) {
            c.failure = qt_error_string(errno);
            return false;
        }
        // Less than the low-water mark does not wake poll, but a receive takes it.
        int waiting = 0;
        if (result > 0 || (::ioctl(c.fd, FIONREAD, &waiting) == 0 && waiting > 0))
            return true;
        if (Clock::now() >= deadline) {
            c.failure = QStringLiteral("no answer within %1 s").arg(c.timeoutMs / 1000);
            return false;
        }
        wait = std::min<std::chrono::nanoseconds>(wait * 2, kBulkLongestWait);
    }
}

// Whatever the socket holds, into c.received (waiting for it when it holds nothing): the count,
// or 0 when the connection ended or failed (the cause noted).
size_t receive(Connection &c)
{
    while (true) {
        const ssize_t count = ::recv(c.fd, c.received.data(), c.received.size(), 0);
        if (count > 0)
            return static_cast<size_t>(count);
        if (count == 0) {
            c.failure = QStringLiteral("the server closed the connection");
            return 0;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            c.failure = qt_error_string(errno);
            return 0;
        }
        if (!(c.bulk ? waitForBulk(c) : waitFor(c, POLLIN)))
            return 0;
    }
}

bool sendAll(Connection &c, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t sent = ::send(c.fd, data, size, MSG_NOSIGNAL);
        if (sent > 0) {
            data += sent;
            size -= static_cast<size_t>(sent);
        } else if (sent < 0 && errno == EINTR) {
            continue;
        } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!waitFor(c, POLLOUT))
                return false;
        } else {
            c.failure = qt_error_string(errno);
            return false;
        }
    }
    return true;
}

// Sends what OpenSSL wrote for the network.
bool flushTls(Connection &c)
{
    char chunk[16384];
    int count = 0;
    while ((count = BIO_read(c.toNetwork, chunk, sizeof chunk)) > 0) {
        if (!sendAll(c, chunk, static_cast<size_t>(count)))
            return false;
    }
    return true;
}

// Notes why TLS failed with `error` (of SSL_get_error()); nothing may touch it after that.
void noteTlsFailure(Connection &c, int error)
{
    if (error == SSL_ERROR_ZERO_RETURN) {
        c.failure = QStringLiteral("the server closed the connection");
    } else if (const unsigned long code = ERR_get_error(); code != 0) {
        char text[256];
        ERR_error_string_n(code, text, sizeof text);
        c.failure = QString::fromLatin1(text);
    } else if (c.failure.isEmpty()) {
        c.failure = QStringLiteral("the TLS connection failed");
    }
    c.broken = true;
}

// After an OpenSSL call that returned `result` without success: sends what it wrote and, when it
// needs more, gives it what the socket holds. False when the call failed for good.
bool continueTls(Connection &c, int result)
{
    const int error = SSL_get_error(c.ssl, result);
    if (!flushTls(c)) {
        c.broken = true;
        return false;
    }
    if (error == SSL_ERROR_WANT_READ) {
        const size_t count = receive(c);
        if (count > 0 && BIO_write(c.fromNetwork, c.received.data(), static_cast<int>(count)) ==
                             static_cast<int>(count))
            return true;
        c.broken = true;
        return false;
    }
    noteTlsFailure(c, error);
    return false;
}

ssize_t readPlain(Connection &c, char *buffer, size_t count)
{
    if (c.start == c.end) {
        c.start = 0;
        c.end = receive(c);
        if (c.end == 0)
            return -1;
    }
    const size_t taken = std::min(count, c.end - c.start);
    std::memcpy(buffer, c.received.data() + c.start, taken);
    c.start += taken;
    return static_cast<ssize_t>(taken);
}

// Whether a record that was received already may be waiting for SSL_read().
bool tlsHoldsMore(const Connection &c)
{
    return SSL_pending(c.ssl) > 0 || BIO_ctrl_pending(c.fromNetwork) > 0;
}

ssize_t readTls(Connection &c, char *buffer, size_t count)
{
    const int wanted = static_cast<int>(std::min<size_t>(count, INT_MAX));
    int got = 0;
    while (got == 0) {
        if (c.broken)
            return -1;
        ERR_clear_error();
        const int result = SSL_read(c.ssl, buffer, wanted);
        if (result > 0)
            got = result;
        else if (!continueTls(c, result))
            return -1;
    }
    // The records already received go with it, without waiting for more.
    while (got < wanted && tlsHoldsMore(c)) {
        ERR_clear_error();
        const int result = SSL_read(c.ssl, buffer + got, wanted - got);
        if (result <= 0) {
            // A record not whole yet comes with the next read; a failure is told then, these
            // bytes are good.
            if (const int error = SSL_get_error(c.ssl, result); error != SSL_ERROR_WANT_READ)
                noteTlsFailure(c, error);
            break;
        }
        got += result;
    }
    // A reply OpenSSL owes the server (a key update) goes out now.
    if (BIO_ctrl_pending(c.toNetwork) > 0 && !flushTls(c))
        c.broken = true;
    return got;
}

ssize_t writeTls(Connection &c, const char *data, size_t count)
{
    const int size = static_cast<int>(std::min<size_t>(count, INT_MAX));
    while (!c.broken) {
        ERR_clear_error();
        const int result = SSL_write(c.ssl, data, size);
        if (result > 0)
            return flushTls(c) ? result : -1;
        if (!continueTls(c, result))
            return -1;
    }
    return -1;
}

ssize_t driverRead(mailstream_low *low, void *buffer, size_t count)
{
    Connection &c = connectionOf(low);
    return c.ssl ? readTls(c, static_cast<char *>(buffer), count)
                 : readPlain(c, static_cast<char *>(buffer), count);
}

ssize_t driverWrite(mailstream_low *low, const void *data, size_t count)
{
    Connection &c = connectionOf(low);
    if (c.ssl)
        return writeTls(c, static_cast<const char *>(data), count);
    return sendAll(c, static_cast<const char *>(data), count) ? static_cast<ssize_t>(count) : -1;
}

int driverClose(mailstream_low *low)
{
    auto *c = static_cast<Connection *>(low->data);
    if (c && c->ssl && !c->broken) {
        // A courtesy to the server: close_notify if it can go at once.
        c->timeoutMs = 0;
        ERR_clear_error();
        SSL_shutdown(c->ssl);
        flushTls(*c);
    }
    delete c;
    low->data = nullptr;
    return 0;
}

int driverFd(mailstream_low *low)
{
    const auto *c = static_cast<const Connection *>(low->data);
    return c ? c->fd : -1;
}

void driverFree(mailstream_low *low)
{
    delete static_cast<Connection *>(low->data);
    std::free(low); // made by mailstream_low_new()
}

struct mailstream_cancel *driverCancel(mailstream_low *)
{
    return nullptr;
}

carray *driverCertificates(mailstream_low *)
{
    return nullptr; // handed to the caller of startTls() instead
}

// libetpan takes the table by a pointer to non-const but never writes to it.
constexpr mailstream_low_driver kDriver{driverRead, driverWrite, driverClose,  driverFd,
                                        driverFree, nullptr,     driverCancel, driverCertificates,
                                        nullptr,    nullptr,     nullptr};

// Waits for a connection in progress on `fd`; the empty text once it is made.
QString finishConnect(Connection &c)
{
    if (!waitFor(c, POLLOUT))
        return c.failure;
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(c.fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        return qt_error_string(errno);
    return error == 0 ? QString() : qt_error_string(error);
}

// A connected socket for `c` to one of `addresses`; the cause of the last failure otherwise.
QString connectTo(Connection &c, const addrinfo *addresses)
{
    QString cause;
    for (const addrinfo *a = addresses; a; a = a->ai_next) {
        c.fd =
            ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
        if (c.fd < 0) {
            cause = qt_error_string(errno);
            continue;
        }
        if (::connect(c.fd, a->ai_addr, a->ai_addrlen) == 0)
            return {};
        cause = errno == EINPROGRESS ? finishConnect(c) : qt_error_string(errno);
        if (cause.isEmpty())
            return {};
        ::close(c.fd);
        c.fd = -1;
    }
    return cause;
}

struct AddressesFree {
    void operator()(addrinfo *addresses) const { freeaddrinfo(addresses); }
};

} // namespace

mailstream *SocketStream::open(const QString &host, int port, int timeoutSeconds, QString &error)
{
    auto connection = std::make_unique<Connection>();
    connection->timeoutMs = timeoutSeconds * 1000;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    if (const int code = ::getaddrinfo(host.toUtf8().constData(),
                                       QByteArray::number(port).constData(), &hints, &found);
        code != 0) {
        error = QString::fromLocal8Bit(gai_strerror(code));
        return nullptr;
    }
    const std::unique_ptr<addrinfo, AddressesFree> addresses(found);
    error = connectTo(*connection, addresses.get());
    if (!error.isEmpty())
        return nullptr;
    mailstream_low *low =
        mailstream_low_new(connection.get(), const_cast<mailstream_low_driver *>(&kDriver));
    if (!low) {
        error = QStringLiteral("out of memory");
        return nullptr;
    }
    connection.release(); // the stream owns it now
    mailstream *stream = mailstream_new(low, kStreamBuffer);
    if (!stream) {
        mailstream_low_close(low);
        mailstream_low_free(low);
        error = QStringLiteral("out of memory");
    }
    return stream;
}

QString SocketStream::startTls(mailstream *stream, const QString &host, QList<QByteArray> &chain)
{
    Connection &c = connectionOf(stream);
    c.context = SSL_CTX_new(TLS_client_method());
    if (!c.context || !SSL_CTX_set_min_proto_version(c.context, TLS1_2_VERSION))
        return QStringLiteral("OpenSSL cannot make a TLS context");
    // The certificate is judged by the caller, with the chain handed back below.
    SSL_CTX_set_verify(c.context, SSL_VERIFY_NONE, nullptr);
    c.ssl = SSL_new(c.context);
    c.fromNetwork = BIO_new(BIO_s_mem());
    c.toNetwork = BIO_new(BIO_s_mem());
    if (!c.ssl || !c.fromNetwork || !c.toNetwork)
        return QStringLiteral("OpenSSL cannot make a TLS connection");
    SSL_set_bio(c.ssl, c.fromNetwork, c.toNetwork);
    const QByteArray name = host.toUtf8();
    if (QHostAddress(host).isNull())
        SSL_set_tlsext_host_name(c.ssl, name.constData());
    // Bytes that arrived before TLS started belong to it.
    if (c.end > c.start) {
        BIO_write(c.fromNetwork, c.received.data() + c.start, static_cast<int>(c.end - c.start));
        c.start = c.end = 0;
    }
    while (true) {
        ERR_clear_error();
        const int result = SSL_connect(c.ssl);
        if (result == 1)
            break;
        if (!continueTls(c, result))
            return c.failure;
    }
    if (!flushTls(c))
        return c.failure;
    chain.clear();
    const STACK_OF(X509) *certificates = SSL_get_peer_cert_chain(c.ssl);
    for (int i = 0; certificates && i < sk_X509_num(certificates); ++i) {
        unsigned char *der = nullptr;
        const int length = i2d_X509(sk_X509_value(certificates, i), &der);
        if (length > 0)
            chain << QByteArray(reinterpret_cast<const char *>(der), length);
        OPENSSL_free(der);
    }
    return {};
}

void SocketStream::expectBulk(mailstream *stream, bool bulk)
{
    mailstream_low *low = stream ? mailstream_get_low(stream) : nullptr;
    if (!low || !low->data)
        return;
    Connection &c = connectionOf(low);
    const int lowWater = bulk ? kBulkLowWater : 1;
    // Without the mark, waits simply end at the first byte, as they do otherwise.
    c.bulk = bulk && ::setsockopt(c.fd, SOL_SOCKET, SO_RCVLOWAT, &lowWater, sizeof lowWater) == 0;
    if (!bulk)
        ::setsockopt(c.fd, SOL_SOCKET, SO_RCVLOWAT, &lowWater, sizeof lowWater);
}

QString SocketStream::failure(mailstream *stream)
{
    mailstream_low *low = stream ? mailstream_get_low(stream) : nullptr;
    return low && low->data ? connectionOf(low).failure : QString();
}
