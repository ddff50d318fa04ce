/*
 * Runs the shipped sample templates against stored order mails and compares the fields they read.
 * One test pins the list of templates beside the built program, another uses two temporary folders
 * to pin which file wins when both hold the same name. The data-driven test reads a template and a
 * mail, puts both through a trial parse and compares the cells as Name=value texts. The harness
 * member supplies the reseller data to the trials.
 */
#include "mail/MessageLoader.h"
#include "parsing/TemplateTrial.h"
#include "ParsingHarness.h"
#include "rules/TemplateFile.h"
#include "templates/ShippedTemplates.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The sample templates that ship with the program: found beside the programs of the build, and
// each reading what it should from the order mail it was written for, through the parsing run's
// steps (the reseller's included).
class TestShippedTemplates : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void listedBesideTheProgram();
    void earlierFolderWins();
    void readsItsMail_data();
    void readsItsMail();

private:
    ParsingHarness m_harness; // the shipped reseller data
};

void TestShippedTemplates::listedBesideTheProgram()
{
    // Name and title go into one string, so that a mismatch prints both.
    QStringList names;
    // list expects base folders ending in a slash and looks in the templates folder below each,
    // which is why binDir() is passed without that part.
    for (const ShippedTemplates::Template &shipped :
         ShippedTemplates::list({TestEnvironment::binDir() + u'/'}))
        names << shipped.name + u": "_s + shipped.title;
    // This is the complete list in name order, so a template added to the shipped ones needs its
    // line here.
    QCOMPARE(
        names,
        (QStringList{"allsoft: Quorvix template for AllSoft order notifications (Allsoft.ru, "
                     "Allsoft.ua, Allsoft.by)",
                     "avangate: Quorvix template for Avangate and 2Checkout order notifications",
                     "paypro: Quorvix template for PayPro Global order notifications",
                     "shareit: Quorvix template for ShareIt and MyCommerce order notifications",
                     "softkey: Quorvix template for SoftKey order notifications",
                     "web-shop: Quorvix template for the order confirmations of a web shop: change "
                     "the text around each field to the words of your shop's mail"}));
}

void TestShippedTemplates::earlierFolderWins()
{
    // Both folders get a b.txt, which is the conflict under test. A.txt exists in the second
    // folder alone, and notes.md is there to be left out because it is no .txt file.
    const QTemporaryDir first;
    const QTemporaryDir second;
    for (const auto &[folder, name] : {std::pair{&first, "b.txt"},
                                       {&second, "b.txt"},
                                       {&second, "A.txt"},
                                       {&second, "notes.md"}}) {
        // mkpath also succeeds when the folder exists, so the three files of the second folder can
        // share this step.
        QVERIFY(QDir().mkpath(folder->filePath(u"templates"_s)));
        QFile file(folder->filePath(u"templates/"_s + QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file starts with a UTF-8 byte order mark, which must not get into the title. The
        // literal is split because the F of From is a hexadecimal digit and would otherwise be
        // taken into the last escape.
        file.write("\xEF\xBB\xBF"
                   "From ");
        // The text tells which folder a listed file came from.
        file.write(folder == &first ? "first" : "second");
        // The first line becomes the title, here "From first" or "From second", without its
        // carriage return. The second line holds a field and is not part of it.
        file.write("\r\nx: {{X}}\r\n");
    }
    const QList<ShippedTemplates::Template> listed =
        ShippedTemplates::list({first.path() + u'/', second.path() + u'/'});
    // A comes before b although it lies in the later folder, so the finds of both folders are
    // merged and ordered by name. b is listed once, with the title and path of the first folder.
    const QList<ShippedTemplates::Template> expected = {
        {u"A"_s, u"From second"_s, second.filePath(u"templates/A.txt"_s)},
        {u"b"_s, u"From first"_s, first.filePath(u"templates/b.txt"_s)}};
    QCOMPARE(listed, expected);
}

void TestShippedTemplates::readsItsMail_data()
{
    // A row names a template without its .txt ending, a mail of the test data, and the cells in
    // the order the trial returns them.
    QTest::addColumn<QString>("shipped");
    QTest::addColumn<QString>("mail");
    QTest::addColumn<QStringList>("cells"); // the row's cells of the template's fields

    // The last two literals form one cell: neighbouring strings without a comma between them are
    // joined. A comma slipped in there would make a cell too many.
    QTest::newRow("Avangate") << "avangate"
                              << "resellers/avangate-new-order.eml"
                              << QStringList{"Reference=4710325",
                                             "ProductName=Quorvix Pro 3",
                                             "Quantity=1",
                                             "Total=49.00",
                                             "FullName=Jonathan Müller",
                                             "Email=j.mueller@example.de",
                                             "BillingAddress=Hauptstraße 12, 80331 München, "
                                             "Bayern, Germany (VAT ID DE 123456789)"};
    // A second mail for the template of the row above. A change made to that template for one of
    // the mails has to keep the other readable.
    QTest::newRow("Avangate: 2Checkout") << "avangate"
                                         << "resellers/2checkout-new-order.eml"
                                         << QStringList{"Reference=5518990",
                                                        "ProductName=Tallyquill Invoice 2",
                                                        "Quantity=1",
                                                        "Total=29.95",
                                                        "FullName=Åsa Lindqvist",
                                                        "Email=asa.lindqvist@example.se",
                                                        "BillingAddress=Storgatan 5, 111 51 "
                                                        "Stockholm, Sweden"};
    // Cells are compared as text, so an amount keeps its form: the discount must be 0.00, not 0.
    QTest::newRow("ShareIt") << "shareit"
                             << "resellers/shareit-order.eml"
                             << QStringList{"Reference=81234567",
                                            "ProductID=300912345",
                                            "Quantity=2",
                                            "Discount=0.00",
                                            "Total=98.00",
                                            "FullName=Émile Durand",
                                            "Company=Durand & Fils SARL",
                                            "Email=emile.durand@example.fr",
                                            "Country=France"};
    QTest::newRow("PayPro") << "paypro"
                            << "resellers/paypro-order.eml"
                            << QStringList{"Reference=7000123",
                                           "ProductName=Quorvix Pro",
                                           "Quantity=3",
                                           "Total=147.00",
                                           "FullName=Sofía Ramírez",
                                           "Email=sofia.ramirez@example.es",
                                           "Country=Spain"};
    // The blank at the end of SelectedOptions belongs to the expected value, as does the one
    // inside the total. For a quantity of 2 there are two serial numbers, and the comma after the
    // second is expected too.
    QTest::newRow("AllSoft") << "allsoft"
                             << "resellers/allsoft-order.eml"
                             << QStringList{"Reference=7781234",
                                            "ProductName=Quorvix Pro",
                                            "SelectedOptions=лицензия ",
                                            "Quantity=2",
                                            "PaymentMethod=Банковская карта",
                                            "Total=9 980",
                                            "FullName=Смирнова Анна Сергеевна",
                                            "Company=ООО \"Северный ветер\"",
                                            "Phone=+7 812 555-01-23",
                                            "Email=anna.smirnova@severny-veter.example",
                                            "SerialNumbers=QRV-8F2K-11AA,QRV-8F2K-22BB,"};
    // The expected cells are Unicode text, so this row also fails if the mail's KOI8-R characters
    // are decoded wrongly.
    QTest::newRow("SoftKey, KOI8-R") << "softkey"
                                     << "resellers/softkey-order-koi8r.eml"
                                     << QStringList{"Reference=556677",
                                                    "ProductName=Quorvix Pro",
                                                    "Quantity=1",
                                                    "Total=1 490",
                                                    "FullName=Кузнецов Дмитрий Олегович",
                                                    "Email=d.kuznetsov@mail.example",
                                                    "Phone=+7 495 123-45-67",
                                                    "SerialNumbers=QRVP-7731-KX92-0041"};
    // The same template in another character set, with a mail that has no key yet. The field still
    // yields a cell, with nothing after the equals sign; a missing cell would fail the comparison.
    QTest::newRow("SoftKey, windows-1251: the key follows later")
        << "softkey"
        << "resellers/softkey-order-cp1251.eml"
        << QStringList{"Reference=889900",
                       "ProductName=Folderbeam Sync",
                       "Quantity=2",
                       "Total=2 980",
                       "FullName=Орлова Мария Викторовна",
                       "Email=m.orlova@post.example",
                       "Phone=+7 343 210-98-76",
                       "SerialNumbers="};
    // The figures belong together: 2 times 49.00 less 9.80 is 88.20. Price, discount and total all
    // differ, so a number read from the wrong place is noticed.
    QTest::newRow("web shop") << "web-shop"
                              << "shop/order-confirmation.eml"
                              << QStringList{"OrderNumber=10045",
                                             "PaymentMethod=PayPal",
                                             "ProductName=Quorvix Pro for Windows and Linux",
                                             "Quantity=2",
                                             "Price=49.00",
                                             "Discount=9.80",
                                             "Total=88.20",
                                             "FullName=Jürgen Groß",
                                             "Email=juergen.gross@example.de",
                                             "Phone=+49 341 555 0123"};
}

void TestShippedTemplates::readsItsMail()
{
    QFETCH(QString, shipped);
    QFETCH(QString, mail);
    QFETCH(QStringList, cells);

    // The template is taken from the folder of the built programs, so a build that does not put it
    // there fails here.
    const QString path = TestEnvironment::binDir() + u"/templates/"_s + shipped + u".txt"_s;
    const TemplateFile file = TemplateFile::read(path);
    // The template and the mail are checked before the trial, so that an unreadable file is
    // reported as such and not as a list of wrong cells.
    QVERIFY2(file.isValid(), qPrintable(file.error()));
    MessageLoadResult loaded = MessageLoader::load(ParsingHarness::mail(mail));
    QVERIFY(loaded.ok());
    const TrialResult trial =
        runTemplateTrial({file.lines()}, loaded.message(), m_harness.resellers(), {});
    // A skipped mail is reported on its own, before the cells are compared.
    QVERIFY(!trial.skipped);
    QStringList row;
    // Gives the cells the form of the data rows. The lists are compared whole, so an extra,
    // missing or moved cell fails as well as a wrong value.
    for (const FieldValue &cell : trial.fieldCells())
        row << cell.name + u'=' + cell.value;
    QCOMPARE(row, cells);
}

// Reading templates and mails needs no window, so no GUI application is created.
QTEST_GUILESS_MAIN(TestShippedTemplates)
#include "tst_shippedtemplates.moc"
