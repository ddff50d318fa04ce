// Typing into the template workbench: a template of many lines open beside a message, keys typed
// into its editor one at a time, in bursts with the pauses in which the rules run again (on a
// worker thread) and their result is shown. Each key's time covers what the window does for it
// on its own thread: the edit, the colouring of the line, the restart of the re-run's wait and
// the repaint that follows. Showing a result (the table of fields, the marks in both texts) takes
// the window's thread as well, between two keys: its longest such stretch is given apart.
//
//   bench_workbench [lines=5000] [keys=600] [message-lines=4000]
//
// Half of the template's lines are rules, each finding its value in the message; the others are
// text. Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "FilesPage.h"
#include "input/FileListModel.h"
#include "MainWindow.h"
#include "NoSettings.h"
#include "SilentPrompter.h"
#include "TemplateWorkbench.h"
#include "TemplateWorkbenches.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <vector>

namespace {

int argument(int argc, char *argv[], int index, int fallback)
{
    return argc > index ? std::atoi(argv[index]) : fallback;
}

bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray templateText(int lines)
{
    QByteArray text;
    for (int line = 0; line < lines; ++line) {
        if (line % 2 == 0)
            text += "Item " + QByteArray::number(line) + ": {{Field" + QByteArray::number(line) +
                    "}} EUR\r\n";
        else
            text += "A line of text that is no rule, number " + QByteArray::number(line) + "\r\n";
    }
    return text;
}

QByteArray messageText(int lines, int templateLines)
{
    QByteArray text = "From: shop@example.test\r\nSubject: Order\r\nDate: Tue, 05 Mar 2024 "
                      "14:30:00 +0000\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n";
    for (int line = 0; line < lines; ++line) {
        text += "Item " + QByteArray::number((line * 2) % std::max(templateLines, 1)) + ": " +
                QByteArray::number(line) + ".00 EUR and some words of the order\r\n";
    }
    return text;
}

double percentile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(share * double(values.size())))];
}

// Lets the window work until `done`; returns the longest single round of its event handling.
template <typename Done> double settle(Done done, double &longest)
{
    QElapsedTimer total;
    total.start();
    while (!done() && total.elapsed() < 60000) {
        QElapsedTimer round;
        round.start();
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        longest = std::max(longest, double(round.nsecsElapsed()) / 1e6);
    }
    return double(total.elapsed());
}

} // namespace

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int lines = argument(argc, argv, 1, 5000);
    const int keys = argument(argc, argv, 2, 600);
    const int messageLines = argument(argc, argv, 3, 4000);

    QTemporaryDir folder;
    const QString templatePath = folder.filePath(QStringLiteral("large.txt"));
    const QString messagePath = folder.filePath(QStringLiteral("order.eml"));
    const QByteArray message = messageText(messageLines, lines);
    if (!write(templatePath, templateText(lines)) || !write(messagePath, message))
        return 1;

    NoSettings machine;
    NoSettings user;
    SilentPrompter prompter;
    MainWindow window({machine, user, prompter, {}});
    window.show();
    window.findChild<FilesPage *>(QStringLiteral("TabList"))->fileList().appendPaths({messagePath});

    QElapsedTimer timer;
    timer.start();
    TemplateWorkbench *workbench = window.workbenches().open(templatePath);
    if (!workbench || !QTest::qWaitForWindowExposed(workbench))
        return 1;
    const double openMs = double(timer.elapsed());
    double longestRound = 0;
    const double firstRunMs = settle(
        [&] { return !workbench->trialPending() && workbench->trialResult(); }, longestRound);
    std::printf("template %d lines (%d rules), message %d lines (%.0f KB)\n", lines, lines / 2,
                messageLines, double(message.size()) / 1024);
    std::printf("%-52s %8.1f ms\n", "open the workbench (read, colour, show)", openMs);
    std::printf("%-52s %8.1f ms\n", "first result on screen after that", firstRunMs);

    auto *editor = workbench->findChild<QPlainTextEdit *>(QStringLiteral("EditTemplate"));
    editor->setFocus();
    // Typing at the end of a rule in the middle of the template.
    QTextCursor cursor(editor->document()->findBlockByNumber(lines / 2));
    cursor.movePosition(QTextCursor::EndOfBlock);
    editor->setTextCursor(cursor);

    std::vector<double> keyMs;
    std::vector<double> rerunMs;
    double longestShowing = 0;
    const char typed[] = "order total ";
    for (int key = 0; key < keys; ++key) {
        timer.restart();
        QTest::keyClick(editor, typed[key % (sizeof typed - 1)]);
        editor->viewport()->repaint();
        QApplication::processEvents();
        keyMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        // A pause after every 20 keys: the rules run again and their result is shown.
        if (key % 20 == 19)
            rerunMs.push_back(settle([&] { return !workbench->trialPending(); }, longestShowing));
    }
    std::printf("%-52s %8.2f ms\n", "key, median", percentile(keyMs, 0.5));
    std::printf("%-52s %8.2f ms\n", "key, 95th percentile", percentile(keyMs, 0.95));
    std::printf("%-52s %8.2f ms\n", "key, slowest", percentile(keyMs, 1.0));
    std::printf("%-52s %8.1f ms\n", "pause to result shown, median (wait included)",
                percentile(rerunMs, 0.5));
    std::printf("%-52s %8.1f ms\n", "longest stretch of the window's thread in a pause",
                longestShowing);
    editor->document()->setModified(false);
    return 0;
}
