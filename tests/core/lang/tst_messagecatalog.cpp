/*
 * Checks the language files against the texts that the program's sources hand to the translator.
 * The collector of those texts is tried first on small snippets and then on a few known messages,
 * because a collector that found nothing would let the check of the files pass. messages() gathers
 * the list anew at each call, and each language file found in the data folder is a test row of its
 * own.
 */
#include "input/FileListModel.h"
#include "lang/LangText.h"
#include "lang/LanguageFile.h"
#include "templates/TemplateListModel.h"
#include "TestEnvironment.h"
#include "TranslatedLiterals.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QTest>

// Every message that the program passes through the translator has an entry in every shipped
// language file, so that no message stays in English by oversight. The messages are found in
// the sources (see TranslatedLiterals); the column captions, which the translator takes from
// the lists themselves, are added here.
class TestMessageCatalog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void findsTheTextsOfACall_data();
    void findsTheTextsOfACall();
    void findsTheProgramsMessages();
    void everyMessageIsInTheLanguageFile_data();
    void everyMessageIsInTheLanguageFile();

private:
    static QStringList messages();
};

void TestMessageCatalog::findsTheTextsOfACall_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("translate with QStringLiteral")
        << R"(t.translate(QStringLiteral("Files")) + x)" << QStringList{"Files"};
    QTest::newRow("a helper with a bare literal")
        << R"(translated("The file ") + name + translate(" is missing"))"
        << QStringList{"The file ", " is missing"};
    // Adjacent literals form one text, as they do for the compiler; two separate halves would
    // match no entry.
    QTest::newRow("adjacent literals over lines")
        << "TranslateMessage(\n    QStringLiteral(\"has a value \"\n \"of the wrong type.\"))"
        << QStringList{"has a value of the wrong type."};
    // The snippet holds two backslashes before the n, so the text found ends in one backslash and
    // the letter n, not in a line break.
    QTest::newRow("escapes") << R"(translated(QString::fromLatin1("say \"hi\"\\n")))"
                             << QStringList{"say \"hi\"\\n"};
    // The marker alone is enough, with no translating call around it, and blanks inside its
    // brackets do not count.
    QTest::newRow("marked for a table")
        << R"({Ok, QT_TR_NOOP("OK")}, QT_TR_NOOP( "No" ))" << QStringList{"OK", "No"};
    // A variable or a form shows no text in the source, so these calls add nothing, not even an
    // empty string.
    QTest::newRow("no literal") << R"(translated(caption); TranslateForm(&dialog); )"
                                << QStringList{};
    // The name of the called function decides: a literal handed to another function is not
    // collected.
    QTest::newRow("other calls") << R"(showMessage(QStringLiteral("Column already exists !")))"
                                 << QStringList{};
}

void TestMessageCatalog::findsTheTextsOfACall()
{
    QFETCH(QString, source);
    QFETCH(QStringList, texts);
    QCOMPARE(TranslatedLiterals::inSource(source), texts);
}

QStringList TestMessageCatalog::messages()
{
    QStringList unreadable;
    QStringList texts = TranslatedLiterals::inFolder(
        TestEnvironment::sourceDir() + QStringLiteral("/src"), unreadable);
    // An unreadable source gives only a warning here; its texts are then absent from the list.
    if (!unreadable.isEmpty())
        qWarning() << "unreadable sources:" << unreadable;
    FileListModel files;
    TemplateListModel templates;
    // The casts give both pointers one type, without which the braced list has no element type.
    for (const QAbstractItemModel *model : {static_cast<QAbstractItemModel *>(&files),
                                            static_cast<QAbstractItemModel *>(&templates)}) {
        for (int column = 0; column < model->columnCount(); ++column)
            texts << model->headerData(column, Qt::Horizontal).toString();
    }
    // The fixed columns of the result grid that a change of language translates.
    texts << QStringLiteral("File Name") << QStringLiteral("From") << QStringLiteral("Date");
    // The same text can come from several sources or be a caption as well; kept once, it is also
    // reported once.
    texts.removeDuplicates();
    return texts;
}

void TestMessageCatalog::findsTheProgramsMessages()
{
    const QStringList texts = messages();
    for (const char *text : {"Files", "Error saving settings!", "Load e-mail files", "Yes",
                             "Would you like to open Output folder?", "Template Name"})
        QVERIFY2(texts.contains(QLatin1String(text)), text);
}

void TestMessageCatalog::everyMessageIsInTheLanguageFile_data()
{
    QTest::addColumn<QString>("path");
    const QDir data(TestEnvironment::sourceDir() + QStringLiteral("/data"));
    const QStringList files = data.entryList({QStringLiteral("*.lng")}, QDir::Files);
    // Too few files would leave the test with little or nothing to check, so the data function
    // itself fails then.
    QVERIFY(files.size() >= 2);
    for (const QString &name : files)
        QTest::newRow(qPrintable(name)) << data.filePath(name);
}

void TestMessageCatalog::everyMessageIsInTheLanguageFile()
{
    QFETCH(QString, path);
    QString error;
    const std::optional<LanguageFile> file = LanguageFile::load(path, &error);
    QVERIFY2(file, qPrintable(error));
    // Gathered over the whole loop, so that one failure names all the texts that this file lacks.
    QStringList missing;
    for (const QString &text : messages()) {
        // The translator looks a message up without its outer blanks, line breaks as "{\n}".
        const QString key = escapeLineBreaks(splitBlanks(text).core);
        // An entry in either section is enough; a text counts as missing only when both lack it.
        if (!file->find(QStringLiteral("Messages"), key) &&
            !file->find(QStringLiteral("LngCaptions"), key))
            missing << key;
    }
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("add to [Messages] of %1:\n").arg(path) +
                                           missing.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestMessageCatalog)
#include "tst_messagecatalog.moc"
