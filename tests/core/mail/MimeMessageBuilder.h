#pragma once

#include <QByteArray>
#include <QList>
#include <utility>

// Builds the bytes of an Internet message for tests: a plain order notification by default,
// changed by named overrides. Header lines end with CR LF; the body is taken as given.
//
//   MimeMessageBuilder().header("Subject", "=?utf-8?B?...?=").without("Date").build()
class MimeMessageBuilder {
public:
    MimeMessageBuilder();

    // Replaces the value of header `name` (letter case ignored), or appends the header.
    // The value goes in as bytes: 8-bit and folded values are written as given.
    MimeMessageBuilder &header(const QByteArray &name, const QByteArray &value);
    MimeMessageBuilder &without(const QByteArray &name);
    MimeMessageBuilder &contentType(const QByteArray &value)
    {
        return header("Content-Type", value);
    }
    MimeMessageBuilder &transferEncoding(const QByteArray &value)
    {
        return header("Content-Transfer-Encoding", value);
    }
    MimeMessageBuilder &body(const QByteArray &bytes);

    QByteArray build() const;

    // The order numbered `number` of the tests that fill mailboxes: subject "Order N", body
    // "Order: N" and "Customer: Buyer N".
    static QByteArray numberedOrder(int number);
    // The orders `first` to `first + count - 1`.
    static QList<QByteArray> numberedOrders(int first, int count);

private:
    QList<std::pair<QByteArray, QByteArray>> m_headers;
    QByteArray m_body;
};
