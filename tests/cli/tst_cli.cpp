#include "TestEnvironment.h"
#include "common/AppInfo.h"

#include <QProcess>
#include <QTest>

// The built quorvix-cli, run as a user would run it.
class TestCli : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void options_data();
    void options();

private:
    struct Result {
        int exitCode;
        QString out;
        QString err;
    };
    static Result run(const QStringList &arguments);
};

TestCli::Result TestCli::run(const QStringList &arguments)
{
    QProcess process;
    process.start(TestEnvironment::binDir() + QStringLiteral("/quorvix-cli"), arguments);
    if (!process.waitForFinished(60000))
        return {-1, {}, process.errorString()};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

void TestCli::options_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("stdoutPart");
    QTest::addColumn<QString>("stderrPart");

    const QString version = QStringLiteral("Quorvix ") + AppInfo::versionText() + QLatin1Char('\n');
    QTest::newRow("--version") << QStringList{"--version"} << 0 << version << "";
    QTest::newRow("-v") << QStringList{"-v"} << 0 << version << "";
    QTest::newRow("--help") << QStringList{"--help"} << 0 << "Usage: quorvix-cli" << "";
    QTest::newRow("nothing") << QStringList() << 2 << "" << "Usage: quorvix-cli";
    QTest::newRow("unknown") << QStringList{"--frobnicate"} << 2 << "" << "'--frobnicate'";
}

void TestCli::options()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, stdoutPart);
    QFETCH(QString, stderrPart);
    const Result result = run(arguments);
    QCOMPARE(result.exitCode, exitCode);
    QVERIFY2(result.out.contains(stdoutPart), qPrintable(result.out));
    QVERIFY2(result.err.contains(stderrPart), qPrintable(result.err));
    if (stdoutPart.startsWith(QLatin1String("Quorvix ")))
        QCOMPARE(result.out, stdoutPart);
}

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
