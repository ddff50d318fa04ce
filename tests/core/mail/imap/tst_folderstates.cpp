#include "mail/imap/FolderStates.h"

#include <QTemporaryDir>
#include <QTest>

// The remembered states of IMAP folders: how a run's states are taken in, and that two runs
// that save one after the other keep each other's folders.
class TestFolderStates : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void mergeKeepsTheHigherUidOfTheSameFolder_data();
    void mergeKeepsTheHigherUidOfTheSameFolder();
    void updateKeepsWhatAnotherRunSaved();
    void updateWithoutChangeWritesNothing();
};

using State = FolderStates::State;
Q_DECLARE_METATYPE(State)

void TestFolderStates::mergeKeepsTheHigherUidOfTheSameFolder_data()
{
    QTest::addColumn<State>("held");
    QTest::addColumn<State>("reached");
    QTest::addColumn<State>("expected");
    QTest::addColumn<bool>("changed");
    QTest::newRow("further") << State{7, 10} << State{7, 25} << State{7, 25} << true;
    QTest::newRow("not as far (a run of older mail)")
        << State{7, 25} << State{7, 10} << State{7, 25} << false;
    QTest::newRow("the same") << State{7, 25} << State{7, 25} << State{7, 25} << false;
    QTest::newRow("folder renewed: the new state, even lower")
        << State{7, 25} << State{8, 3} << State{8, 3} << true;
}

void TestFolderStates::mergeKeepsTheHigherUidOfTheSameFolder()
{
    QFETCH(State, held);
    QFETCH(State, reached);
    QFETCH(State, expected);
    QFETCH(bool, changed);
    const QString key = QStringLiteral("imaps://u@h:993/INBOX");
    FolderStates states{QString()};
    states.setState(key, held);
    FolderStates run{QString()};
    run.setState(key, reached);
    QCOMPARE(states.merge(run), changed);
    QCOMPARE(states.state(key), std::optional<State>(expected));
}

void TestFolderStates::updateKeepsWhatAnotherRunSaved()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("imap-folders.json"));
    const QString inbox = QStringLiteral("imaps://u@h:993/INBOX");
    const QString orders = QStringLiteral("imaps://u@h:993/Orders");
    // Both runs read the file before either saved.
    FolderStates first(path);
    FolderStates second(path);
    QCOMPARE(first.load(), QString());
    QCOMPARE(second.load(), QString());
    QCOMPARE(first.update([&](FolderStates &current) {
        current.setState(inbox, {1, 40});
        return true;
    }),
             QString());
    QCOMPARE(second.update([&](FolderStates &current) {
        current.setState(orders, {2, 9});
        return true;
    }),
             QString());
    FolderStates saved(path);
    QCOMPARE(saved.load(), QString());
    QCOMPARE(saved.state(inbox), std::optional<State>(State{1, 40}));
    QCOMPARE(saved.state(orders), std::optional<State>(State{2, 9}));
    QCOMPARE(second.state(inbox), std::optional<State>(State{1, 40})); // it holds the file now
    QVERIFY(!QFile::exists(path + QStringLiteral(".lock")));
}

void TestFolderStates::updateWithoutChangeWritesNothing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("imap-folders.json"));
    FolderStates states(path);
    QCOMPARE(states.update([](FolderStates &) { return false; }), QString());
    QVERIFY(!QFile::exists(path));
}

QTEST_GUILESS_MAIN(TestFolderStates)
#include "tst_folderstates.moc"
