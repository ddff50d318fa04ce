#pragma once

#include "SqliteBusyPolicy.h"

#include <functional>
#include <QSqlError>

class QSqlQuery;

// Runs statements that may meet a database held by another program.
namespace SqliteRetry {

// True for SQLite's "busy" and "locked" results, extended codes included.
bool isBusy(const QSqlError &error);

// Executes the prepared `query`, trying again while it reports busy and the policy's wait has not
// run out; `whileWaiting` (when set) runs between tries. Returns the last error, or an error of
// type NoError on success.
QSqlError exec(QSqlQuery &query, const SqliteBusyPolicy &policy,
               const std::function<void()> &whileWaiting = {});

} // namespace SqliteRetry
