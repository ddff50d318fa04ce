/*
 * Checks the life of a scratch file, the pattern its name must match, and the sweep that removes
 * leftovers from a folder. The sweep cases each build one entry in a new temporary folder, put it
 * in some state (locked, foreign, a link, a folder), run the sweep once, and then compare both the
 * returned count and what is left on disk.
 */
#include "common/ScratchFile.h"
#include "FileContent.h"
#include "SpecialFile.h"

#include <fcntl.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <sys/file.h>
#include <unistd.h>

namespace {

// An open descriptor holding a lock on a file, as another running export does.
class HeldLock {
public:
    // flock() locks belong to the open file description, not to the process, so a lock taken
    // through this separate open() conflicts with one tried through another descriptor even inside
    // the same test program.
    explicit HeldLock(const QString &path)
        : m_fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC))
    {
        // Without LOCK_NB this call waits until the lock is free. A failed open leaves m_fd
        // negative and m_locked false, which the test sees through locked().
        m_locked = m_fd >= 0 && ::flock(m_fd, LOCK_EX) == 0;
    }
    ~HeldLock()
    {
        // Closing the descriptor also gives up the lock, so no explicit unlock is needed.
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would close the same descriptor twice and drop the lock while the other object still
    // counts on it.
    HeldLock(const HeldLock &) = delete;
    HeldLock &operator=(const HeldLock &) = delete;

    bool locked() const { return m_locked; }

private:
    int m_fd;
    bool m_locked = false;
};

constexpr uid_t kNobody = 65534;

} // namespace

class TestScratchFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void nameAndLifetime();
    void scratchName_data();
    void scratchName();
    void removeStale_data();
    void removeStale();
};

void TestScratchFile::nameAndLifetime()
{
    QTemporaryDir dir;
    QString path;
    {
        // The inner scope ends the scratch file's life before the last check; path is declared
        // outside so that it can still be looked up then.
        ScratchFile scratch(dir.path());
        QVERIFY2(scratch.isOpen(), qPrintable(scratch.errorString()));
        path = scratch.path();
        QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
        QVERIFY2(ScratchFile::hasScratchName(QFileInfo(path).fileName()), qPrintable(path));
        // Held while in use: another export leaves it alone.
        QCOMPARE(ScratchFile::removeStale(dir.path()), 0);
        QVERIFY(QFileInfo::exists(path));
    }
    QVERIFY2(!QFileInfo::exists(path), "removed when done");
}

void TestScratchFile::scratchName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("matches");
    QTest::newRow("the pattern") << ".Quorvix-a1B2c3.tmp" << true;
    QTest::newRow("not hidden") << "Quorvix-a1B2c3.tmp" << false;
    QTest::newRow("five characters") << ".Quorvix-a1B2c.tmp" << false;
    QTest::newRow("seven characters") << ".Quorvix-a1B2c3d.tmp" << false;
    QTest::newRow("other extension") << ".Quorvix-a1B2c3.xlsx" << false;
    // This name has the right length, six characters between the dash and the extension, so only
    // the check of the kind of character can reject it.
    QTest::newRow("punctuation") << ".Quorvix-a1B2-3.tmp" << false;
    QTest::newRow("other program") << ".Other-a1B2c3.tmp" << false;
}

void TestScratchFile::scratchName()
{
    QFETCH(QString, name);
    QFETCH(bool, matches);
    QCOMPARE(ScratchFile::hasScratchName(name), matches);
}

void TestScratchFile::removeStale_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("removed");
    const QString name = QStringLiteral(".Quorvix-Ab12Cd.tmp");
    QTest::newRow("leftover of a killed export") << name << "plain" << true;
    QTest::newRow("held by a running export") << name << "locked" << false;
    QTest::newRow("another user's") << name << "other user" << false;
    QTest::newRow("a link with the name") << name << "link" << false;
    QTest::newRow("a folder with the name") << name << "folder" << false;
    QTest::newRow("another name") << ".Quorvix-Ab12Cd.xlsx"
                                  << "plain" << false;
    QTest::newRow("the user's own file") << "Orders.tmp"
                                         << "plain" << false;
}

void TestScratchFile::removeStale()
{
    QFETCH(QString, name);
    QFETCH(QString, state);
    QFETCH(bool, removed);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    const QString victim = dir.filePath(QStringLiteral("victim"));
    if (state == QLatin1String("link")) {
        FileContent::write(victim, "victim");
        // The first argument is the link's target, the second the link itself, so the scratch name
        // belongs to the link and the victim has a name that does not match.
        QVERIFY(QFile::link(victim, path));
    } else if (state == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(path));
    } else {
        // The locked and foreign cases start from this ordinary file too; their state is added in
        // the steps below.
        FileContent::write(path, "left behind");
    }
    if (state == QLatin1String("other user") &&
        ::chown(QFile::encodeName(path).constData(), kNobody, kNobody) != 0)
        QSKIP("giving a file to another user needs a privilege");
    // Declared outside the condition so that the lock lasts through the sweep and the checks, not
    // just to the end of the if block.
    std::unique_ptr<HeldLock> lock;
    if (state == QLatin1String("locked")) {
        lock = std::make_unique<HeldLock>(path);
        QVERIFY(lock->locked());
    }
    QCOMPARE(ScratchFile::removeStale(dir.path()), removed ? 1 : 0);
    // The count alone could be right while the wrong entry was touched, so the path itself must be
    // gone exactly when removal is expected.
    QCOMPARE(SpecialFile::kindOf(path) == QLatin1String("none"), removed);
    if (state == QLatin1String("link"))
        QCOMPARE(SpecialFile::kindOf(victim), QStringLiteral("file"));
}

QTEST_GUILESS_MAIN(TestScratchFile)
#include "tst_scratchfile.moc"
