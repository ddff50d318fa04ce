/*
 * Checks how an output path is built from a folder, a name and an extension, or taken from a whole
 * file path, and how the path of a time-stamped backup follows from either. The checks come in
 * pairs: a function ending in _data() fills a table, and Qt Test runs the function without that
 * ending once for each row, where QFETCH reads the cells back by column name. Windows and other
 * systems treat folder texts differently, so Q_OS_WIN picks the matching rows at compile time. All
 * inputs are plain texts and fixed moments, so the rows need no files on disk.
 */
#include "export/OutputTarget.h"

#include <QDir>
#include <QTest>

class TestOutputTarget : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void completeFolder_data();
    void completeFolder();
    void outputPath_data();
    void outputPath();
    void backupPath_data();
    void backupPath();
    void fromFile_data();
    void fromFile();
};

void TestOutputTarget::completeFolder_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("completed");
    QTest::newRow("empty stays empty") << ""
                                       << "";
#ifdef Q_OS_WIN
    QTest::newRow("backslash at the end stays") << "C:\\Out\\"
                                                << "C:\\Out\\";
    // On Windows "D:" means the current directory of drive D. A backslash added here would turn it
    // into the root of the drive, so the text has to stay as it is.
    QTest::newRow("drive with colon stays") << "D:"
                                            << "D:";
    QTest::newRow("drive root stays") << "D:\\"
                                      << "D:\\";
    // One letter alone gains both colon and backslash, "D" to "D:\", and keeps its case. A digit
    // cannot name a drive, so "7" below is completed as an ordinary folder.
    QTest::newRow("single letter is a drive root") << "D"
                                                   << "D:\\";
    QTest::newRow("single lower-case letter is a drive root") << "d"
                                                              << "d:\\";
    QTest::newRow("single digit is a folder") << "7"
                                              << "7\\";
    QTest::newRow("folder gets a backslash") << "C:\\Out"
                                             << "C:\\Out\\";
    // A forward slash also ends a folder on Windows, so no backslash may be added after it.
    QTest::newRow("slash at the end stays") << "C:/Out/"
                                            << "C:/Out/";
#else
    QTest::newRow("slash at the end stays") << "/home/u/out/"
                                            << "/home/u/out/";
    QTest::newRow("root stays") << "/"
                                << "/";
    QTest::newRow("folder gets a slash") << "/home/u/out"
                                         << "/home/u/out/";
    QTest::newRow("single letter is a relative folder") << "D"
                                                        << "D/";
    // Drives exist on Windows only; here "D:" is a folder like any other and gets its slash.
    QTest::newRow("colon is an ordinary character") << "D:"
                                                    << "D:/";
    // The folder is the two characters "a" and backslash. The backslash belongs to the name and
    // does not end the folder, so a slash still follows.
    QTest::newRow("backslash is an ordinary character") << "a\\"
                                                        << "a\\/";
    QTest::newRow("relative folder gets a slash") << "out/2024"
                                                  << "out/2024/";
#endif
}

void TestOutputTarget::completeFolder()
{
    QFETCH(QString, folder);
    QFETCH(QString, completed);
    QCOMPARE(OutputTarget::completeFolder(folder), completed);
}

void TestOutputTarget::outputPath_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("path");
    // The empty folder must add no separator: "/Orders.txt" would be in the root directory instead
    // of the current one.
    QTest::newRow("empty folder is the current directory") << ""
                                                           << "Orders"
                                                           << "txt"
                                                           << "Orders.txt";
#ifdef Q_OS_WIN
    QTest::newRow("drive letter alone") << "D"
                                        << "Orders"
                                        << "csv"
                                        << "D:\\Orders.csv";
    // Follows from "D:" being left alone: the result is relative to the current directory of the
    // drive, unlike the row above, where "D" leads to the root.
    QTest::newRow("drive with colon") << "D:"
                                      << "Orders"
                                      << "csv"
                                      << "D:Orders.csv";
    QTest::newRow("folder") << "C:\\Out"
                            << "Orders"
                            << "xlsx"
                            << "C:\\Out\\Orders.xlsx";
#else
    QTest::newRow("folder without slash") << "/srv/out"
                                          << "Orders"
                                          << "csv"
                                          << "/srv/out/Orders.csv";
    QTest::newRow("folder with slash") << "/srv/out/"
                                       << "Orders"
                                       << "xlsx"
                                       << "/srv/out/Orders.xlsx";
#endif
    // QDir::separator() fills in %1, so one row serves all systems: "out/MyFile.TXT" or, on
    // Windows, "out\MyFile.TXT".
    QTest::newRow("name and extension keep their case")
        << "out"
        << "MyFile"
        << "TXT" << QStringLiteral("out%1MyFile.TXT").arg(QDir::separator());
    // A dot inside the name is not taken for the start of an extension: "a b.c" and "csv" give "a
    // b.c.csv", with nothing cut off or replaced.
    QTest::newRow("dots and blanks in the name")
        << "out"
        << "a b.c"
        << "csv" << QStringLiteral("out%1a b.c.csv").arg(QDir::separator());
}

void TestOutputTarget::outputPath()
{
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(QString, extension);
    QFETCH(QString, path);
    QCOMPARE(OutputTarget::fromSettings(folder, name, extension).filePath(), path);
}

void TestOutputTarget::backupPath_data()
{
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("backup");
    const QDate march5(2024, 3, 5);
    // The stamp is day-month-year, then the time, each field padded to two digits: 5 March 2024,
    // 14:07:09 becomes "05-03-24 14-07-09". Hyphens separate the time fields because Windows
    // allows no colon in a file name.
    QTest::newRow("afternoon, two-digit fields") << QDateTime(march5, QTime(14, 7, 9)) << "Orders"
                                                 << "txt"
                                                 << "Orders_backup_05-03-24 14-07-09.txt";
    QTest::newRow("midnight is hour 00") << QDateTime(march5, QTime(0, 0, 0)) << "Orders"
                                         << "csv"
                                         << "Orders_backup_05-03-24 00-00-00.csv";
    QTest::newRow("last second of the year")
        << QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)) << "R"
        << "xlsx"
        << "R_backup_31-12-99 23-59-59.xlsx";
    // Only the last two digits of the year are written, so 2100 gives "00".
    QTest::newRow("year 2100 keeps two digits")
        << QDateTime(QDate(2100, 1, 2), QTime(3, 4, 5)) << "R"
        << "mdb"
        << "R_backup_02-01-00 03-04-05.mdb";
    // The fraction is cut, not rounded: 14:07:09.999 still gives second 09, not 10.
    QTest::newRow("milliseconds are dropped") << QDateTime(march5, QTime(14, 7, 9, 999)) << "Orders"
                                              << "txt"
                                              << "Orders_backup_05-03-24 14-07-09.txt";
    QTest::newRow("empty file name") << QDateTime(march5, QTime(14, 7, 9)) << ""
                                     << "mdb"
                                     << "_backup_05-03-24 14-07-09.mdb";
}

void TestOutputTarget::backupPath()
{
    QFETCH(QDateTime, moment);
    QFETCH(QString, name);
    QFETCH(QString, extension);
    QFETCH(QString, backup);
    const QString folder = QStringLiteral("out");
    const OutputTarget target = OutputTarget::fromSettings(folder, name, extension);
    // The table holds file names only. Completing the folder here puts the right separator before
    // them on each system.
    QCOMPARE(target.backupPath(moment), OutputTarget::completeFolder(folder) + backup);
}

void TestOutputTarget::fromFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("backup");
    QTest::newRow("name and extension") << "/srv/out/report.csv"
                                        << "/srv/out/report_backup_05-03-24 14-07-09.csv";
    QTest::newRow("last dot starts the extension") << "a.tar.csv"
                                                   << "a.tar_backup_05-03-24 14-07-09.csv";
    // Without an extension the backup ends right after the stamp; no lone dot is added.
    QTest::newRow("no extension") << "/srv/report"
                                  << "/srv/report_backup_05-03-24 14-07-09";
    // Were the leading dot taken as the start of an extension, the name would be empty and the
    // stamp would land in front of ".report".
    QTest::newRow("leading dot is part of the name") << "/srv/.report"
                                                     << "/srv/.report_backup_05-03-24 14-07-09";
    // Only a dot after the last slash counts. Cutting at the last dot of the whole path would
    // split this one into "/srv/v1" and "2/report".
    QTest::newRow("dot in a folder name only") << "/srv/v1.2/report"
                                               << "/srv/v1.2/report_backup_05-03-24 14-07-09";
    QTest::newRow("orders database") << "/data/Orders.mdb"
                                     << "/data/Orders_backup_05-03-24 14-07-09.mdb";
    QTest::newRow("dots and blanks in the name")
        << "/data/v1.2 Orders.mdb"
        << "/data/v1.2 Orders_backup_05-03-24 14-07-09.mdb";
    QTest::newRow("dot in a folder, none in the name") << "/data.d/Orders"
                                                       << "/data.d/Orders_backup_05-03-24 14-07-09";
    QTest::newRow("relative name") << "Orders.mdb"
                                   << "Orders_backup_05-03-24 14-07-09.mdb";
}

void TestOutputTarget::fromFile()
{
    QFETCH(QString, file);
    QFETCH(QString, backup);
    const OutputTarget target = OutputTarget::fromFile(file);
    // Splitting and joining again must give back the same text, also for "/srv/report", which must
    // not come back with a dot at its end.
    QCOMPARE(target.filePath(), file);
    QCOMPARE(target.backupPath(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))), backup);
}

// Supplies a main() with a QCoreApplication, so the program runs without a display. The .moc file
// is included because the class with Q_OBJECT is declared in this source file.
QTEST_GUILESS_MAIN(TestOutputTarget)
#include "tst_outputtarget.moc"
