/*
 * Checks which folders AppInfo::dataFolders() lists, and in what order, for a given program
 * folder, for an empty one and for the running program. The configured folder differs between
 * builds, so the tests take it from configuredDataFolder() instead of spelling it out.
 */
#include "common/AppInfo.h"

#include <QCoreApplication>
#include <QTest>

class TestAppInfo : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void dataFoldersOfAnInstalledProgram();
    void dataFoldersWithoutAProgramFolder();
    void dataFoldersOfThisProgram();
};

// The folder the build was configured to install data into: the last place looked at.
static QString configuredDataFolder()
{
    return AppInfo::dataFolders(QString()).constLast();
}

void TestAppInfo::dataFoldersOfAnInstalledProgram()
{
    const QStringList folders = AppInfo::dataFolders(QStringLiteral("/opt/moved/bin/"));
    // The program's own folder comes first, then the share folder beside bin.
    QCOMPARE(folders.mid(0, 2), QStringList({QStringLiteral("/opt/moved/bin/"),
                                             QStringLiteral("/opt/moved/share/quorvix/")}));
    QCOMPARE(folders.size(), 3);
    QCOMPARE(folders.last(), configuredDataFolder());
}

void TestAppInfo::dataFoldersWithoutAProgramFolder()
{
    const QStringList folders = AppInfo::dataFolders(QString());
    QCOMPARE(folders.size(), 1);
    QVERIFY2(folders.first().startsWith(QLatin1Char('/')), qPrintable(folders.first()));
    QVERIFY2(folders.first().endsWith(QLatin1String("/share/quorvix/")),
             qPrintable(folders.first()));
}

void TestAppInfo::dataFoldersOfThisProgram()
{
    // A program installed where the build was configured to go looks in that folder once.
    const QString configured = configuredDataFolder();
    // sizeof counts the closing NUL, hence the - 1: 14 characters come off, so /usr/share/quorvix/
    // would become /usr/ and then /usr/bin/.
    const QString programFolder =
        configured.chopped(int(sizeof("share/quorvix/") - 1)) + QStringLiteral("bin/");
    QCOMPARE(AppInfo::dataFolders(programFolder), QStringList({programFolder, configured}));

    // applicationDirPath() has no slash at its end, but the listed folders do.
    QCOMPARE(AppInfo::dataFolders().first(),
             QCoreApplication::applicationDirPath() + QLatin1Char('/'));
}

QTEST_GUILESS_MAIN(TestAppInfo)
#include "tst_appinfo.moc"
