#include "parsing/WorkerProtocol.h"

#include <QTest>

// The answers of a worker process read back as they were written, frame after frame on one
// connection: repeated values and title lists refer to the frames before them.
class TestWorkerProtocol : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void answersReadBackAsWritten_data();
    void answersReadBackAsWritten();
};

namespace {

// A message whose fixed cells and fields follow `kind`: kinds of the same number have the same
// titles, and their values repeat every few messages.
WorkerProtocol::Loaded loadedOf(qint64 item, int kind)
{
    WorkerProtocol::Loaded loaded;
    loaded.item = item;
    loaded.rulesVersion = item % 3;
    loaded.prepared.tag = ResellerTag(kind % 2 ? Reseller::Shareit : Reseller::None, "x");
    loaded.prepared.message.messageKey = "key-" + QByteArray::number(item);
    loaded.prepared.fixedCells.append({QStringLiteral("From"), QString::number(item % 4)});
    if (kind % 2)
        loaded.prepared.fixedCells.append({QStringLiteral("OrderNumber"), QString::number(item)});
    for (int field = 0; field < 3; ++field)
        loaded.fields.append({QStringLiteral("Field%1-%2").arg(kind).arg(field),
                              field == 1 ? QStringLiteral("-") : QString::number(item % 5)});
    return loaded;
}

// Title, value, title, value, ... of the message's fixed cells, then of its fields.
QStringList cellsOf(const WorkerProtocol::Loaded &loaded)
{
    QStringList cells;
    for (const TitledCell &cell : loaded.prepared.fixedCells)
        cells << cell.title << cell.value;
    for (const FieldValue &field : loaded.fields)
        cells << field.name << field.value;
    return cells;
}

QStringList textsOf(std::span<const QStringView> views)
{
    QStringList texts;
    for (QStringView view : views)
        texts << view.toString();
    return texts;
}

} // namespace

void TestWorkerProtocol::answersReadBackAsWritten_data()
{
    QTest::addColumn<int>("kinds");
    QTest::newRow("two kinds of titles, in turn") << 2;
    // More title lists than a connection keeps by number.
    QTest::newRow("a new title list for every message") << 1000;
}

void TestWorkerProtocol::answersReadBackAsWritten()
{
    QFETCH(int, kinds);
    WorkerProtocol::ConnectionTexts written;
    WorkerProtocol::ConnectionTexts read;
    WorkerProtocol::Answer answer;
    for (qint64 item = 0; item < 200; ++item) {
        QByteArray out;
        if (item % 37 == 5) {
            WorkerProtocol::Loaded failed;
            failed.item = item;
            failed.error = MessageLoadError{QStringLiteral("/m.eml"), QStringLiteral("gone")};
            WorkerProtocol::appendLoaded(out, failed, written);
        } else {
            WorkerProtocol::appendLoaded(out, loadedOf(item, int(item % kinds)), written);
        }
        qsizetype at = 0;
        const std::optional<WorkerProtocol::Frame> frame = WorkerProtocol::takeFrame(out, at);
        QVERIFY(frame);
        QCOMPARE(at, out.size());
        QVERIFY(WorkerProtocol::readAnswer(frame->fields, answer, read));
        QCOMPARE(answer.item, item);
        if (item % 37 == 5) {
            QCOMPARE(answer.error->reason, QStringLiteral("gone"));
            QCOMPARE(answer.cells.size(), 0);
            continue;
        }
        const WorkerProtocol::Loaded loaded = loadedOf(item, int(item % kinds));
        QVERIFY(!answer.error);
        QCOMPARE(answer.rulesVersion, loaded.rulesVersion);
        QCOMPARE(answer.prepared.tag.reseller(), loaded.prepared.tag.reseller());
        QCOMPARE(answer.prepared.message.messageKey, loaded.prepared.message.messageKey);
        const RowView row = answer.cells.view(QStringLiteral("m.eml"), {});
        QCOMPARE(textsOf(row.fixedCells) + textsOf(row.fields), cellsOf(loaded));
        QCOMPARE(row.fixedCells.size(), size_t(loaded.prepared.fixedCells.size()) * 2);
    }
}

QTEST_GUILESS_MAIN(TestWorkerProtocol)
#include "tst_workerprotocol.moc"
