/*
 * Answers an export request with a message instead of a file.
 */
#include "UnavailableFormatWriter.h"

#include "common/Prompter.h"
#include "ExportJob.h"
#include "lang/TLangChanger.h"

UnavailableFormatWriter::UnavailableFormatWriter(QString formatName)
    : m_formatName(std::move(formatName))
{
}

ExportWriter::Result UnavailableFormatWriter::write(const ExportJob &job)
{
    // The sentences are translated separately, so the format name between them appears as it was
    // given.
    job.prompter.showMessage(
        job.translator.TranslateMessage(
            QStringLiteral("This output format is not available yet:")) +
        QLatin1Char(' ') + m_formatName + QStringLiteral(". ") +
        job.translator.TranslateMessage(QStringLiteral("Nothing was written.")));
    // NotWritten rather than Failed: the user has already been told, so no error text is passed
    // on.
    return {Result::Status::NotWritten, {}};
}
