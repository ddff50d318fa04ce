/*
 * Decodes a server's certificate chain and has OpenSSL build a path from its first certificate to
 * a system root, for the server purpose and the given host. verifies() owns the decoded
 * certificates during the whole check; verify() lends them to an OpenSSL context, to which
 * checksHost() adds the name or address to match. A step that fails on the way gives false, just
 * as a refused chain does.
 */
#include "SystemRootCheck.h"

#include <memory>
#include <openssl/err.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>
#include <QHostAddress>
#include <vector>

namespace {

struct CertificateFree {
    void operator()(X509 *certificate) const { X509_free(certificate); }
};
struct StackFree {
    // The stack only lends the certificates: they are freed by their owners.
    void operator()(STACK_OF(X509) * stack) const { sk_X509_free(stack); }
};
struct StoreFree {
    void operator()(X509_STORE *store) const { X509_STORE_free(store); }
};
struct ContextFree {
    void operator()(X509_STORE_CTX *context) const { X509_STORE_CTX_free(context); }
};
using Certificate = std::unique_ptr<X509, CertificateFree>;

// The system's roots as OpenSSL finds them: by the hash of an issuer's name, in the folder that
// SSL_CERT_DIR names or else OpenSSL's own.
std::unique_ptr<X509_STORE, StoreFree> systemRoots()
{
    std::unique_ptr<X509_STORE, StoreFree> store(X509_STORE_new());
    X509_LOOKUP *lookup =
        store ? X509_STORE_add_lookup(store.get(), X509_LOOKUP_hash_dir()) : nullptr;
    // With X509_FILETYPE_DEFAULT the folder argument is not used, hence the null. The store owns
    // the lookup, so releasing the store is enough.
    if (!lookup || X509_LOOKUP_add_dir(lookup, nullptr, X509_FILETYPE_DEFAULT) != 1)
        return nullptr;
    return store;
}

bool checksHost(X509_STORE_CTX *context, const QString &host)
{
    X509_VERIFY_PARAM *param = X509_STORE_CTX_get0_param(context);
    const QByteArray name = host.toUtf8();
    // QHostAddress is null for text that is no address, so a host name goes on to the name check
    // below.
    if (!QHostAddress(host).isNull())
        return X509_VERIFY_PARAM_set1_ip_asc(param, name.constData()) == 1;
    // A wildcard must fill a whole label: "*.example.org" can match "mail.example.org",
    // "m*.example.org" cannot.
    X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    return X509_VERIFY_PARAM_set1_host(param, name.constData(), size_t(name.size())) == 1;
}

// Needs at least one certificate, since front() is the one verified.
bool verify(const std::vector<Certificate> &certificates, const QString &host)
{
    const std::unique_ptr<STACK_OF(X509), StackFree> intermediates(sk_X509_new_null());
    if (!intermediates)
        return false;
    // The others, from index 1 on, only help to build the path; being in the chain gives them no
    // trust.
    for (size_t i = 1; i < certificates.size(); ++i) {
        if (sk_X509_push(intermediates.get(), certificates[i].get()) <= 0)
            return false;
    }
    const std::unique_ptr<X509_STORE, StoreFree> store = systemRoots();
    // Declared after the store and the stack it refers to, so that it is freed before them.
    const std::unique_ptr<X509_STORE_CTX, ContextFree> context(X509_STORE_CTX_new());
    if (!store || !context ||
        X509_STORE_CTX_init(context.get(), store.get(), certificates.front().get(),
                            intermediates.get()) != 1 ||
        X509_STORE_CTX_set_purpose(context.get(), X509_PURPOSE_SSL_SERVER) != 1 ||
        !checksHost(context.get(), host))
        return false;
    return X509_verify_cert(context.get()) == 1;
}

} // namespace

bool SystemRootCheck::verifies(const QList<QByteArray> &chain, const QString &host)
{
    std::vector<Certificate> certificates;
    for (const QByteArray &der : chain) {
        const auto *bytes = reinterpret_cast<const unsigned char *>(der.constData());
        // d2i_X509 moves the pointer it is given, so it gets a local one.
        Certificate certificate(d2i_X509(nullptr, &bytes, long(der.size())));
        if (!certificate)
            break;
        certificates.push_back(std::move(certificate));
    }
    // If the second of three certificates does not decode, one is held against three and verify()
    // is not called.
    const bool verified = !certificates.empty() && certificates.size() == size_t(chain.size()) &&
                          verify(certificates, host);
    ERR_clear_error(); // a refusal leaves OpenSSL's reasons behind; they are not this thread's
    return verified;
}
