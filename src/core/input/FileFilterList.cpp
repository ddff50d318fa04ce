/*
 * Splits a filter string into parallel lists of captions and masks, which share one index, and
 * turns them back into the form file dialogs take.
 */
#include "FileFilterList.h"

FileFilterList::FileFilterList(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Takes parts in pairs and ignores a last one without a partner: "A|*.txt|B" gives one choice,
    // and an empty filter gives none.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        m_captions.append(parts[i]);
        m_masks.append(parts[i + 1]);
    }
}

QString FileFilterList::maskList(int index) const
{
    if (m_masks.isEmpty())
        return {};
    if (index < 0 || index >= count())
        return m_masks.back();
    return m_masks[index];
}

QStringList FileFilterList::dialogFilters() const
{
    QStringList filters;
    for (int i = 0; i < count(); ++i) {
        // A copy, because replace() changes the string in place and maskList() must keep its
        // semicolons.
        QString masks = m_masks[i];
        filters.append(m_captions[i] + QStringLiteral(" (") +
                       masks.replace(QLatin1Char(';'), QLatin1Char(' ')) + QLatin1Char(')'));
    }
    return filters;
}

QString FileFilterList::emailFiles()
{
    return QStringLiteral(
        "E-mail files|*.eml;*.msg;*.txt|Mailboxes|*.mbox;*.mbx;mbox|All files|*.*");
}

QString FileFilterList::folderPicker()
{
    return QStringLiteral("E-mail Files (*.eml;*.msg;*.txt)|*.eml;*.msg;*.txt|All Files (*.*)|*.*");
}

QString FileFilterList::templateFiles()
{
    return QStringLiteral("Template files|*.txt|All files|*.*");
}
