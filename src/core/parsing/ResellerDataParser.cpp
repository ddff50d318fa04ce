/*
 * Turns the JSON text of the reseller tables into a ResellerData, or into an error text for the
 * user. The syntax is checked first, then the tables are read one after the other through
 * JsonTables. The first missing or incomplete part throws Unusable, which parse() catches and
 * turns into the error, so a result never holds half-read tables.
 */
#include "ResellerDataParser.h"

#include "lang/TLangChanger.h"

#include <functional>
#include <optional>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Thrown inside this file only, to leave a nested read with its cause.
struct Unusable {
    QString cause;
};

// Typed access to the parts of the root object. It keeps only references, so the root and the
// translator must outlive it.
class JsonTables {
public:
    JsonTables(const QJsonObject &root, const TLangChanger &translator)
        : m_root(root), m_translator(translator)
    {
    }

    // Reads a whole list or throws; readRow returns nothing for an unusable row. An empty list is
    // accepted and gives no rows.
    template <typename Row>
    QList<Row> list(const QString &name,
                    const std::function<std::optional<Row>(const QJsonValue &)> &readRow) const
    {
        const QJsonValue value = m_root.value(name);
        if (!value.isArray())
            fail(translated("the list ") + name + translated(" is missing or is not a list"));
        QList<Row> rows;
        const QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i) {
            std::optional<Row> row = readRow(array.at(i));
            // Entries are counted from 1 for the reader: if the second sender has no tag, the
            // cause names entry 2 of senderAddresses.
            if (!row)
                fail(translated("entry ") + QString::number(i + 1) + translated(" of the list ") +
                     name + translated(" is incomplete"));
            rows.append(std::move(*row));
        }
        return rows;
    }

    ResellerData::LinkHosts linkHosts() const
    {
        const QString name = QStringLiteral("linkHosts");
        // A missing or wrongly typed entry turns into an empty object here, so the check below
        // covers it together with a missing host.
        const QJsonObject hosts = m_root.value(name).toObject();
        const auto userInfo = text(hosts, QStringLiteral("userInfo"));
        const auto shopRating = text(hosts, QStringLiteral("shopRating"));
        if (!userInfo || !shopRating)
            fail(translated("the entry ") + name + translated(" is missing or incomplete"));
        return {*userInfo, *shopRating};
    }

    // A text that is present and not empty.
    static std::optional<QString> text(const QJsonValue &value)
    {
        // toString() gives an empty text for a value that is no string, so a number is refused
        // just like a missing value.
        const QString text = value.toString();
        if (text.isEmpty())
            return std::nullopt;
        return text;
    }
    static std::optional<QString> text(const QJsonObject &object, const QString &name)
    {
        return text(object.value(name));
    }

    // Either returns a reseller or throws, never an empty optional, so the caller may dereference
    // the result unchecked. Throwing here also lets the error name the unknown tag instead of just
    // calling the entry incomplete.
    std::optional<Reseller> reseller(const QString &tag) const
    {
        for (Reseller reseller : {Reseller::Avangate, Reseller::Shareit, Reseller::PayPro,
                                  Reseller::AllSoft, Reseller::SoftKey}) {
            if (resellerTag(reseller) == tag)
                return reseller;
        }
        fail(translated("unknown reseller tag ") + tag);
    }

    // Being noreturn, it lets callers use their optionals after the check without another branch.
    [[noreturn]] static void fail(QString cause) { throw Unusable{std::move(cause)}; }
    QString translated(const char *text) const
    {
        return m_translator.TranslateMessage(QString::fromLatin1(text));
    }

private:
    const QJsonObject &m_root;
    const TLangChanger &m_translator;
};

// With several faults in one file, the reported one is the first in reading order: senders,
// titles, suffixes, codes, then the link hosts.
ResellerData readTables(const JsonTables &json)
{
    using Data = ResellerData;
    auto senders = json.list<Data::SenderAddress>(
        QStringLiteral("senderAddresses"),
        [&](const QJsonValue &row) -> std::optional<Data::SenderAddress> {
            const auto address = JsonTables::text(row[QLatin1String("address")]);
            const auto tag = JsonTables::text(row[QLatin1String("tag")]);
            if (!address || !tag)
                return std::nullopt;
            return Data::SenderAddress{*address, *json.reseller(*tag)};
        });
    auto titles = json.list<Data::ProductTitleRow>(
        QStringLiteral("productTitleRows"),
        [](const QJsonValue &row) -> std::optional<Data::ProductTitleRow> {
            const auto test = JsonTables::text(row[QLatin1String("test")]);
            // The replacement may be an empty text, unlike the test, so only its type is checked.
            const QJsonValue replacement = row[QLatin1String("replacement")];
            if (!test || !replacement.isString())
                return std::nullopt;
            return Data::ProductTitleRow{*test, replacement.toString()};
        });
    auto suffixes = json.list<QString>(QStringLiteral("softkeySuffixes"),
                                       [](const QJsonValue &row) { return JsonTables::text(row); });
    auto codes = json.list<Data::ProductCode>(
        QStringLiteral("productCodes"),
        [](const QJsonValue &row) -> std::optional<Data::ProductCode> {
            const auto fragment = JsonTables::text(row[QLatin1String("fragment")]);
            const auto code = JsonTables::text(row[QLatin1String("code")]);
            if (!fragment || !code)
                return std::nullopt;
            return Data::ProductCode{*fragment, *code};
        });
    return Data(std::move(senders), std::move(titles), json.linkHosts(), std::move(suffixes),
                std::move(codes));
}

} // namespace

ResellerDataParser::Result ResellerDataParser::parse(const QByteArray &json) const
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        return {{},
                error.errorString() + m_translator.TranslateMessage(QStringLiteral(" at offset ")) +
                    QString::number(error.offset)};
    }
    if (!document.isObject())
        return {{}, m_translator.TranslateMessage(QStringLiteral("the file holds no JSON object"))};
    // Kept in a named variable because JsonTables refers to it during the whole read.
    const QJsonObject root = document.object();
    try {
        return {readTables(JsonTables(root, m_translator)), {}};
    } catch (const Unusable &unusable) {
        return {{}, unusable.cause};
    }
}
