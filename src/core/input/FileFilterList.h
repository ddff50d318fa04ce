#pragma once

#include <QString>
#include <QStringList>

// A list of file-type choices written as "Caption|masks|Caption|masks", such as
// "E-mail files|*.eml;*.msg;*.txt|All files|*.*".
class FileFilterList {
public:
    explicit FileFilterList(const QString &filter);

    int count() const { return static_cast<int>(m_captions.size()); }
    QString caption(int index) const { return m_captions[index]; }
    // The mask list of choice `index`; an index that names no choice (such as -1) gives the
    // mask list of the last choice.
    QString maskList(int index) const;
    // The choices as file dialogs take them: "E-mail files (*.eml *.msg *.txt)".
    QStringList dialogFilters() const;

    // The filter of "Add Files ...".
    static QString emailFiles();
    // The filter of the two folder pickers.
    static QString folderPicker();
    // The filter of "Add Templates ...".
    static QString templateFiles();

private:
    QStringList m_captions;
    QStringList m_masks;
};
