// One re-run of the template workbench: a 50-rule template applied to a message of 1 MB through
// the parsing run's steps with the rule scan's trace (runTemplateTrial), every field's reason put
// in words and the row's cells made, as the window does after each edit. The message is loaded
// once, as the window holds it. Beside it the parsing run's own steps on the same message (no
// trace), for what the trace costs.
// Usage: bench_trial [--rounds 20] [--size 1000000]
// Exit code 0 when the median re-run of every message takes at most 50 ms of processor time.
#include "../BenchClock.h"
#include "common/MessageTranslator.h"
#include "mail/MessageLoader.h"
#include "parsing/MessagePipeline.h"
#include "parsing/TemplateTrial.h"
#include "resellers/ResellerDataLoader.h"
#include "rules/RuleList.h"

#include <cstdio>
#include <functional>
#include <QCoreApplication>
#include <QStringEncoder>

namespace {

constexpr double kTargetSeconds = 0.050;

class English : public MessageTranslator {
public:
    QString translate(const QString &text) const override { return text; }
};

// A message of about `size` bytes and the 50-rule template that reads it.
struct Case {
    const char *name;
    QByteArray bytes;
    QString fileName;
    QStringList rules;
};

// How one kind of message writes its "label: value" lines and how a rule reads them.
struct Layout {
    const char *name;
    QByteArray from;
    QByteArray headers;    // Content-Type and Content-Transfer-Encoding
    QString separator;     // between label and value in the message
    QString ruleSeparator; // the same in the template
    QString lineEnd;       // after the value (HTML: "<br>")
    const char *codec = "UTF-8";
    bool oneLine = false; // no line breaks at all
};

// 20 prefix rules, 15 delimited rules and 5 context rules spread over the message (the last ones
// near its end), and 10 rules that find nothing, so that they scan it whole.
QStringList templateFor(const Layout &layout, int labels)
{
    QStringList rules = {QStringLiteral("Order notification template")};
    const auto label = [labels](int i) {
        return QStringLiteral("Label %1").arg(i * labels / 41);
    };
    for (int i = 1; i <= 20; ++i)
        rules << label(i) + layout.ruleSeparator + QStringLiteral("{{Prefix%1}}").arg(i);
    for (int i = 21; i <= 35; ++i)
        rules << label(i) + layout.ruleSeparator + QStringLiteral("{{Delimited%1}} EUR").arg(i);
    for (int i = 36; i <= 40; ++i)
        rules << QStringLiteral("Section %1").arg(i * labels / 41 / 50 * 50)
              << QStringLiteral("{{Context%1}}").arg(i);
    for (int i = 1; i <= 10; ++i)
        rules << QStringLiteral("Missing label %1").arg(i) + layout.ruleSeparator +
                     QStringLiteral("{{Missing%1}}").arg(i);
    return rules;
}

Case caseOf(const Layout &layout, qsizetype size)
{
    QString body;
    int labels = 0;
    // HTML written without line breaks gives the whole body as one line.
    const QString lineBreak = layout.oneLine ? QString() : QStringLiteral("\r\n");
    while (body.size() < size) {
        body += QStringLiteral("Label %1%2%3.00 EUR for the item of line %1%4")
                    .arg(labels)
                    .arg(layout.separator)
                    .arg(labels % 997)
                    .arg(layout.lineEnd) +
                lineBreak;
        if (labels % 50 == 0)
            body += QStringLiteral("Section %1%2%3The text of section %1%2%3")
                        .arg(labels)
                        .arg(layout.lineEnd, lineBreak);
        ++labels;
    }
    const QByteArray encoded = QStringEncoder(layout.codec).encode(body);
    const QByteArray bytes = "From: Orders <" + layout.from +
                             ">\r\n"
                             "Subject: Order No. 123 - \"Quorvix Pro\" [NEW]\r\n"
                             "Date: Tue, 05 Mar 2024 15:30:00 +0100\r\n"
                             "MIME-Version: 1.0\r\n" +
                             layout.headers + "\r\n" + encoded;
    return {layout.name, bytes, QStringLiteral("order.eml"), templateFor(layout, labels)};
}

QList<Case> cases(qsizetype size)
{
    const QByteArray plain = "Content-Type: text/plain; charset=UTF-8\r\n"
                             "Content-Transfer-Encoding: 8bit\r\n";
    return {
        caseOf({"plain text, UTF-8", "jane@shop.example", plain, ": ", ": ", ""}, size),
        caseOf({"soft spaces (=20) on every line", "jane@shop.example", plain, ":=20", ": ", ""},
               size),
        caseOf({"ShareIt: blank runs collapsed on every line", "processing@shareit.com", plain,
                "  =  ", " = ", ""},
               size),
        caseOf({"AllSoft: HTML in windows-1251, re-read and rewritten", "sales@allsoft.ru",
                "Content-Type: text/html; charset=windows-1251\r\n", ": ", ": ", "<br>",
                "windows-1251"},
               size),
        caseOf({"HTML without line breaks: one line of 1 MB", "jane@shop.example",
                "Content-Type: text/html; charset=UTF-8\r\n", ": ", ": ", "<br>", "UTF-8", true},
               size),
    };
}

// Processor seconds of `work`, median and largest over `rounds`.
std::pair<double, double> measure(int rounds, const std::function<void()> &work)
{
    std::vector<double> seconds;
    for (int round = 0; round < rounds; ++round) {
        const double start = BenchClock::threadCpu();
        work();
        seconds.push_back(BenchClock::threadCpu() - start);
    }
    return {BenchClock::median(seconds), *std::max_element(seconds.begin(), seconds.end())};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    int rounds = 20;
    qsizetype size = 1000000;
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == u"--rounds")
            rounds = args[i + 1].toInt();
        else if (args[i] == u"--size")
            size = args[i + 1].toLongLong();
    }
    const English translator;
    const ResellerDataLoader::Result resellers =
        ResellerDataLoader({QStringLiteral(QUORVIX_SOURCE_DATA_DIR "/")},
                           QStringLiteral("/nonexistent"), translator)
            .load();
    const MessagePipeline::Options options;
    bool met = true;
    std::printf("%-55s %8s %7s %6s %6s | %9s %9s | %9s | %9s\n", "message", "bytes", "lines",
                "rules", "found", "trial med", "trial max", "run med", "load med");
    for (const Case &c : cases(size)) {
        LoadedMessage message;
        const auto [load, loadMax] =
            measure(rounds, [&] { message = MessageLoader::fromBytes(c.bytes, c.fileName); });
        TrialResult last;
        const auto [trial, trialMax] = measure(rounds, [&] {
            last = runTemplateTrial({c.rules}, message, resellers.data, options);
            QStringList whys;
            for (qsizetype i = 0; i < last.fields.size(); ++i)
                whys << last.why(i, translator);
            const QList<FieldValue> cells = last.fieldCells();
            if (whys.size() != cells.size())
                std::fprintf(stderr, "fields and cells differ\n");
        });
        const auto [run, runMax] = measure(rounds, [&] {
            const MessagePipeline pipeline(resellers.data, options);
            RuleList rules(c.rules);
            PreparedMessage prepared = pipeline.prepare(message);
            pipeline.advance(rules, prepared);
            pipeline.extract(prepared, rules);
        });
        const auto found = std::count_if(last.fields.begin(), last.fields.end(), [](const auto &f) {
            return f.outcome == FieldExplanation::Outcome::Found;
        });
        std::printf("%-55s %8lld %7lld %6lld %6lld | %6.1f ms %6.1f ms | %6.1f ms | %6.1f ms\n",
                    c.name, static_cast<long long>(c.bytes.size()),
                    static_cast<long long>(last.lines.size()),
                    static_cast<long long>(last.fields.size()), static_cast<long long>(found),
                    trial * 1e3, trialMax * 1e3, run * 1e3, load * 1e3);
        met = met && trial <= kTargetSeconds && !last.skipped;
    }
    std::printf("target: a re-run within %.0f ms of processor time: %s\n", kTargetSeconds * 1e3,
                met ? "met" : "missed");
    return met ? 0 : 1;
}
