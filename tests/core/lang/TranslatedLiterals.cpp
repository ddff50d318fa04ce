/*
 * Collects string literals from source text by pattern, not by parsing C++, so a call inside a
 * comment counts too. kCall stops just before the opening quote of a call's first literal;
 * readLiteral() then takes over, because escapes and adjacent literals need a reader that moves on
 * step by step. inFolder() puts inSource() to each file it can open and merges the results.
 */
#include "TranslatedLiterals.h"

#include <optional>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace TranslatedLiterals {

namespace {

// A call that hands a text to the translator, up to the opening quote of its first literal.
const QRegularExpression kCall(QStringLiteral(
    R"((?:\b\w*ranslat\w*|\bQT_TR_NOOP)\s*\(\s*)"
    R"((?:(?:QStringLiteral|QString::fromLatin1|QString::fromUtf8|QLatin1String)\s*\(\s*)?)"
    R"((?=u?"))"));

// Reads the literal that starts at `pos` (at its quote, or at a u prefix) and moves `pos`
// behind it. Nothing when the literal is not closed.
std::optional<QString> readLiteral(const QString &source, qsizetype &pos)
{
    // The caller has made sure that a quote, or u and a quote, stands at `pos`; nothing is checked
    // here.
    if (source.at(pos) == QLatin1Char('u'))
        ++pos;
    QString text;
    for (++pos; pos < source.size(); ++pos) {
        const QChar c = source.at(pos);
        if (c == QLatin1Char('"')) {
            ++pos;
            return text;
        }
        if (c != QLatin1Char('\\') || pos + 1 >= source.size()) {
            text += c;
            continue;
        }
        // Escapes other than n, r and t give the character behind the backslash, which is right
        // for \" and \\.
        const QChar escaped = source.at(++pos);
        if (escaped == QLatin1Char('n'))
            text += QLatin1Char('\n');
        else if (escaped == QLatin1Char('r'))
            text += QLatin1Char('\r');
        else if (escaped == QLatin1Char('t'))
            text += QLatin1Char('\t');
        else
            text += escaped;
    }
    return std::nullopt;
}

qsizetype skipBlanks(const QString &source, qsizetype pos)
{
    while (pos < source.size() && source.at(pos).isSpace())
        ++pos;
    return pos;
}

} // namespace

QStringList inSource(const QString &source)
{
    QStringList texts;
    QRegularExpressionMatchIterator calls = kCall.globalMatch(source);
    while (calls.hasNext()) {
        qsizetype pos = calls.next().capturedEnd();
        QString text;
        // Each round takes one literal: "Files " "found" becomes "Files found" in two.
        while (pos < source.size() &&
               (source.at(pos) == QLatin1Char('"') || source.mid(pos, 2) == QLatin1String("u\""))) {
            const std::optional<QString> part = readLiteral(source, pos);
            if (!part)
                break;
            text += *part;
            pos = skipBlanks(source, pos);
        }
        texts << text;
    }
    return texts;
}

QStringList inFolder(const QString &folder, QStringList &unreadable)
{
    QStringList texts;
    QDirIterator files(folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly))
            texts << inSource(QString::fromUtf8(file.readAll()));
        else
            unreadable << file.fileName();
    }
    // The same message may occur in several files; and as the walk through folders has no fixed
    // order, sorting makes the result repeatable.
    texts.removeDuplicates();
    texts.sort();
    return texts;
}

} // namespace TranslatedLiterals
