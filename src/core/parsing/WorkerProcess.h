#pragma once

#include <memory>
#include <QByteArray>
#include <QString>
#include <sys/types.h>

// One worker process of a parsing run (ParsingWorker, the program quorvix-parser), joined to the
// run by a local socket that is its standard input and output. What is to be sent collects in
// outgoing() and goes out with send(); what came in collects in incoming() with receive(). Both
// never block. Destroying the object ends the worker (it has nothing to finish by then) and waits
// for it. Unix only.
class WorkerProcess {
public:
    // The worker program: beside the running program (the build tree, the tests), or in
    // ../libexec/quorvix below its folder (an installed program); empty when there is none.
    static QString program();

    // Starts `program`; nothing when it cannot be started. The workers are left to the
    // scheduler: a run pinned to given processors would collide with another run, or other
    // work, on the same ones while the rest stay idle.
    static std::unique_ptr<WorkerProcess> start(const QString &program);

    ~WorkerProcess();
    WorkerProcess(const WorkerProcess &) = delete;
    WorkerProcess &operator=(const WorkerProcess &) = delete;

    int socket() const { return m_socket; }
    QByteArray &outgoing() { return m_outgoing; }
    QByteArray &incoming() { return m_incoming; }
    bool wantsToSend() const { return !m_outgoing.isEmpty(); }

    // Sends what the socket takes now. False when the worker is gone.
    bool send();
    // Appends what has come. False when the worker is gone (the socket ended or failed).
    bool receive();
    // How the worker ended, for a message ("signal 11", "exit status 1"); waits for it.
    QString ending();

private:
    WorkerProcess(pid_t pid, int socket) : m_pid(pid), m_socket(socket) {}
    void reap(int options);

    pid_t m_pid;
    int m_socket;
    int m_status = -1; // as waitpid() gave it, once reaped
    QByteArray m_outgoing;
    QByteArray m_incoming;
};
