#include "SqliteRetry.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QThread>

namespace SqliteRetry {

namespace {
constexpr int kSqliteBusy = 5;
constexpr int kSqliteLocked = 6;
// SQLite may answer busy at once, without waiting, when waiting could deadlock; this pause keeps
// the retries from spinning then.
constexpr unsigned long kPauseMs = 20;
} // namespace

bool isBusy(const QSqlError &error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    const int primary = code & 0xff; // the primary result code of an extended one
    return ok && (primary == kSqliteBusy || primary == kSqliteLocked);
}

QSqlError exec(QSqlQuery &query, const SqliteBusyPolicy &policy,
               const std::function<void()> &whileWaiting)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (query.exec())
            return {};
        const QSqlError error = query.lastError();
        if (!isBusy(error) || clock.elapsed() >= policy.maxWaitMs)
            return error;
        if (whileWaiting)
            whileWaiting();
        QThread::msleep(kPauseMs);
    }
}

} // namespace SqliteRetry
