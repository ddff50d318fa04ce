#pragma once

#include "resellers/ResellerData.h"

#include <QStringList>

// The AllSoft rewriting written the plain way, index by index on a QStringList with QString
// operations, without regard to cost. The tests hold the program's rewriting, which avoids
// quadratic work, to this one on generated input.
class LiteralAllSoftRewriting {
public:
    explicit LiteralAllSoftRewriting(const ResellerData &data);

    void rewriteAll(QStringList &lines) const;

private:
    struct Label {
        QString text;
        QList<std::pair<QString, QString>> cleaning;
    };
    struct Row {
        QString test;
        QList<std::pair<QString, QString>> replacements;
    };

    void rewrite(QStringList &lines, qsizetype k) const;
    void split(QStringList &lines, qsizetype k, const Label &label) const;
    void productLine(QStringList &lines, qsizetype k) const;
    void joinSerialNumbers(QStringList &lines, qsizetype k) const;
    void mailLinks(QStringList &lines, qsizetype k) const;

    QList<Row> m_rows;
    QList<Label> m_labels;
};
