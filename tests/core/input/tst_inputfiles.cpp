/*
 * Sets up real files, folders and links in a temporary directory and checks which paths each way
 * in yields: list files, folder scans into PendingFiles, start-up arguments and drops. init()
 * writes the common tree anew before each test function and each data row, but the directory lasts
 * as long as the test object, so files a test adds are still there for later ones. Tables write @
 * for that directory, and rooted() fills it in before paths are used or compared.
 */
#include "grid/ResultGrid.h"
#include "input/BatchLists.h"
#include "input/DropCollector.h"
#include "input/EntryRecognition.h"
#include "input/FolderScan.h"
#include "input/PendingFiles.h"
#include "input/StartupArguments.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(EntryKind)

// Where input paths come from: list files, folder scans, start-up arguments and drops; which of
// them are mailboxes.
class TestInputFiles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void batchListDecoding_data();
    void batchListDecoding();
    void twoColumnRows_data();
    void twoColumnRows();
    void unreadableListIsAFailure();
    void scanWithAndWithoutSubFolders();
    void scanProgressCountsOneToNinetyNine();
    void scanShowsFolderAndSkipsMissingOnes();
    void scanSurvivesLinkLoop();
    void scanEntersEachFolderOnce_data();
    void scanEntersEachFolderOnce();
    void scanFindsMailboxes_data();
    void scanFindsMailboxes();
    void kinds_data();
    void kinds();
    void arguments_data();
    void arguments();
    void unreadableInputFileIsReported();
    void missingArgumentsAreNamed();
    void drops_data();
    void drops();
    void failedDropAddsNothing();

private:
    QString path(const QString &relative) const
    {
        return m_dir.path() + QLatin1Char('/') + relative;
    }
    void write(const QString &relative, const QByteArray &bytes = {});
    // Replaces "@" by the tree's root.
    QStringList rooted(const QStringList &texts) const;

    QTemporaryDir m_dir;
};

// Creates the parent folders and replaces a file that is already there; the file is closed, and so
// flushed, when it goes out of scope. QVERIFY returns from this function alone: the test counts as
// failed, but the caller runs on.
void TestInputFiles::write(const QString &relative, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path(relative)).path());
    QFile file(path(relative));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Each @ is replaced, so text where it means something else, like the sender in the mbox content
// below, must not go through here.
QStringList TestInputFiles::rooted(const QStringList &texts) const
{
    QStringList result;
    for (QString text : texts)
        result << text.replace(QLatin1Char('@'), m_dir.path());
    return result;
}

// A tree shared by the argument and drop tables.
void TestInputFiles::init()
{
    QVERIFY(m_dir.isValid());
    for (const char *name :
         {"Mail/Order.EML", "Mail/b10.eml", "Mail/b2.eml", "Mail/notes.txt", "Mail/x.actl.txt",
          "Mail/report.pdf", "Mail/README", "Mail/sub/deep.msg"})
        write(QString::fromLatin1(name));
    // The second line has blanks on both sides and the expected paths in the tables have none: the
    // lines of a batch list are trimmed.
    write(QStringLiteral("list.bfl"),
          rooted({QStringLiteral("@/Mail/b10.eml\r\n @/Mail/b2.eml \r\n")}).first().toUtf8());
    // Differs from list.bfl by letter case alone and is empty, so the tree needs a file system
    // that tells the two names apart; otherwise this would empty the list above.
    write(QStringLiteral("LIST.BFL"));
    // The blanks around Value2 matter: a two-column list keeps them, unlike a batch list, and
    // drops() checks for them.
    write(QStringLiteral("rows.actl"), "Key1\r\nValue1\r\nKey2\r\n Value2 \r\n");

    // A mail program's folder: mbox files without extension and their index files (.msf), a
    // sub-folder of mailboxes, an Apple Mail export, a Maildir with a Maildir inside.
    const QByteArray mbox = "From kim@shop.example Sat Jan  3 01:05:34 1996\nSubject: x\n\nHi\n";
    write(QStringLiteral("Boxes/Inbox"), mbox);
    write(QStringLiteral("Boxes/Inbox.msf"), "// <!-- <mdb:mork:z v=\"1.4\"/> -->\n");
    write(QStringLiteral("Boxes/Inbox.sbd/Orders"), mbox);
    write(QStringLiteral("Boxes/Inbox.sbd/Orders.msf"));
    write(QStringLiteral("Boxes/Trash"));
    write(QStringLiteral("Boxes/notes"), "Subject: x\n\nHi\n");
    write(QStringLiteral("Boxes/archive.mbx"));
    write(QStringLiteral("Boxes/envelope.eml"), mbox);
    write(QStringLiteral("Boxes/mail.eml"));
    write(QStringLiteral("Boxes/Shop.mbox/mbox"), mbox);
    write(QStringLiteral("Boxes/Shop.mbox/table_of_contents"), QByteArray("\0\1\2", 3));
    // The names end in a slash, so the parts can be appended directly. The folders cur, new and
    // tmp make a Maildir; new and tmp stay empty here, and .Sent is a second Maildir inside the
    // first.
    for (const char *box : {"Boxes/Maildir/", "Boxes/Maildir/.Sent/"}) {
        for (const char *part : {"cur", "new", "tmp"})
            QVERIFY(QDir().mkpath(path(QLatin1String(box) + QLatin1String(part))));
        write(QLatin1String(box) + QStringLiteral("cur/1700000000.M1P1.host:2,S"), "Subject: x\n");
    }
    // A batch list naming mailboxes (their messages are found when the run reads them).
    write(QStringLiteral("boxes.bfl"),
          rooted({QStringLiteral("@/Boxes/Maildir\r\n@/Boxes/Inbox\r\n@/Mail/b2.eml\r\n")})
              .first()
              .toUtf8());
}

void TestInputFiles::batchListDecoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    const QStringList one{QStringLiteral("/m/ä.eml")};
    QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBF/m/\xC3\xA4.eml\r\n") << one;
    // The literals contain NUL bytes, so the size is passed: 2 bytes of mark and 8 characters of 2
    // bytes make 18. The two UTF-16 rows differ in byte order, with the NUL after each ASCII
    // character here and before it in the next.
    QTest::newRow("UTF-16 LE mark") << QByteArray("\xFF\xFE/\0m\0/\0\xE4\0.\0e\0m\0l\0", 18) << one;
    QTest::newRow("UTF-16 BE mark") << QByteArray("\xFE\xFF\0/\0m\0/\0\xE4\0.\0e\0m\0l", 18) << one;
    // Without a mark the bytes decide: C3 A4 is valid UTF-8 for ä, while the E4 of the next row,
    // followed by a full stop, is not valid UTF-8 and is read as windows-1252, where it is ä as
    // well.
    QTest::newRow("8-bit that is UTF-8") << QByteArray("/m/\xC3\xA4.eml") << one;
    QTest::newRow("8-bit windows-1252") << QByteArray("/m/\xE4.eml\n") << one;
    const QStringList two{QStringLiteral("/m/a.eml"), QStringLiteral("/m/b.eml")};
    QTest::newRow("CR LF") << QByteArray("/m/a.eml\r\n/m/b.eml\r\n") << two;
    QTest::newRow("lone CR") << QByteArray("/m/a.eml\r/m/b.eml\r") << two;
    QTest::newRow("lone LF") << QByteArray("/m/a.eml\n/m/b.eml") << two;
    QTest::newRow("blanks and controls trimmed")
        << QByteArray("  /m/a.eml\t\n\x01/m/b.eml ") << two;
    QTest::newRow("empty line kept")
        << QByteArray("/m/a.eml\r\n\r\n/m/b.eml\r\n")
        << QStringList{QStringLiteral("/m/a.eml"), QString(), QStringLiteral("/m/b.eml")};
    QTest::newRow("empty file") << QByteArray() << QStringList();
}

void TestInputFiles::batchListDecoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    write(QStringLiteral("t.bfl"), bytes);
    const BatchLists::Lines read = BatchLists::readBatchFileList(path(QStringLiteral("t.bfl")));
    QVERIFY(!read.failure);
    QCOMPARE(read.lines, lines);
}

void TestInputFiles::twoColumnRows_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("lastRow");
    QTest::newRow("four lines") << QStringList{"a", "b", " c ", "d"} << 2
                                << QStringList{" c ", "d"};
    // Three lines make two rows, and the second cell of the last one is an empty string, not left
    // out.
    QTest::newRow("odd count: last second cell empty")
        << QStringList{"a", "b", "c"} << 2 << QStringList{"c", ""};
    QTest::newRow("none") << QStringList() << 0 << QStringList();
}

void TestInputFiles::twoColumnRows()
{
    QFETCH(QStringList, lines);
    QFETCH(int, rows);
    QFETCH(QStringList, lastRow);
    const std::vector<QStringList> result = BatchLists::pairRows(lines);
    QCOMPARE(int(result.size()), rows);
    // Calling back() on an empty vector is undefined, so the last row is compared just when there
    // is one.
    if (rows > 0)
        QCOMPARE(result.back(), lastRow);
}

// The failure tells a list that cannot be opened from an empty one. It carries the path as given
// and a cause, whose wording is left open here.
void TestInputFiles::unreadableListIsAFailure()
{
    const BatchLists::Lines read = BatchLists::readLines(path(QStringLiteral("missing.bfl")));
    QVERIFY(read.failure);
    QCOMPARE(read.failure->path, path(QStringLiteral("missing.bfl")));
    QVERIFY(!read.failure->cause.isEmpty());
}

// Scans one tree twice. The flat scan finds the two matching files at the top, the hidden one
// among them; the deep one finds five, a2.EML included, so masks ignore letter case.
void TestInputFiles::scanWithAndWithoutSubFolders()
{
    write(QStringLiteral("Scan/.hidden.eml"));
    write(QStringLiteral("Scan/top.eml"));
    write(QStringLiteral("Scan/skip.pdf"));
    write(QStringLiteral("Scan/A/a1.eml"));
    write(QStringLiteral("Scan/A/a2.EML"));
    write(QStringLiteral("Scan/A/AA/aa.msg"));
    const QString root = path(QStringLiteral("Scan"));

    PendingFiles flat;
    FolderScan(flat, {}).scanFolder(root, QStringLiteral("*.eml;*.msg"), false, false);
    QStringList flatPaths = flat.paths();
    flatPaths.sort();
    QCOMPARE(flatPaths, (QStringList{root + QStringLiteral("/.hidden.eml"),
                                     root + QStringLiteral("/top.eml")}));

    PendingFiles deep;
    // The root has a closing slash this time, which must not turn into a double slash in the paths
    // found.
    FolderScan(deep, {}).scanFolder(root + QLatin1Char('/'), QStringLiteral("*.eml;*.msg"), true,
                                    false);
    QCOMPARE(deep.size(), 5);
    // A sub-folder's files stand together, where the listing met the sub-folder.
    const QStringList found = deep.paths();
    const auto firstOf = [&found](const QString &prefix) {
        for (qsizetype i = 0; i < found.size(); ++i) {
            if (found[i].startsWith(prefix))
                return i;
        }
        return qsizetype(-1);
    };
    const qsizetype a = firstOf(root + QStringLiteral("/A/"));
    QVERIFY(a >= 0);
    // There are three files below A: a1.eml, a2.EML and AA/aa.msg. With the first of them at a,
    // the other two have to follow directly; a file of the top folder in between fails here.
    for (qsizetype i = a; i < a + 3; ++i)
        QVERIFY2(found[i].startsWith(root + QStringLiteral("/A/")), qPrintable(found[i]));
    QVERIFY(found.contains(root + QStringLiteral("/A/AA/aa.msg")));
}

void TestInputFiles::scanProgressCountsOneToNinetyNine()
{
    for (int i = 0; i < 150; ++i)
        QVERIFY(QDir().mkpath(path(QStringLiteral("Many/d%1").arg(i))));
    QList<int> positions;
    ScanHooks hooks;
    hooks.progress = [&positions](int position) {
        positions.append(position);
    };
    PendingFiles pending;
    FolderScan(pending, hooks)
        .scanFolder(path(QStringLiteral("Many")), QStringLiteral("*.*"), false, false);
    // 150 folders and the "." and ".." entries.
    QCOMPARE(positions.size(), 152);
    // The position runs from 1 to 99 and then starts again at 1, so it needs no total beforehand.
    // The first 99 entries give 1 to 99 and the remaining 53 give 1 to 53, which is why the last
    // one is 152 - 99.
    QCOMPARE(positions.first(), 1);
    QCOMPARE(*std::max_element(positions.begin(), positions.end()), 99);
    QCOMPARE(positions.last(), 152 - 99);
    for (qsizetype i = 1; i < positions.size(); ++i)
        QVERIFY(positions[i] == positions[i - 1] + 1 ||
                (positions[i - 1] == 99 && positions[i] == 1));
}

void TestInputFiles::scanShowsFolderAndSkipsMissingOnes()
{
    QStringList shown;
    int yields = 0;
    ScanHooks hooks;
    hooks.showFolder = [&shown](const QString &folder) {
        shown.append(folder);
    };
    hooks.idle = [&yields] {
        ++yields;
    };
    PendingFiles pending;
    FolderScan scan(pending, hooks);
    scan.scanFolder(path(QStringLiteral("Mail/sub")), QStringLiteral("*.msg"), true, true);
    // The folder is announced with a closing slash, and an empty text follows at the end of the
    // scan. The idle hook runs three times, which matches the folder's entries ".", ".." and
    // deep.msg.
    QCOMPARE(shown, (QStringList{path(QStringLiteral("Mail/sub/")), QString()}));
    QCOMPARE(yields, 3);
    scan.scanFolder(path(QStringLiteral("nothing-here")), QStringLiteral("*.*"), true, true);
    QCOMPARE(pending.size(), 1);
}

// The link leads to the folder that holds it, so following it blindly would find a.eml again as
// back/a.eml, back/back/a.eml and so on. The file is expected once, under its direct path.
void TestInputFiles::scanSurvivesLinkLoop()
{
    write(QStringLiteral("Loop/a.eml"));
    QVERIFY(QFile::link(path(QStringLiteral("Loop")), path(QStringLiteral("Loop/back"))));
    PendingFiles pending;
    FolderScan(pending, {})
        .scanFolder(path(QStringLiteral("Loop")), QStringLiteral("*.eml"), true, false);
    QCOMPARE(pending.paths(), QStringList{path(QStringLiteral("Loop/a.eml"))});
}

// A tree under "Top": Top/top.eml, Top/Scan/a.eml, Top/Scan/Sub/b.eml, Top/Side/s.eml, and the
// links of the row ("name>target": a link at Top/<name> to <target>, "@" standing for the tree's
// root). The scan starts at `start` (relative to the root, or absolute), with sub-folders. The
// names of the files found are compared: through which link a folder is reached depends on the
// order of the listing.
void TestInputFiles::scanEntersEachFolderOnce_data()
{
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("found");

    // The rows settle where links may lead. A link to a folder beside the scanned one is followed,
    // as with Side, and its files are taken once. A link to the start folder or to one above it
    // adds nothing: top.eml is absent from the first row although nothing else leads the scan to
    // Top. Links into /proc, /sys and /dev add nothing either, and the first two stay empty even
    // as the start.
    const QStringList own{"a.eml", "b.eml"};
    QTest::newRow("a link to its parent") << QStringList{"Scan/up>@/Top"} << "Top/Scan" << own;
    QTest::newRow("a link to itself") << QStringList{"Scan/self>@/Top/Scan"} << "Top/Scan" << own;
    QTest::newRow("a link from a sub-folder to the folder scanned")
        << QStringList{"Scan/Sub/back>@/Top/Scan"} << "Top/Scan" << own;
    QTest::newRow("a link from a sub-folder to its grandparent")
        << QStringList{"Scan/Sub/up>@/Top"} << "Top/Scan" << own;
    QTest::newRow("a link to /") << QStringList{"Scan/root>/"} << "Top/Scan" << own;
    QTest::newRow("links to /proc, /sys and /dev")
        << QStringList{"Scan/p>/proc", "Scan/s>/sys", "Scan/d>/dev", "Scan/me>/proc/self"}
        << "Top/Scan" << own;
    QTest::newRow("a loop of two links: each file once")
        << QStringList{"Scan/Sub/toSide>@/Top/Side", "Side/toSub>@/Top/Scan/Sub"} << "Top/Scan"
        << QStringList{"a.eml", "b.eml", "s.eml"};
    QTest::newRow("two links to one folder: its files once")
        << QStringList{"Scan/one>@/Top/Side", "Scan/two>@/Top/Side"} << "Top/Scan"
        << QStringList{"a.eml", "b.eml", "s.eml"};
    QTest::newRow("a link to a folder the scan reaches anyway")
        << QStringList{"Side/toSub>@/Top/Scan/Sub"} << "Top"
        << QStringList{"a.eml", "b.eml", "s.eml", "top.eml"};
    QTest::newRow("/proc itself") << QStringList{} << "/proc" << QStringList{};
    QTest::newRow("/sys itself") << QStringList{} << "/sys" << QStringList{};
}

void TestInputFiles::scanEntersEachFolderOnce()
{
    QFETCH(QStringList, links);
    QFETCH(QString, start);
    QFETCH(QStringList, found);
    // Succeeds also when Top does not exist yet, as for the first row. Links are removed as links
    // and not followed, which matters because some of them point to / and /proc.
    QVERIFY(QDir(path(QStringLiteral("Top"))).removeRecursively()); // the links of earlier rows
    for (const char *name :
         {"Top/top.eml", "Top/Scan/a.eml", "Top/Scan/Sub/b.eml", "Top/Side/s.eml"})
        write(QString::fromLatin1(name));
    for (const QString &link : links) {
        const QString at = path(QStringLiteral("Top/") + link.section(QLatin1Char('>'), 0, 0));
        const QString target = rooted({link.section(QLatin1Char('>'), 1)}).first();
        QVERIFY(QFile::link(target, at));
    }
    PendingFiles pending;
    // The absolute starts, /proc and /sys, lie outside the temporary directory and are used as
    // they are.
    const QString from = start.startsWith(QLatin1Char('/')) ? start : path(start);
    FolderScan(pending, {}).scanFolder(from, QStringLiteral("*.eml"), true, false);
    QStringList names;
    for (const QString &file : pending.paths())
        names << QFileInfo(file).fileName();
    names.sort();
    QCOMPARE(names, found);
}

void TestInputFiles::scanFindsMailboxes_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("masks");
    QTest::addColumn<bool>("recurse");
    QTest::addColumn<QStringList>("found");
    const QString email = QStringLiteral("*.eml;*.msg;*.txt");
    // Mailboxes are found whatever the masks say: Inbox matches none of these. Without sub-folders
    // the mbox inside Shop.mbox still counts as a mailbox of Boxes, but Maildir/.Sent does not,
    // unless Maildir itself is the folder picked. Index files, Trash and notes are left out even
    // with the mask *.*.
    QTest::newRow("mail program's folder with sub-folders")
        << "Boxes" << email << true
        << QStringList{"@/Boxes/Inbox",         "@/Boxes/Inbox.sbd/Orders", "@/Boxes/Maildir",
                       "@/Boxes/Maildir/.Sent", "@/Boxes/Shop.mbox/mbox",   "@/Boxes/archive.mbx",
                       "@/Boxes/envelope.eml",  "@/Boxes/mail.eml"};
    QTest::newRow("without sub-folders: the mailboxes in the folder")
        << "Boxes" << email << false
        << QStringList{"@/Boxes/Inbox",       "@/Boxes/Maildir",      "@/Boxes/Shop.mbox/mbox",
                       "@/Boxes/archive.mbx", "@/Boxes/envelope.eml", "@/Boxes/mail.eml"};
    QTest::newRow("all files: no index files")
        << "Boxes" << QStringLiteral("*.*") << false
        << QStringList{"@/Boxes/Inbox",       "@/Boxes/Maildir",      "@/Boxes/Shop.mbox/mbox",
                       "@/Boxes/archive.mbx", "@/Boxes/envelope.eml", "@/Boxes/mail.eml"};
    QTest::newRow("a picked Maildir") << "Boxes/Maildir/" << email << false
                                      << QStringList{"@/Boxes/Maildir", "@/Boxes/Maildir/.Sent"};
    QTest::newRow("an Apple Mail export")
        << "Boxes/Shop.mbox" << email << false << QStringList{"@/Boxes/Shop.mbox/mbox"};
}

void TestInputFiles::scanFindsMailboxes()
{
    QFETCH(QString, folder);
    QFETCH(QString, masks);
    QFETCH(bool, recurse);
    QFETCH(QStringList, found);
    PendingFiles pending;
    FolderScan(pending, {}).scanFolder(path(folder), masks, recurse, false);
    QStringList paths = pending.paths();
    // Sorts by character code, where capitals come before small letters, so Shop.mbox stands
    // before archive.mbx in the expected lists.
    paths.sort();
    QCOMPARE(paths, rooted(found));
}

// MessageFile is the answer for whatever is not a mailbox, a plain folder and a missing path among
// them, so it does not show that the entry exists or holds a message.
void TestInputFiles::kinds_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<EntryKind>("kind");
    QTest::newRow("mbox without extension") << "Boxes/Inbox" << EntryKind::Mbox;
    QTest::newRow("mbox of an Apple Mail export") << "Boxes/Shop.mbox/mbox" << EntryKind::Mbox;
    QTest::newRow("named like a mailbox, empty") << "Boxes/archive.mbx" << EntryKind::Mbox;
    QTest::newRow("Maildir") << "Boxes/Maildir" << EntryKind::Maildir;
    QTest::newRow("Maildir with a separator") << "Boxes/Maildir/" << EntryKind::Maildir;
    QTest::newRow("message mask wins over a From line")
        << "Boxes/envelope.eml" << EntryKind::MessageFile;
    QTest::newRow("index file") << "Boxes/Inbox.msf" << EntryKind::MessageFile;
    QTest::newRow("empty file without extension") << "Boxes/Trash" << EntryKind::MessageFile;
    QTest::newRow("text without a From line") << "Boxes/notes" << EntryKind::MessageFile;
    QTest::newRow("plain folder") << "Boxes" << EntryKind::MessageFile;
    QTest::newRow("missing") << "Boxes/missing" << EntryKind::MessageFile;
}

void TestInputFiles::kinds()
{
    QFETCH(QString, entry);
    QFETCH(EntryKind, kind);
    QCOMPARE(EntryRecognition::kindOf(path(entry)), kind);
}

// The order of the files is part of the check: names compare without regard to letter case and
// numbers by value, so b2 comes before b10, and Order between notes and sub.
void TestInputFiles::arguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("files");
    QTest::newRow("file keeps its letter case")
        << QStringList{"@/Mail/Order.EML"} << QStringList{"@/Mail/Order.EML"};
    QTest::newRow("file outside the mask") << QStringList{"@/Mail/report.pdf"} << QStringList();
    // Given directly, the file is refused because of the .actl inside its name, although the
    // folder row below includes it.
    QTest::newRow(".actl anywhere is not taken")
        << QStringList{"@/Mail/x.actl.txt"} << QStringList();
    QTest::newRow("folder with sub-folders, natural order")
        << QStringList{"@/Mail"}
        << QStringList{"@/Mail/b2.eml",    "@/Mail/b10.eml",      "@/Mail/notes.txt",
                       "@/Mail/Order.EML", "@/Mail/sub/deep.msg", "@/Mail/x.actl.txt"};
    QTest::newRow("/inputfile= reads a batch list")
        << QStringList{"/inputfile=@/list.bfl"} << QStringList{"@/Mail/b2.eml", "@/Mail/b10.eml"};
    QTest::newRow("/INPUTFILE= in capitals")
        << QStringList{"/INPUTFILE=@/list.bfl"} << QStringList{"@/Mail/b2.eml", "@/Mail/b10.eml"};
    QTest::newRow("files and a list sorted together")
        << QStringList{"@/Mail/notes.txt", "/inputfile=@/list.bfl"}
        << QStringList{"@/Mail/b2.eml", "@/Mail/b10.eml", "@/Mail/notes.txt"};
    QTest::newRow("nothing that exists") << QStringList{"@/missing.eml"} << QStringList();
    QTest::newRow("a plain .bfl is no argument") << QStringList{"@/list.bfl"} << QStringList();
    QTest::newRow("mbox without extension")
        << QStringList{"@/Boxes/Inbox"} << QStringList{"@/Boxes/Inbox"};
    QTest::newRow("index file") << QStringList{"@/Boxes/Inbox.msf"} << QStringList();
    // As an argument a Maildir brings along the Maildir inside it; named in a batch list, as in
    // the row below, it stays a single entry.
    QTest::newRow("Maildir") << QStringList{"@/Boxes/Maildir"}
                             << QStringList{"@/Boxes/Maildir", "@/Boxes/Maildir/.Sent"};
    QTest::newRow("/inputfile= naming mailboxes")
        << QStringList{"/inputfile=@/boxes.bfl"}
        << QStringList{"@/Boxes/Inbox", "@/Boxes/Maildir", "@/Mail/b2.eml"};
}

void TestInputFiles::arguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, files);
    const StartupArguments::Result result = StartupArguments::collect(rooted(arguments));
    QVERIFY(result.failures.empty());
    QCOMPARE(result.files, rooted(files));
}

void TestInputFiles::unreadableInputFileIsReported()
{
    const StartupArguments::Result result = StartupArguments::collect(
        rooted({QStringLiteral("/inputfile=@/missing.bfl"), QStringLiteral("@/Mail/b2.eml")}));
    QCOMPARE(result.failures.size(), size_t(1));
    QCOMPARE(result.failures.front().path, path(QStringLiteral("missing.bfl")));
    QCOMPARE(result.files, rooted({QStringLiteral("@/Mail/b2.eml")}));
}

void TestInputFiles::missingArgumentsAreNamed()
{
    // Named as given, in their order; a missing batch list is a failure, not a missing path.
    const StartupArguments::Result result = StartupArguments::collect(
        rooted({QStringLiteral("@/gone.eml"), QStringLiteral("@/Mail/b2.eml"),
                QStringLiteral("@/no folder"), QStringLiteral("/inputfile=@/missing.bfl")}));
    QCOMPARE(result.missing, rooted({QStringLiteral("@/gone.eml"), QStringLiteral("@/no folder")}));
    QCOMPARE(result.files, rooted({QStringLiteral("@/Mail/b2.eml")}));
    QCOMPARE(result.failures.size(), size_t(1));
}

// Items are taken in the order dropped, and a list discards the entries gathered before it:
// notes.txt is lost ahead of list.bfl but kept after it. The same holds for rows.actl, whose lines
// go into the grid and not into the files.
void TestInputFiles::drops_data()
{
    QTest::addColumn<QStringList>("dropped");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("gridRows");
    QTest::newRow("e-mail then batch list: only the list")
        << QStringList{"@/Mail/notes.txt", "@/list.bfl"}
        << QStringList{"@/Mail/b2.eml", "@/Mail/b10.eml"} << 0;
    QTest::newRow("batch list then e-mail: both, sorted")
        << QStringList{"@/list.bfl", "@/Mail/notes.txt"}
        << QStringList{"@/Mail/b2.eml", "@/Mail/b10.eml", "@/Mail/notes.txt"} << 0;
    QTest::newRow("folder: every dotted name below it")
        << QStringList{"@/Mail"}
        << QStringList{"@/Mail/b2.eml",    "@/Mail/b10.eml",    "@/Mail/notes.txt",
                       "@/Mail/Order.EML", "@/Mail/report.pdf", "@/Mail/sub/deep.msg",
                       "@/Mail/x.actl.txt"}
        << 0;
    // Drops take more than arguments do: a dot in the name is enough, so report.pdf is accepted
    // here though arguments() expects it to be refused. A file without a dot has to be a mailbox,
    // like Inbox.
    QTest::newRow("name without a dot") << QStringList{"@/Mail/README"} << QStringList() << 0;
    QTest::newRow("any dotted file")
        << QStringList{"@/Mail/report.pdf"} << QStringList{"@/Mail/report.pdf"} << 0;
    // List extensions are matched in lower case, so LIST.BFL counts as an ordinary dotted file and
    // is not read as a list.
    QTest::newRow("list extension in capitals is an entry")
        << QStringList{"@/LIST.BFL"} << QStringList{"@/LIST.BFL"} << 0;
    QTest::newRow("two-column list: rows, no entry")
        << QStringList{"@/Mail/b2.eml", "@/rows.actl"} << QStringList() << 2;
    QTest::newRow("two-column list then e-mail")
        << QStringList{"@/rows.actl", "@/Mail/b2.eml"} << QStringList{"@/Mail/b2.eml"} << 2;
    QTest::newRow("mbox without a dot")
        << QStringList{"@/Boxes/Inbox"} << QStringList{"@/Boxes/Inbox"} << 0;
    QTest::newRow("index file") << QStringList{"@/Boxes/Inbox.msf"} << QStringList() << 0;
    QTest::newRow("Maildir") << QStringList{"@/Boxes/Maildir/.Sent"}
                             << QStringList{"@/Boxes/Maildir/.Sent"} << 0;
    QTest::newRow("batch list naming mailboxes")
        << QStringList{"@/boxes.bfl"}
        << QStringList{"@/Boxes/Inbox", "@/Boxes/Maildir", "@/Mail/b2.eml"} << 0;
}

void TestInputFiles::drops()
{
    QFETCH(QStringList, dropped);
    QFETCH(QStringList, files);
    QFETCH(int, gridRows);
    ResultGrid grid;
    grid.addColumn(QStringLiteral("File Name"), 100);
    // This row has to survive the drop, so new rows start at index 1.
    grid.appendRow({QStringLiteral("earlier")});
    const DropCollector::Result result = DropCollector(grid, {}).collect(rooted(dropped));
    QVERIFY(!result.failure);
    QCOMPARE(result.files, rooted(files));
    QCOMPARE(grid.rowCount(), 1 + gridRows);
    // The pairs have two cells, yet the grid keeps its one column and cell() still reads the
    // second. The four lines of rows.actl fill rows 1 and 2, so cell (2, 1) is the last line with
    // its blanks.
    QCOMPARE(grid.columnCount(), 1);
    if (gridRows > 0) {
        QCOMPARE(grid.cell(1, 0), QStringLiteral("Key1"));
        QCOMPARE(grid.cell(2, 1), QStringLiteral(" Value2 "));
    }
}

void TestInputFiles::failedDropAddsNothing()
{
    // A list that exists but whose reading fails (also for root, who may open anything): the
    // process's own memory image, whose first page is never mapped.
    QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), path(QStringLiteral("locked.bfl"))));
    ResultGrid grid;
    // The list comes second, so b2.eml has been handed over before the reading fails; even so the
    // result holds no files.
    const DropCollector::Result result = DropCollector(grid, {}).collect(
        rooted({QStringLiteral("@/Mail/b2.eml"), QStringLiteral("@/locked.bfl")}));
    QVERIFY(result.failure);
    QVERIFY(result.files.isEmpty());
}

QTEST_GUILESS_MAIN(TestInputFiles)
#include "tst_inputfiles.moc"
