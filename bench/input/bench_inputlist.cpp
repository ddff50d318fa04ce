// Speed of the input file list at 100,000 entries: the folder scan, the append into the list
// model, and the two sorts by column. Also the whole "Add Folder" command in the real window,
// with the number of times the list repainted while it ran.
//
//   bench_inputlist [count]    (default 100000)

#include "FilesPage.h"
#include "input/FileListModel.h"
#include "input/FolderScan.h"
#include "input/PendingFiles.h"
#include "MainWindow.h"
#include "NoSettings.h"

#include <cstdio>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Answers the folder picker with one folder; nothing else may be asked.
class FolderPrompter : public Prompter {
public:
    explicit FolderPrompter(QString folder) : m_folder(std::move(folder)) {}
    void showMessage(const QString &) override {}
    void showError(const QString &) override {}
    bool askYesNo(const QString &, const QString &, Tone) override { return false; }
    bool showRepeatedMessage(const QString &) override { return false; }
    QStringList chooseOpenFiles(const OpenFilesRequest &) override { return {}; }
    std::optional<QString> chooseFolder(const QString &, const QString &) override { return {}; }
    std::optional<FolderPick> pickFolder(FolderPicker, const FolderPick &) override
    {
        return FolderPick{m_folder, 0, false};
    }

private:
    QString m_folder;
};

// Counts the paint events of a widget.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The comparison adds 1 for a paint and 0 for anything else. Returning false lets the
        // event go on to the widget, so counting does not stop the list from painting.
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

void report(const char *what, qint64 ms)
{
    std::printf("%-44s %7lld ms\n", what, static_cast<long long>(ms));
}

bool makeFiles(const QString &folder, int count)
{
    for (int i = 0; i < count; ++i) {
        // Steps through the numbers by a prime, so the names are created out of order but none
        // repeats unless count is a multiple of 7919. With 100000, i = 1 gives mail7919 and i = 13
        // gives 102947 % 100000, mail2947. The files stay empty, as only their names matter here.
        QFile file(folder + QStringLiteral("/mail%1.eml").arg((i * 7919) % count));
        if (!file.open(QIODevice::WriteOnly))
            return false;
    }
    return true;
}

void benchCore(const QString &folder, int count)
{
    QElapsedTimer timer;
    PendingFiles pending;
    timer.start();
    FolderScan(pending, {}).scanFolder(folder, QStringLiteral("*.eml;*.msg;*.txt"), false, false);
    report("folder scan", timer.elapsed());

    FileListModel model;
    // Restarting sets the timer back to zero, so each figure covers its own step only.
    timer.restart();
    appendPendingFiles(pending, model);
    report("append to the model", timer.elapsed());

    timer.restart();
    model.sort(FileListModel::NameColumn);
    report("sort by \"File Name\"", timer.elapsed());
    timer.restart();
    // Runs on the order the name sort left, with files that all come from one folder.
    model.sort(FileListModel::DirectoryColumn);
    report("sort by \"Directory\"", timer.elapsed());
    std::printf("entries: %d (expected %d)\n", model.count(), count);
}

void benchWindow(const QString &folder)
{
    // Declared before the window, like the prompter, so that they are destroyed after it.
    NoSettings machine, user;
    FolderPrompter prompter(folder);
    MainWindow window({machine, user, prompter, {}});
    window.show();
    auto *view = window.findChild<QTableView *>(QStringLiteral("ListView1"));
    PaintCounter counter;
    // A table view paints its rows on its viewport, so that is where the paint events arrive.
    view->viewport()->installEventFilter(&counter);
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    // Ticks are served only when the event loop turns: an add that blocks it throughout reports 0,
    // however long it takes.
    ticker.start(10);

    QElapsedTimer timer;
    // The delay lets the window show and paint first; the counters are then cleared of that
    // start-up work.
    QTimer::singleShot(200, [&] {
        counter.paints = 0;
        ticks = 0;
        timer.start();
        // click() returns after the directly connected slots have run, and the prompter answers
        // the folder picker without waiting for a user.
        window.findChild<QPushButton *>(QStringLiteral("AddFolderBtn"))->click();
        report("\"Add Folder\" in the window, click to done", timer.elapsed());
        std::printf("list repaints during the add: %d, 10 ms timer ticks served: %d\n",
                    counter.paints, ticks);
        timer.restart();
        view->horizontalHeader()->sectionClicked(0);
        // Delivers the pending repaint now, so that the measured time includes it.
        QCoreApplication::processEvents();
        report("column click \"File Name\" incl. repaint", timer.elapsed());
        window.close();
        QCoreApplication::quit();
    });
    QCoreApplication::exec();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Text that is not a number gives 0, which makes no files.
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Mail"));
    QDir().mkpath(folder);
    QElapsedTimer timer;
    timer.start();
    if (!makeFiles(folder, count))
        return 1;
    report("(making the corpus)", timer.elapsed());
    benchCore(folder, count);
    benchWindow(folder);
    return 0;
}
