#include "mail/LibraryDiagnostics.h"

#include <glib.h>
#include <mutex>
#include <QTest>
#include <thread>

// What the mail libraries log while a file is read is collected on that thread only.
class TestLibraryDiagnostics : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void collectsWhatThisThreadLogs();
    void innermostCollects();
    void otherThreadsAreLeftAlone();
};

namespace {

// What reached the handler that was in place before the first collector.
QStringList g_passedOn;
std::mutex g_passedOnMutex;

void recordPassedOn(const gchar *domain, GLogLevelFlags, const gchar *text, gpointer)
{
    const std::lock_guard lock(g_passedOnMutex);
    g_passedOn << QString::fromUtf8(domain) + QStringLiteral(": ") + QString::fromUtf8(text);
}

} // namespace

void TestLibraryDiagnostics::initTestCase()
{
    // Stands for whatever handler the program had before the loader first ran.
    g_log_set_default_handler(&recordPassedOn, nullptr);
}

void TestLibraryDiagnostics::collectsWhatThisThreadLogs()
{
    QStringList seen;
    {
        const LibraryDiagnostics diagnostics;
        g_log("libgsf:msole", G_LOG_LEVEL_CRITICAL, "ole_seek_block: assertion failed");
        g_log("gmime", G_LOG_LEVEL_WARNING, "bad header");
        seen = diagnostics.messages();
    }
    QCOMPARE(seen, (QStringList{QStringLiteral("libgsf:msole: ole_seek_block: assertion failed"),
                                QStringLiteral("gmime: bad header")}));
}

void TestLibraryDiagnostics::innermostCollects()
{
    const LibraryDiagnostics outer;
    {
        const LibraryDiagnostics inner;
        g_log("libgsf", G_LOG_LEVEL_WARNING, "inner");
        QCOMPARE(inner.messages(), QStringList{QStringLiteral("libgsf: inner")});
    }
    g_log("libgsf", G_LOG_LEVEL_WARNING, "outer");
    QCOMPARE(outer.messages(), QStringList{QStringLiteral("libgsf: outer")});
}

void TestLibraryDiagnostics::otherThreadsAreLeftAlone()
{
    const LibraryDiagnostics diagnostics;
    std::thread other([] { g_log("libgsf", G_LOG_LEVEL_WARNING, "from another thread"); });
    other.join();
    QVERIFY(diagnostics.messages().isEmpty());
    QCOMPARE(g_passedOn, QStringList{QStringLiteral("libgsf: from another thread")});
}

QTEST_GUILESS_MAIN(TestLibraryDiagnostics)
#include "tst_librarydiagnostics.moc"
