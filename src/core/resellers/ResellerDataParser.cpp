/*
 * Turns JSON bytes into the reseller tables, or into one translated cause when anything in them is
 * unusable. The parser first checks the syntax and the root object, then lets a reader object
 * fetch the four lists and the link hosts by name. Row lambdas convert single entries and return
 * nothing for a bad one, which the list reader turns into a message with the entry's position. The
 * reader object holds the first cause across all these reads, and the parser checks it at the end,
 * so a partly read set of tables is never returned as a success.
 */
#include "ResellerDataParser.h"

#include "common/MessageTranslator.h"

#include <functional>
#include <optional>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Reads the lists of the root object. The first problem found is kept as the cause; after it,
// every read returns nothing.
class JsonTables {
public:
    // Both arguments are kept by reference, so the root object must be a variable that lives as
    // long as this reader.
    JsonTables(const QJsonObject &root, const MessageTranslator &translator)
        : m_root(root), m_translator(translator)
    {
    }

    const QString &cause() const { return m_cause; }

    // Reads one named list through a converter for single entries. An empty array is valid and
    // gives no rows; a missing name or a value of another type is a problem.
    template <typename Row>
    QList<Row> list(const QString &name,
                    const std::function<std::optional<Row>(const QJsonValue &)> &readRow)
    {
        const QJsonValue value = m_root.value(name);
        if (!value.isArray()) {
            fail(translated("the list ") + name + translated(" is missing or is not a list"));
            return {};
        }
        QList<Row> rows;
        const QJsonArray array = value.toArray();
        // The cause is part of the condition, so a problem found in an earlier list leaves this
        // one empty without converting its entries.
        for (qsizetype i = 0; i < array.size() && m_cause.isEmpty(); ++i) {
            std::optional<Row> row = readRow(array.at(i));
            if (!row) {
                // Positions are reported from 1: a bad entry at index 0 is called entry 1. If the
                // converter has already recorded a more exact cause, fail() ignores this one.
                fail(translated("entry ") + QString::number(i + 1) + translated(" of the list ") +
                     name + translated(" is incomplete"));
                return {};
            }
            rows.append(std::move(*row));
        }
        return rows;
    }

    ResellerData::LinkHosts linkHosts()
    {
        const QString name = QStringLiteral("linkHosts");
        // toObject() gives an empty object for a missing or differently typed value, so both
        // lookups then fail and one message covers these cases.
        const QJsonObject hosts = m_root.value(name).toObject();
        const auto userInfo = text(hosts.value(QLatin1String("userInfo")));
        const auto shopRating = text(hosts.value(QLatin1String("shopRating")));
        if (!userInfo || !shopRating) {
            fail(translated("the entry ") + name + translated(" is missing or incomplete"));
            return {};
        }
        return {*userInfo, *shopRating};
    }

    // Compares the tag exactly with the tag text of each of the five resellers. Reseller::None is
    // not among them, so a row cannot be assigned to it.
    std::optional<Reseller> reseller(const QString &tag)
    {
        for (Reseller reseller : {Reseller::Avangate, Reseller::Shareit, Reseller::PayPro,
                                  Reseller::AllSoft, Reseller::SoftKey}) {
            if (resellerTag(reseller) == tag)
                return reseller;
        }
        // Recorded before the row is rejected, so that this cause, which names the tag, wins over
        // the general message about an incomplete entry.
        fail(translated("unknown reseller tag ") + tag);
        return std::nullopt;
    }

    // A text that is present and not empty.
    static std::optional<QString> text(const QJsonValue &value)
    {
        // toString() gives an empty text for any value that is not a string, so a number, a null
        // and a missing key are rejected just like "".
        const QString text = value.toString();
        if (text.isEmpty())
            return std::nullopt;
        return text;
    }

private:
    // Later problems often follow from the first, so the first is kept and the rest are dropped.
    void fail(const QString &cause)
    {
        if (m_cause.isEmpty())
            m_cause = cause;
    }

    QString translated(const char *text) const
    {
        return m_translator.translate(QString::fromLatin1(text));
    }

    const QJsonObject &m_root;
    const MessageTranslator &m_translator;
    QString m_cause;
};

// Reads the tables one after the other; this order decides which problem is reported when the file
// has several. The result is meaningful only while the reader's cause is empty.
ResellerData readTables(JsonTables &json)
{
    using Data = ResellerData;
    // Indexing an entry that is not an object gives an undefined value, so such an entry ends up
    // as incomplete too.
    const auto field = [](const QJsonValue &row, const char *name) {
        return JsonTables::text(row[QLatin1String(name)]);
    };
    auto senders = json.list<Data::SenderAddress>(
        QStringLiteral("senderAddresses"),
        [&](const QJsonValue &row) -> std::optional<Data::SenderAddress> {
            const auto address = field(row, "address");
            const auto tag = field(row, "tag");
            if (!address || !tag)
                return std::nullopt;
            const std::optional<Reseller> reseller = json.reseller(*tag);
            if (!reseller)
                return std::nullopt;
            return Data::SenderAddress{*address, *reseller};
        });
    auto titles = json.list<Data::ProductTitleRow>(
        QStringLiteral("productTitleRows"),
        [&](const QJsonValue &row) -> std::optional<Data::ProductTitleRow> {
            const auto test = field(row, "test");
            // The replacement may be empty but has to be present as a string, so its type is
            // checked instead of using the non-empty test.
            const QJsonValue replacement = row[QLatin1String("replacement")];
            if (!test || !replacement.isString())
                return std::nullopt;
            return Data::ProductTitleRow{*test, replacement.toString()};
        });
    const Data::LinkHosts hosts = json.linkHosts();
    // The entries here are plain strings, not objects, so the text check itself serves as the
    // converter.
    auto suffixes = json.list<QString>(QStringLiteral("softkeySuffixes"), &JsonTables::text);
    auto codes = json.list<Data::ProductCode>(
        QStringLiteral("productCodes"),
        [&](const QJsonValue &row) -> std::optional<Data::ProductCode> {
            const auto fragment = field(row, "fragment");
            const auto code = field(row, "code");
            if (!fragment || !code)
                return std::nullopt;
            return Data::ProductCode{*fragment, *code};
        });
    return Data(std::move(senders), std::move(titles), hosts, std::move(suffixes),
                std::move(codes));
}

} // namespace

ResellerDataParser::Result ResellerDataParser::parse(const QByteArray &json) const
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        return {{},
                error.errorString() + m_translator.translate(QStringLiteral(" at offset ")) +
                    QString::number(error.offset)};
    }
    // Valid JSON may also have an array as its root; it passes the syntax check and is refused
    // here.
    if (!document.isObject())
        return {{}, m_translator.translate(QStringLiteral("the file holds no JSON object"))};
    // Named variable on purpose: the reader below refers to it, and a temporary would be gone
    // before the first lookup.
    const QJsonObject root = document.object();
    JsonTables tables(root, m_translator);
    ResellerData data = readTables(tables);
    // Tables read before the problem are dropped as well; the caller gets either the complete set
    // or the cause.
    if (!tables.cause().isEmpty())
        return {{}, tables.cause()};
    return {std::move(data), {}};
}
