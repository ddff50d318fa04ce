/*
 * Looks up the test folders in environment variables on each call, caching nothing; an unset
 * variable yields an empty string.
 */
#include "TestEnvironment.h"

#include <QDir>
#include <QFileInfo>

namespace TestEnvironment {

QString dataDir()
{
    return qEnvironmentVariable("QUORVIX_TEST_DATA");
}

QString sourceDir()
{
    return qEnvironmentVariable("QUORVIX_SOURCE_DIR");
}

QString binDir()
{
    return qEnvironmentVariable("QUORVIX_BIN_DIR");
}

QString mailSamplesDir()
{
    const QString dir =
        QDir(sourceDir()).absoluteFilePath(QStringLiteral("../shared/mail-samples"));
    // cleanPath folds the ".." textually: /a/src/../shared/mail-samples becomes
    // /a/shared/mail-samples.
    return QFileInfo(dir).isDir() ? QDir::cleanPath(dir) : QString();
}

} // namespace TestEnvironment
