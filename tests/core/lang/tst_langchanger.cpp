/*
 * Checks translation from language files and back: a test writes a file into a temporary folder,
 * points a LanguageChanger at it, and lets it rewrite the properties of small QObject trees,
 * answer messages or fill column captions. generator() goes the other way and saves properties
 * into a file. The test windows mix named, nested and unnamed objects, since lookup goes by object
 * name, property name and the key declared with Q_CLASSINFO. Temporary folder and default locale
 * are shared ground, so init() and cleanup() renew the one and reset the other around each test
 * function and data row.
 */
#include "grid/ResultGrid.h"
#include "lang/LanguageChanger.h"
#include "lang/LanguageFile.h"
#include "lang/LanguageGenerator.h"

#include <memory>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QLocale>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <thread>
#include <vector>

// An object with a property of every kind that language files deal with.
class TestItem : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString toolTip MEMBER toolTip)
    Q_PROPERTY(QString input MEMBER input USER true)
    Q_PROPERTY(QString Category MEMBER category)
    Q_PROPERTY(int count MEMBER count)
    Q_PROPERTY(qlonglong big MEMBER big)
    Q_PROPERTY(double ratio MEMBER ratio)
    Q_PROPERTY(QStringList items MEMBER items)
    Q_PROPERTY(bool flag MEMBER flag)
    Q_PROPERTY(QObject *inner MEMBER inner)
    Q_PROPERTY(QFont font MEMBER font)

public:
    using QObject::QObject;

    QString text;
    QString title;
    QString toolTip;
    QString input;
    QString category;
    // `count` and `ratio` start away from zero, so a refused change can be told from one that
    // wrote 0. The 0.25 is exact in binary and compares without rounding.
    int count = 7;
    qlonglong big = 0;
    double ratio = 0.25;
    QStringList items{QStringLiteral("one")};
    bool flag = false;
    QObject *inner = nullptr;
    QFont font{QStringLiteral("Arial"), 10};
};

// A window as the translator sees it: its texts are stored under its key "TestWindow".
class TestWindow : public TestItem {
    Q_OBJECT
    Q_CLASSINFO("LanguageKey", "TestWindow")

public:
    TestWindow()
    {
        setObjectName(QStringLiteral("TestWindow"));
        label->setObjectName(QStringLiteral("Label1"));
        // Two blanks in front and one behind: tests expect a new text to be put between exactly
        // these, such as "  New ".
        label->text = QStringLiteral("  Old ");
        // The name ends in the default postfix "_lng", which makes the generator save this
        // object's texts under "LngControls" instead of "Translations".
        controls->setObjectName(QStringLiteral("Status_lng"));
        // Without an object name this child has to be reached through the property that points to
        // it, as in the path "inner.text".
        inner = unnamed;
    }

    // Must stay in front of `controls`, which takes it as its parent while the members are
    // initialised in this order. The parents delete their children, so the window needs no
    // destructor.
    TestItem *label = new TestItem(this);
    TestItem *controls = new TestItem(label); // a grandchild is a component too
    TestItem *unnamed = new TestItem(this);
};

// The same window after its class was renamed: the key it inherits still finds its texts.
class RenamedTestWindow : public TestWindow {
    Q_OBJECT
};

// A window of another class that declares the same key.
class OtherTestWindow : public TestItem {
    Q_OBJECT
    Q_CLASSINFO("LanguageKey", "TestWindow")
};

namespace {
void setModified(const QString &path, const QDateTime &time)
{
    QFile file(path);
    // ReadWrite leaves the content in place, where WriteOnly alone would empty the file; an open
    // file is needed to set its time. A failed check here leaves just this helper, and the calling
    // test runs on, marked as failed.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
}

void writeLanguageFile(const QString &path, const QString &text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file is flushed and closed when `file` goes out of scope, so the caller can let a
    // translator read it at once.
    file.write(LanguageFile::encode(text));
}

QString readLanguageFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? LanguageFile::decode(file.readAll()) : QString();
}
} // namespace

class TestLanguageChanger : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void defaults();
    void captionMatching_data();
    void captionMatching();
    void changeProperty_data();
    void changeProperty();
    void fractionalNumbersFollowTheLocale_data();
    void fractionalNumbersFollowTheLocale();
    void listSeparator();
    void messages_data();
    void messages();
    void translateFormAppliesSectionsInOrder();
    void translationsOnlyForTheirWindow();
    void translationsFollowTheKeyNotTheClass();
    void entryWithoutValueSetsErrorText();
    void setLangFileNormalisesOnceAndEditsAreSeen();
    void unreadableFileIsReported();
    void messagesFromSeveralThreads();
    void translateStrings();
    void columnCaptions();
    void generator();

private:
    QString file(const QString &name) const { return m_dir->filePath(name); }
    // A translator pointed at a new language file with this content.
    std::unique_ptr<LanguageChanger> translatorWith(const QString &content);

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestLanguageChanger::init()
{
    // The assignment destroys the folder of the previous test together with its files.
    m_dir = std::make_unique<QTemporaryDir>();
    QLocale::setDefault(QLocale::c());
}

void TestLanguageChanger::cleanup()
{
    // Reset here and not at the end of a test, because a failed QCOMPARE returns early and would
    // leave the German locale to the next one.
    QLocale::setDefault(QLocale::c());
}

std::unique_ptr<LanguageChanger> TestLanguageChanger::translatorWith(const QString &content)
{
    const QString path = file(QStringLiteral("Test.lng"));
    writeLanguageFile(path, content);
    auto translator = std::make_unique<LanguageChanger>();
    translator->setLangFile(path);
    return translator;
}

void TestLanguageChanger::defaults()
{
    LanguageChanger translator;
    QCOMPARE(translator.langFile(), QString());
    QCOMPARE(translator.separator(), QStringLiteral(","));
    QCOMPARE(translator.lngPostfix(), QStringLiteral("_lng"));
    QCOMPARE(translator.excludeProperties(), QStringList());
    // A blank separator and an empty postfix leave the defaults in force. Every object name ends
    // in an empty text, so such a postfix would tell nothing apart.
    translator.setSeparator(QStringLiteral(" "));
    translator.setLngPostfix(QString());
    QCOMPARE(translator.separator(), QStringLiteral(","));
    QCOMPARE(translator.lngPostfix(), QStringLiteral("_lng"));
    translator.setSeparator(QStringLiteral(";"));
    QCOMPARE(translator.separator(), QStringLiteral(";"));
}

void TestLanguageChanger::captionMatching_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("expected");
    const auto row = [](const char *name, const char *property, const QString &caption,
                        const QString &expected) {
        QTest::newRow(name) << QString::fromLatin1(property) << caption << expected;
    };
    row("whole text", "text", "Files", "Файлы");
    row("key case ignored", "text", "FILES", "Файлы");
    // The lookup uses "Files" alone, and the blanks are put back around the translation.
    row("blanks around the text kept", "text", " Files ", " Файлы ");
    row("blanks inside a key are part of it", "text", " Two  words", " Два слова");
    // "&Close" is looked up as "Close" and gets the "&" of the translation, as the shortcut letter
    // belongs to each language.
    row("mnemonic ignored, value's own mark kept", "text", "&Close", "За&крыть");
    row("mnemonic ignored in a title", "title", "Fi&les", "Файлы");
    row("mnemonic counts elsewhere", "toolTip", "&Close", "&Close");
    // Keys and values are single lines in the file, so a break is written {\n} there; the lookup
    // turns CR LF into it and the result back.
    row("line breaks matched as escapes", "toolTip", "Line one\r\nLine two", "Строка\r\nдва");
    // The file does hold this very key, so the row fails if entries starting with "#" are applied
    // like others.
    row("comment key never applied", "text", "#Files", "#Files");
    row("unknown text left alone", "text", "Unknown", "Unknown");
    row("empty text left alone", "text", "", "");
    row("user input is not an interface text", "input", "Files", "Files");
    row("excluded names still matched", "Category", "Files", "Файлы");
}

void TestLanguageChanger::captionMatching()
{
    QFETCH(QString, property);
    QFETCH(QString, caption);
    QFETCH(QString, expected);
    auto translator = translatorWith(QStringLiteral("[LngCaptions]\r\n"
                                                    "files=Файлы\r\n"
                                                    "Two  words=Два слова\r\n"
                                                    "Close=За&крыть\r\n"
                                                    "Line one{\\n}Line two=Строка{\\n}два\r\n"
                                                    "#Files=Комментарий\r\n"));
    TestItem item;
    item.setProperty(property.toLatin1().constData(), caption);
    translator->windows().matchCaptions(&item);
    QCOMPARE(item.property(property.toLatin1().constData()).toString(), expected);
}

void TestLanguageChanger::changeProperty_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("object"); // "window", "label" or "inner"
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("expected");
    // `set` is the return value expected of changeProperty(): whether the path led to a property
    // that took the value.
    QTest::addColumn<bool>("set");
    const auto row = [](const char *name, const char *path, const QString &value,
                        const char *object, const char *property, const QVariant &expected,
                        bool set) {
        QTest::newRow(name) << QString::fromLatin1(path) << value << QString::fromLatin1(object)
                            << QString::fromLatin1(property) << expected << set;
    };
    // The value is trimmed to "New", then gets the blanks of the text it replaces: "  Old "
    // becomes "  New ".
    row("text keeps the current blanks", "Label1.text", " New\t", "label", "text",
        QStringLiteral("  New "), true);
    row("component and property names ignore case", "label1.TEXT", "New", "label", "text",
        QStringLiteral("  New "), true);
    row("Caption stands for text", "Label1.Caption", "New", "label", "text",
        QStringLiteral("  New "), true);
    row("Hint stands for the tool tip", "Label1.Hint", "Tip", "label", "toolTip",
        QStringLiteral("Tip"), true);
    row("window's own property", "title", "Window", "window", "title", QStringLiteral("Window"),
        true);
    row("whole number", "Label1.count", "42", "label", "count", 42, true);
    row("whole number with blanks", "Label1.count", " -3 ", "label", "count", -3, true);
    row("not a whole number", "Label1.count", "4x", "label", "count", 7, false);
    // An int ends at 2147483647; the value must be refused, not cut to 32 bits, and the old 7
    // stays. The next row writes the same number to a qlonglong.
    row("out of the 32-bit range", "Label1.count", "9000000000", "label", "count", 7, false);
    row("64-bit whole number", "Label1.big", "9000000000", "label", "big", 9000000000LL, true);
    // Parts are trimmed, an empty part in the middle is kept, and the empty part behind the last
    // separator is dropped.
    row("string list", "Label1.items", "a, b,,c, ", "label", "items",
        QStringList({"a", "b", "", "c"}), true);
    row("string list of one", "Label1.items", " solo ", "label", "items", QStringList({"solo"}),
        true);
    row("empty string list", "Label1.items", "", "label", "items", QStringList(), true);
    row("other kinds unchanged", "Label1.flag", "true", "label", "flag", false, false);
    // No component is called "inner", so the first part is taken as a property of the window, and
    // the path goes on in the object it holds.
    row("object property followed", "inner.text", "Inside", "inner", "text",
        QStringLiteral("Inside"), true);
    // A component called "Font" would come first. There is none, so the window's own font is
    // meant, and "Name" sets its family.
    row("window's font when no component is called Font", "Font.Name", "DejaVu Sans", "window",
        "font.family", QStringLiteral("DejaVu Sans"), true);
    row("font size", "Font.Size", "12", "window", "font.pointSize", 12, true);
    row("font of a component", "Label1.Font.pixelSize", "18", "label", "font.pixelSize", 18, true);
    row("unknown font field", "Font.Colour", "red", "window", "font.family",
        QStringLiteral("Arial"), false);
    // Neither a component nor a property has this name; the window's own text must not be hit
    // instead.
    row("unknown component is a property path", "Nothing.text", "x", "window", "text", QString(),
        false);
    row("unknown property", "Label1.nothing", "x", "label", "text", QStringLiteral("  Old "),
        false);
    row("property holding no object", "Label1.text.length", "1", "label", "text",
        QStringLiteral("  Old "), false);
}

void TestLanguageChanger::changeProperty()
{
    QFETCH(QString, path);
    QFETCH(QString, value);
    QFETCH(QString, object);
    QFETCH(QString, property);
    QFETCH(QVariant, expected);
    QFETCH(bool, set);
    TestWindow window;
    LanguageChanger translator;
    QCOMPARE(translator.windows().changeProperty(&window, path, value), set);
    TestItem *target = object == QLatin1String("label")   ? window.label
                       : object == QLatin1String("inner") ? window.unnamed
                                                          : &window;
    if (property == QLatin1String("font.family"))
        QCOMPARE(QVariant(target->font.family()), expected);
    else if (property == QLatin1String("font.pointSize"))
        QCOMPARE(QVariant(target->font.pointSize()), expected);
    else if (property == QLatin1String("font.pixelSize"))
        QCOMPARE(QVariant(target->font.pixelSize()), expected);
    else
        QCOMPARE(target->property(property.toLatin1().constData()), expected);
}

void TestLanguageChanger::fractionalNumbersFollowTheLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("value");
    QTest::addColumn<double>("expected");
    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // In German the point groups thousands, yet "1.5" must give 1.5, neither 15 nor a refusal.
    QTest::newRow("point, comma locale") << german << "1.5" << 1.5;
    QTest::newRow("comma, comma locale") << german << "2,75" << 2.75;
    QTest::newRow("point, point locale") << english << "1.5" << 1.5;
    // The comma is accepted as the decimal sign just where the locale uses it; otherwise the value
    // stays at its initial 0.25.
    QTest::newRow("comma, point locale unchanged") << english << "1,5" << 0.25;
    QTest::newRow("not a number unchanged") << german << "x1" << 0.25;
}

void TestLanguageChanger::fractionalNumbersFollowTheLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, value);
    QFETCH(double, expected);
    QLocale::setDefault(locale);
    TestWindow window;
    LanguageChanger().windows().changeProperty(&window, QStringLiteral("Label1.ratio"), value);
    QCOMPARE(window.label->ratio, expected);
}

void TestLanguageChanger::listSeparator()
{
    TestWindow window;
    LanguageChanger translator;
    translator.setSeparator(QStringLiteral("|"));
    translator.windows().changeProperty(&window, QStringLiteral("Label1.items"),
                                        QStringLiteral("a,b|c"));
    QCOMPARE(window.label->items, QStringList({"a,b", "c"}));
}

void TestLanguageChanger::messages_data()
{
    QTest::addColumn<bool>("withFile");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no language file") << false << "Files"
                                      << "Files";
    // The text comes back as its own translation, but {\n} is still turned into CR LF, so callers
    // can pass keys in file form.
    QTest::newRow("no language file, escapes restored") << false << "a{\\n}b"
                                                        << "a\r\nb";
    // "Files" also stands under "LngCaptions" with another text, which shows up if the sections
    // are asked in the wrong order.
    QTest::newRow("Messages first") << true << "Files"
                                    << "Файлы";
    QTest::newRow("then LngCaptions") << true << "Close"
                                      << "Закрыть";
    QTest::newRow("then the text itself") << true << "Unknown"
                                          << "Unknown";
    QTest::newRow("key case ignored") << true << "files"
                                      << "Файлы";
    QTest::newRow("outer blanks kept") << true << "  Files "
                                       << "  Файлы ";
    QTest::newRow("line break looked up as escape") << true << "Line one\r\nLine two"
                                                    << "Строка\r\nдва";
    QTest::newRow("empty text") << true << ""
                                << "";
}

void TestLanguageChanger::messages()
{
    QFETCH(bool, withFile);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const QString path = file(QStringLiteral("Messages.lng"));
    writeLanguageFile(path, QStringLiteral("[Messages]\r\nFiles=Файлы\r\n"
                                           "Line one{\\n}Line two=Строка{\\n}два\r\n"
                                           "[LngCaptions]\r\nFiles=Не то\r\nClose=Закрыть\r\n"));
    // What the core and the command line see: the reader alone, as a message translator.
    LanguageFileReader reader;
    if (withFile)
        reader.setFile(path);
    const MessageTranslator &messages = reader;
    QCOMPARE(messages.translate(text), expected);
    QCOMPARE(LanguageFileReader::translateWith(withFile ? path : QString(), text), expected);
    // The window program's translator answers the same through its reader.
    LanguageChanger translator;
    if (withFile)
        translator.setLangFile(path);
    QCOMPARE(translator.translate(text), expected);
}

void TestLanguageChanger::translateFormAppliesSectionsInOrder()
{
    auto translator = translatorWith(QStringLiteral("[LngCaptions]\r\n"
                                                    "Old=Старый\r\n"
                                                    "Status=Состояние\r\n"
                                                    "[LngControls]\r\n"
                                                    "Status_lng.toolTip=Подсказка{\\n}вторая\r\n"
                                                    "#Label1.title=never\r\n"
                                                    "Label1.text=Из LngControls\r\n"));
    TestWindow window;
    window.controls->text = QStringLiteral("Status");
    QCOMPARE(translator->windows().translateWindow(&window), QString());
    QCOMPARE(window.controls->text, QStringLiteral("Состояние"));
    QCOMPARE(window.controls->toolTip, QStringLiteral("Подсказка\r\nвторая"));
    // "LngControls" comes after caption matching and keeps the blanks of the matched text.
    QCOMPARE(window.label->text, QStringLiteral("  Из LngControls "));
    QCOMPARE(window.label->title, QString());
    QCOMPARE(window.unnamed->text, QString()); // unnamed objects are no components
}

void TestLanguageChanger::translationsOnlyForTheirWindow()
{
    auto translator = translatorWith(QStringLiteral("[Translations]\r\n"
                                                    "testwindow.Label1.text=Mine\r\n"
                                                    "TestWindow.title=Title\r\n"
                                                    "#TestWindow.toolTip=never\r\n"
                                                    "Other.Label1.title=Not mine\r\n"
                                                    "NoDot=x\r\n"));
    TestWindow window;
    TestWindow second;
    second.setObjectName(QStringLiteral("Second")); // the key decides, not the object name
    // Both windows are translated in one call and get the same entries, the key in the file being
    // matched without regard to case.
    QCOMPARE(translator->windows().translateWindows(QObjectList{&window, &second}), QString());
    for (TestWindow *w : {&window, &second}) {
        QCOMPARE(w->label->text, QStringLiteral("  Mine "));
        QCOMPARE(w->title, QStringLiteral("Title"));
        // "Label1.title" fits this window too, but the entry belongs to the key "Other". "NoDot"
        // has no window part and is passed over without an error.
        QCOMPARE(w->label->title, QString());
        QCOMPARE(w->toolTip, QString());
    }
}

void TestLanguageChanger::translationsFollowTheKeyNotTheClass()
{
    auto translator = translatorWith(QStringLiteral("[Translations]\r\n"
                                                    "TestWindow.title=Title\r\n"
                                                    "TestWindow.Label1.text=Mine\r\n"));
    // Class infos are inherited through the meta-object, so this class has the key without
    // declaring it.
    RenamedTestWindow renamed;
    OtherTestWindow other;
    other.setObjectName(QStringLiteral("Other"));
    TestItem unkeyed;
    unkeyed.setObjectName(QStringLiteral("TestWindow")); // no key: stored under its object name
    TestItem stranger;
    stranger.setObjectName(QStringLiteral("Stranger"));
    QCOMPARE(
        translator->windows().translateWindows(QObjectList{&renamed, &other, &unkeyed, &stranger}),
        QString());
    QCOMPARE(renamed.title, QStringLiteral("Title"));
    QCOMPARE(renamed.label->text, QStringLiteral("  Mine "));
    QCOMPARE(other.title, QStringLiteral("Title"));
    QCOMPARE(unkeyed.title, QStringLiteral("Title"));
    QCOMPARE(stranger.title, QString());

    // The generator stores a renamed window under the same key.
    const QString native = file(QStringLiteral("Native.lng"));
    writeLanguageFile(native, QString());
    renamed.title = QStringLiteral("Renamed");
    QCOMPARE(translator->saveProperties(&renamed, SavedPropertyKind::Texts, native), QString());
    QCOMPARE(*LanguageFile::load(native, nullptr)
                  ->value(QStringLiteral("Translations"), QStringLiteral("TestWindow.title")),
             QStringLiteral("Renamed"));
}

void TestLanguageChanger::entryWithoutValueSetsErrorText()
{
    const QString path = file(QStringLiteral("Edited.lng"));
    // Written complete first, because setLangFile() would add a missing "=" itself, and the case
    // could not arise.
    writeLanguageFile(path, QStringLiteral("[LngControls]\r\nLabel1.text=ok\r\n"));
    LanguageChanger translator;
    translator.setLangFile(path);
    // Edited after it was normalised: the entry has lost its "=".
    writeLanguageFile(path, QStringLiteral("[LngControls]\r\nLabel1.text\r\n"));
    TestWindow window;
    translator.windows().translateWindow(&window);
    // The marker replaces "Old" and keeps its blanks, so the broken entry is visible in the
    // window.
    QCOMPARE(window.label->text, QStringLiteral("  <-- Error --> "));
}

void TestLanguageChanger::setLangFileNormalisesOnceAndEditsAreSeen()
{
    const QString path = file(QStringLiteral("Russian.lng"));
    QFile raw(path);
    QVERIFY(raw.open(QIODevice::WriteOnly));
    // Written without LanguageFile::encode(), so the file starts out as UTF-16 without a byte
    // order mark and with an entry that has no "=".
    raw.write(
        QStringEncoder(QStringEncoder::Utf16LE).encode(QStringLiteral("[Messages]\r\nFiles\r\n")));
    // Closed by hand since `raw` lives on; buffered bytes might otherwise be missing when the
    // translator reads the file.
    raw.close();

    LanguageChanger translator;
    QCOMPARE(translator.setLangFile(QStringLiteral("  ") + path + QStringLiteral(" ")), QString());
    QCOMPARE(translator.langFile(), path);
    QCOMPARE(readLanguageFile(path), QStringLiteral("[Messages]\r\nFiles=\r\n"));
    // An entry with an empty value counts as found and gives an empty text, not the key.
    QCOMPARE(translator.translate(QStringLiteral("Files")), QString());

    // Choosing the same file again does not touch it.
    const QDateTime old = QFileInfo(path).lastModified().addSecs(-60);
    // A time one minute back makes a rewrite show at once, without waiting for the clock to move
    // on.
    setModified(path, old);
    translator.setLangFile(path);
    QCOMPARE(QFileInfo(path).lastModified(), old);

    // No setLangFile() follows this edit: the next lookup has to notice it by itself.
    writeLanguageFile(path, QStringLiteral("[Messages]\r\nFiles=Файлы\r\n"));
    QCOMPARE(translator.translate(QStringLiteral("Files")), QStringLiteral("Файлы"));
}

void TestLanguageChanger::unreadableFileIsReported()
{
    // A folder named like a language file exists but cannot be read as one.
    const QString path = file(QStringLiteral("Folder.lng"));
    QVERIFY(QDir().mkpath(path));
    LanguageChanger translator;
    // A failure is returned as a text, so a non-empty result is the expected one; messages still
    // fall back to the text itself.
    QVERIFY(!translator.setLangFile(path).isEmpty());
    TestWindow window;
    QVERIFY(!translator.windows().translateWindow(&window).isEmpty());
    QCOMPARE(translator.translate(QStringLiteral("Files")), QStringLiteral("Files"));
}

void TestLanguageChanger::messagesFromSeveralThreads()
{
    auto translator = translatorWith(QStringLiteral("[Messages]\r\nFiles=Файлы\r\n"));
    // One counter per thread, so the threads share the translator but not their results. The
    // vector must not grow while they run, as each holds a reference into it.
    std::vector<int> right(4, 0);
    std::vector<std::thread> threads;
    for (int &count : right) {
        threads.emplace_back([&translator, &count] {
            // Hits are counted rather than compared here: a failing QCOMPARE would just leave the
            // lambda.
            for (int i = 0; i < 200; ++i)
                count += translator->translate(QStringLiteral("Files")) == QStringLiteral("Файлы");
        });
    }
    // Joining comes before the counts are read; destroying a thread that is still joinable would
    // also end the program.
    for (std::thread &thread : threads)
        thread.join();
    QCOMPARE(right, std::vector<int>(4, 200));
}

void TestLanguageChanger::translateStrings()
{
    auto translator =
        translatorWith(QStringLiteral("[Memo]\r\nFirst line=\r\n{enter}=\r\nSecond{\\n}part=\r\n"));
    QStringList lines{QStringLiteral("kept?")};
    // The lines are the keys of the section, found without regard to case. "{enter}" gives an
    // empty line, and the old content of the list is replaced.
    translator->reader().sectionLines(lines, QStringLiteral("memo"));
    QCOMPARE(lines, QStringList({"First line", "", "Second\r\npart"}));

    LanguageChanger withoutFile;
    withoutFile.setLangFile(file(QStringLiteral("Missing.lng")));
    lines = QStringList{QStringLiteral("kept")};
    withoutFile.reader().sectionLines(lines, QStringLiteral("Memo"));
    QCOMPARE(lines, QStringList({"kept"}));
}

void TestLanguageChanger::columnCaptions()
{
    auto translator = translatorWith(
        QStringLiteral("[Messages]\r\nFile Name=Имя файла\r\n[LngCaptions]\r\nFrom=От\r\n"));
    ResultGrid grid;
    grid.addColumn(QStringLiteral("File Name"), 100);
    grid.addColumn(QStringLiteral("From"), 80);
    grid.addColumn(QStringLiteral("Price"), 80);
    translator->windows().translateColumnCaptions(grid);
    QCOMPARE(grid.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("Имя файла"));
    QCOMPARE(grid.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("От"));
    QCOMPARE(grid.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("Price"));
    // The titles that the writers read stay as the run made them.
    QCOMPARE(grid.title(0), QStringLiteral("File Name"));
    QCOMPARE(grid.title(1), QStringLiteral("From"));
    QCOMPARE(grid.caption(1), QStringLiteral("От"));
    // The search goes by title, so it works whatever language the header shows.
    QCOMPARE(grid.columnOf(QStringLiteral("From")), 1);
    // A title set anew is shown untranslated.
    grid.setTitle(1, QStringLiteral("Vendor"));
    QCOMPARE(grid.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("Vendor"));
}

void TestLanguageChanger::generator()
{
    const QString native = file(QStringLiteral("Native.lng"));
    // One entry for each case: a comment that is lost, a known caption, a stale value replaced in
    // its place, and an entry of no window here that stays.
    writeLanguageFile(native, QStringLiteral("; dropped\r\n[LngCaptions]\r\nKnown=Известно\r\n"
                                             "[Translations]\r\nTestWindow.title=stale\r\n"
                                             "Kept.text=kept\r\n"));
    TestWindow window;
    window.title = QStringLiteral(" Title\r\nsecond line ");
    // "Known" has an entry under "LngCaptions", so it is not saved again for this label. The same
    // text in `controls` is saved, because the "_lng" name asks for an entry of its own.
    window.label->toolTip = QStringLiteral("Known");
    window.label->input = QStringLiteral("typed by the user");
    window.label->category = QStringLiteral("excluded");
    window.controls->text = QStringLiteral("Known");
    window.controls->count = 3;

    LanguageChanger translator;
    // The property is called "Category", so this lower-case name takes effect only if names are
    // compared without regard to case.
    translator.setExcludeProperties({QStringLiteral("category")});
    QCOMPARE(translator.saveProperties(&window, SavedPropertyKind::Texts, native), QString());
    QCOMPARE(translator.lastSavedWindow(), &window);
    // Saved texts are trimmed: "  Old " becomes "Old", and the break in the title becomes {\n}.
    // The unnamed child, empty texts, the USER property and the count do not appear.
    QCOMPARE(readLanguageFile(native),
             QStringLiteral("[LngCaptions]\r\nKnown=Известно\r\n\r\n"
                            "[Translations]\r\nTestWindow.title=Title{\\n}second line\r\n"
                            "Kept.text=kept\r\nTestWindow.Label1.text=Old\r\n\r\n"
                            "[LngControls]\r\nStatus_lng.text=Known\r\n\r\n"));

    LanguageFile numbers;
    // Works on a LanguageFile in memory, with no file on disk. The "TestWindow." in front of the
    // path falls away for a "_lng" name.
    LanguageGenerator(translator.lngPostfix(), translator.excludeProperties(),
                      SavedPropertyKind::WholeNumbers | SavedPropertyKind::FractionalNumbers)
        .saveObject(window.controls, QStringLiteral("TestWindow.Status_lng"), numbers);
    // In order of name, though `count` is declared before `big`; zero is saved too, as `big`
    // shows.
    QCOMPARE(numbers.keys(QStringLiteral("LngControls")),
             QStringList({"Status_lng.big", "Status_lng.count", "Status_lng.ratio"}));
    QCOMPARE(*numbers.value(QStringLiteral("LngControls"), QStringLiteral("Status_lng.ratio")),
             QStringLiteral("0.25"));
}

// With the Qt GUI module in use, QTEST_MAIN creates a GUI application, which fonts need.
QTEST_MAIN(TestLanguageChanger)
#include "tst_langchanger.moc"
