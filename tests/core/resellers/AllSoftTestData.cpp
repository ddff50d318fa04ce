/*
 * Builds the made-up reseller tables for the rewriting tests and runs a single rewriting step on
 * one chosen line. The product titles come from a short list of name pairs, and the step works
 * through a LineCursor whose lines are handed back afterwards.
 */
#include "AllSoftTestData.h"

namespace AllSoftTestData {

ResellerData data()
{
    const QList<std::pair<QString, QString>> products = {
        {QStringLiteral("Почтовый разборщик"), QStringLiteral("Mailsieve")},
        {QStringLiteral("Синхронизатор папок"), QStringLiteral("Syncwell")},
        {QStringLiteral("Учёт счетов"), QStringLiteral("Ledgerly")},
        {QStringLiteral("Обработка фотографий"), QStringLiteral("Photoforge")},
        {QStringLiteral("Хранитель паролей"), QStringLiteral("Keyvault")},
        {QStringLiteral("Блокнот задач"), QStringLiteral("Taskpad")},
        {QStringLiteral("Поиск дубликатов"), QStringLiteral("Dupfinder")},
        {QStringLiteral("Конвертер таблиц"), QStringLiteral("Gridshift")},
        {QStringLiteral("Буфер обмена"), QStringLiteral("Clipstack")},
    };
    QList<ResellerData::ProductTitleRow> titles;
    for (const auto &[russian, english] : products) {
        for (const QString &dash : {QStringLiteral(" — "), QStringLiteral(" - ")}) {
            // Nine products with two dashes would give eighteen rows. The limit drops the last
            // one, the hyphen form of "Clipstack", so tests can rely on seventeen.
            if (titles.size() < 17)
                titles.append({russian + dash + english, english});
        }
    }
    return ResellerData({}, titles,
                        {QStringLiteral("info.example.org"), QStringLiteral("rating.example.org")},
                        {QStringLiteral("(первое описание)"), QStringLiteral("(второе описание)"),
                         QStringLiteral("(третье описание)")},
                        {});
}

QStringList rewrittenAt(const QStringList &lines, qsizetype k,
                        const std::function<void(LineCursor &)> &step)
{
    LineCursor cursor(lines);
    for (qsizetype i = 0; i <= k; ++i)
        cursor.advance();
    step(cursor);
    return cursor.takeLines();
}

} // namespace AllSoftTestData
