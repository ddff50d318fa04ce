/*
 * Reads and writes whole files for tests through a local QFile, whose destruction closes the file
 * when the function returns.
 */
#include "FileContent.h"

#include <QFile>
#include <QTest>

namespace FileContent {

QByteArray of(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

void write(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(content), content.size());
}

} // namespace FileContent
