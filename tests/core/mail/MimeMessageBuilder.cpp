#include "MimeMessageBuilder.h"

MimeMessageBuilder::MimeMessageBuilder()
    : m_headers{{"From", "Jane Doe <jane@example.test>"},
                {"To", "orders@example.test"},
                {"Subject", "Order 1001"},
                {"Date", "Tue, 05 Mar 2024 14:30:00 +0000"},
                {"MIME-Version", "1.0"},
                {"Content-Type", "text/plain; charset=utf-8"},
                {"Content-Transfer-Encoding", "8bit"}},
      m_body("Order: 1001\r\nTotal: 25.00 EUR\r\n")
{
}

MimeMessageBuilder &MimeMessageBuilder::header(const QByteArray &name, const QByteArray &value)
{
    // Bound by reference, so the new value lands in the list and the header keeps its place.
    // Returning at the first match is enough, as no name is ever added twice.
    for (auto &[existing, existingValue] : m_headers) {
        if (existing.compare(name, Qt::CaseInsensitive) == 0) {
            existingValue = value;
            return *this;
        }
    }
    m_headers.append({name, value});
    return *this;
}

MimeMessageBuilder &MimeMessageBuilder::without(const QByteArray &name)
{
    m_headers.removeIf(
        [&](const auto &h) { return h.first.compare(name, Qt::CaseInsensitive) == 0; });
    return *this;
}

MimeMessageBuilder &MimeMessageBuilder::body(const QByteArray &bytes)
{
    m_body = bytes;
    return *this;
}

QByteArray MimeMessageBuilder::build() const
{
    QByteArray message;
    for (const auto &[name, value] : m_headers)
        message += name + ": " + value + "\r\n";
    // The empty line that ends the headers is written even when there are none; the body gets no
    // line end of its own.
    return message + "\r\n" + m_body;
}

QByteArray MimeMessageBuilder::numberedOrder(int number)
{
    const QByteArray text = QByteArray::number(number);
    return MimeMessageBuilder()
        .header("Subject", "Order " + text)
        .body("Order: " + text + "\r\nCustomer: Buyer " + text + "\r\n")
        .build();
}

QList<QByteArray> MimeMessageBuilder::numberedOrders(int first, int count)
{
    QList<QByteArray> orders;
    for (int number = first; number < first + count; ++number)
        orders << numberedOrder(number);
    return orders;
}
