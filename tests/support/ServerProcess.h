#pragma once

#include <QString>
#include <QStringList>

// What the throwaway servers of the tests (PostgresTestServer, DovecotTestServer) share: a free
// port of 127.0.0.1, the server's programs run as the server's own user when the tests run as
// root, and the server's folder handed to that user.
namespace ServerProcess {

// A TCP port of 127.0.0.1 that nothing listens on right now; 0 when none could be had.
int freePort();

// Runs `program` with `arguments` to its end, waiting `timeoutMs` at most: as `user` (through
// runuser) when `user` is not empty, else as this process's user. Returns the empty text when it
// exited with status 0, else what went wrong with its output.
QString run(const QString &program, const QStringList &arguments, const QString &user,
            int timeoutMs);

// Hands `folder` and everything in it to `user` (and that user's group). Returns the empty text,
// or the cause of a failure.
QString handOver(const QString &folder, const QString &user);

} // namespace ServerProcess
