#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The quick form of the certificate check: whether a server's chain (DER, its own certificate
// first) verifies for `host` (a name or an address) against the system's root certificates, for
// a TLS server. OpenSSL reads from the system's hashed certificate folder only the issuers the
// chain names, where QSslCertificate::verify() reads and decodes every root certificate of the
// system (tens of milliseconds for each connection). False as well when it cannot tell (no
// hashed folder, a certificate that does not decode): the caller then asks the full check, which
// also words the causes; a chain this check accepts, the full one accepts too.
class SystemRootCheck {
public:
    static bool verifies(const QList<QByteArray> &chain, const QString &host);
};
