#pragma once

#include <functional>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QtTest>

// Runs `check` on the modal dialog that `trigger` opens, while `trigger` waits for it; `check`
// must close it. A failed check leaves no dialog open; a dialog that never opened fails the test.
inline void withModalDialog(const std::function<void()> &trigger,
                            const std::function<void(QDialog &)> &check)
{
    bool checked = false;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || checked)
            return;
        checked = true;
        check(*dialog);
        if (dialog->isVisible())
            dialog->reject(); // a failed check must not leave the dialog open
    });
    timer.start();
    trigger();
    QVERIFY(checked);
}
