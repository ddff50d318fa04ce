/*
 * Runs a table of argument lists through CliArguments::read() and checks the result, the help
 * state, the operands, the options taken and the error text. Qt Test calls read() once for each
 * row that read_data() adds, and the row's columns are fetched by name, so names and types must
 * agree in both. Operands are collected by the reader, while options go to a callback that accepts
 * or rejects each one.
 */
#include "CliArguments.h"

#include <QTest>
#include <QTextStream>

// The argument preamble that every command of quorvix-cli shares.
class TestCliArguments : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void read_data();
    void read();
};

void TestCliArguments::read_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("help");
    QTest::addColumn<QStringList>("operands");
    QTest::addColumn<QStringList>("taken"); // "name=value" of each option taken
    QTest::addColumn<QString>("error");

    const QStringList none;
    QTest::newRow("operands and a flag")
        << QStringList{"a.eml", "--flag", "-", "b.eml"} << true << false
        << QStringList{"a.eml", "-", "b.eml"} << QStringList{"--flag"} << QString();
    // A token after an option that needs a value is taken even if it starts with a dash, so
    // "-y.txt" becomes the value of "--template".
    QTest::newRow("value after the option")
        << QStringList{"-t", "x.txt", "--template", "-y.txt", "a.eml"} << true << false
        << QStringList{"a.eml"} << QStringList{"-t=x.txt", "--template=-y.txt"} << QString();
    QTest::newRow("value after =")
        << QStringList{"--template=x.txt", "a.eml"} << true << false << QStringList{"a.eml"}
        << QStringList{"--template=x.txt"} << QString();
    QTest::newRow("everything after -- is an operand")
        << QStringList{"--", "--flag", "-h"} << true << false << QStringList{"--flag", "-h"} << none
        << QString();
    // Help counts as success: "a.eml" is kept and "--unknown" raises no error, because reading has
    // already stopped.
    QTest::newRow("help ends the reading") << QStringList{"a.eml", "--help", "--unknown"} << true
                                           << true << QStringList{"a.eml"} << none << QString();
    QTest::newRow("value missing")
        << QStringList{"a.eml", "-t"} << false << false << QStringList{"a.eml"} << none
        << "quorvix-cli: cmd: option '-t' needs a value\n";
    QTest::newRow("unknown option named as given")
        << QStringList{"--flag=1"} << false << false << none << none
        << "quorvix-cli: cmd: unknown option '--flag=1'\n";
}

void TestCliArguments::read()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, ok);
    QFETCH(bool, help);
    QFETCH(QStringList, operands);
    QFETCH(QStringList, taken);
    QFETCH(QString, error);

    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    CliArguments reader(QStringLiteral("cmd"), {outStream, errStream});
    QStringList options;
    // "--flag" takes no value, "-t" and "--template" take one; anything else is unknown.
    const bool read = reader.read(arguments, [&options](CliArguments::Option &option) {
        // The isFlag() test makes "--flag=1" fall through to reportUnknown(), as the last row
        // expects.
        if (option.name() == u"--flag" && option.isFlag()) {
            options << option.name();
            return true;
        }
        if (option.name() != u"-t" && option.name() != u"--template")
            return option.reportUnknown();
        const std::optional<QString> value = option.value();
        // Both spellings are recorded alike, so "-t", "x.txt" gives "-t=x.txt".
        if (value)
            options << option.name() + QLatin1Char('=') + *value;
        return value.has_value();
    });
    errStream.flush();
    QCOMPARE(read, ok);
    QCOMPARE(reader.help(), help);
    QCOMPARE(reader.operands(), operands);
    QCOMPARE(options, taken);
    // Only the first line of err is compared with an expected error, so more lines may follow it;
    // without one, err must be empty.
    if (error.isEmpty())
        QCOMPARE(err, QString());
    else
        QCOMPARE(err.section(QLatin1Char('\n'), 0, 0) + QLatin1Char('\n'), error);
    // Holds for the help row too: reading sets help() but prints nothing to out.
    QCOMPARE(out, QString());
}

QTEST_MAIN(TestCliArguments)
#include "tst_cliarguments.moc"
