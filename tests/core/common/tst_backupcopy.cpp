#include "common/BackupCopy.h"
#include "FileContent.h"
#include "SpecialFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Backups in a folder that others may write: never over anything, never through a link.
class TestBackupCopy : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void numbered_data();
    void numbered();
    void takenNamesAreSkipped_data();
    void takenNamesAreSkipped();
    void keepsThePermissions();
    void noBackupOfWhatIsNoRegularFile_data();
    void noBackupOfWhatIsNoRegularFile();
};

void TestBackupCopy::numbered_data()
{
    QTest::addColumn<QString>("backup");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");
    QTest::newRow("first is the name itself")
        << "/o/a_backup_05-03-24 14-07-09.csv" << 1 << "/o/a_backup_05-03-24 14-07-09.csv";
    QTest::newRow("number before the extension")
        << "/o/a_backup_05-03-24 14-07-09.csv" << 2 << "/o/a_backup_05-03-24 14-07-09_2.csv";
    QTest::newRow("no extension") << "/o/a_backup_05-03-24 14-07-09" << 12
                                  << "/o/a_backup_05-03-24 14-07-09_12";
    QTest::newRow("dot in a folder name only")
        << "/o.d/a_backup_05-03-24 14-07-09" << 3 << "/o.d/a_backup_05-03-24 14-07-09_3";
    QTest::newRow("last dot of the name")
        << "a.tar_backup_05-03-24 14-07-09.gz" << 2 << "a.tar_backup_05-03-24 14-07-09_2.gz";
}

void TestBackupCopy::numbered()
{
    QFETCH(QString, backup);
    QFETCH(int, number);
    QFETCH(QString, name);
    QCOMPARE(BackupCopy::numbered(backup, number), name);
}

void TestBackupCopy::takenNamesAreSkipped_data()
{
    QTest::addColumn<QString>("taken");
    QTest::newRow("file") << "file";
    QTest::newRow("folder") << "folder";
    QTest::newRow("link to a file") << "link";
    QTest::newRow("link to nothing") << "dangling";
    QTest::newRow("FIFO") << "fifo";
}

void TestBackupCopy::takenNamesAreSkipped()
{
    QFETCH(QString, taken);
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("Orders.csv"));
    FileContent::write(source, "the export");
    const QString backup = dir.filePath(QStringLiteral("Orders_backup.csv"));
    const QString victim = dir.filePath(QStringLiteral("victim"));
    if (taken == QLatin1String("file")) {
        FileContent::write(backup, "older backup");
    } else if (taken == QLatin1String("link") || taken == QLatin1String("dangling")) {
        if (taken == QLatin1String("link"))
            FileContent::write(victim, "victim");
        QVERIFY(QFile::link(victim, backup));
    } else {
        QCOMPARE(SpecialFile::make(taken, backup), QString());
    }
    // The numbered name is taken as well.
    FileContent::write(dir.filePath(QStringLiteral("Orders_backup_2.csv")), "second");
    const QString kind = SpecialFile::kindOf(backup);

    const QString made = BackupCopy::make(source, backup);
    QCOMPARE(made, dir.filePath(QStringLiteral("Orders_backup_3.csv")));
    QCOMPARE(FileContent::of(made), QByteArray("the export"));
    QCOMPARE(SpecialFile::kindOf(backup), kind);
    QCOMPARE(FileContent::of(dir.filePath(QStringLiteral("Orders_backup_2.csv"))),
             QByteArray("second"));
    if (taken == QLatin1String("file"))
        QCOMPARE(FileContent::of(backup), QByteArray("older backup"));
    if (taken == QLatin1String("link"))
        QCOMPARE(FileContent::of(victim), QByteArray("victim"));
    if (taken == QLatin1String("dangling"))
        QVERIFY(!QFileInfo::exists(victim));
}

void TestBackupCopy::keepsThePermissions()
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("private.csv"));
    FileContent::write(source, "secret");
    QVERIFY(QFile::setPermissions(source, QFile::ReadOwner | QFile::WriteOwner));
    const QString made = BackupCopy::make(source, dir.filePath(QStringLiteral("b.csv")));
    QCOMPARE(QFile::permissions(made) & ~(QFile::ReadUser | QFile::WriteUser),
             QFile::ReadOwner | QFile::WriteOwner);
}

void TestBackupCopy::noBackupOfWhatIsNoRegularFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("nothing") << "none";
    QTest::newRow("folder") << "folder";
    QTest::newRow("FIFO") << "fifo";
}

void TestBackupCopy::noBackupOfWhatIsNoRegularFile()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("out.csv"));
    if (kind != QLatin1String("none"))
        QCOMPARE(SpecialFile::make(kind, source), QString());
    QCOMPARE(BackupCopy::make(source, dir.filePath(QStringLiteral("b.csv"))), QString());
    QCOMPARE(QDir(dir.path())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             kind == QLatin1String("none") ? QStringList() : QStringList{"out.csv"});
}

QTEST_GUILESS_MAIN(TestBackupCopy)
#include "tst_backupcopy.moc"
