#include "StartupArguments.h"

#include "EntryRecognition.h"
#include "FolderScan.h"
#include "InputMasks.h"
#include "PendingFiles.h"

#include <QFileInfo>

namespace StartupArguments {

namespace {
const QLatin1String kInputFile("/inputfile=");

void takeArgument(const QString &argument, const MaskList &masks, PendingFiles &pending,
                  const ScanHooks &hooks, QStringList &missing)
{
    if (EntryRecognition::isImapUrl(argument)) {
        pending.append(argument);
        return;
    }
    const QFileInfo info(argument);
    if (!info.exists())
        missing.append(argument);
    if (!info.exists() || info.isDir()) {
        hooks.reportProgress(0);
        FolderScan(pending, hooks)
            .scanFolder(argument, InputMasks::argumentMaskList(), true, false);
    } else if (!argument.contains(QLatin1String(".actl"), Qt::CaseInsensitive) &&
               (masks.matches(argument) || EntryRecognition::isMailboxFile(argument))) {
        pending.append(argument);
    }
}
} // namespace

Result collect(const QStringList &arguments, const ScanHooks &hooks)
{
    const MaskList masks(InputMasks::argumentMaskList());
    PendingFiles pending;
    Result result;
    for (const QString &argument : arguments) {
        if (argument.startsWith(kInputFile, Qt::CaseInsensitive)) {
            BatchLists::Lines list = BatchLists::readBatchFileList(argument.mid(kInputFile.size()));
            if (list.failure)
                result.failures.push_back(*list.failure);
            pending.append(list.lines);
        } else {
            takeArgument(argument, masks, pending, hooks, result.missing);
        }
        hooks.yield();
    }
    pending.sortNatural();
    result.files = pending.take();
    return result;
}

} // namespace StartupArguments
