// Build-time tool: makes the template orders database from its schema file.
//
//     make-orders-template <schema.sql> <output database>
//
// The output is written anew (an old file is replaced). It uses the same SQLite driver of Qt as
// the program, so the template matches what the program reads.

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTextStream>

namespace {

// The statements of a schema file: "--" comments removed, split at a ";" that ends a line.
QStringList statementsOf(const QString &schema)
{
    QString text = schema;
    text.remove(QRegularExpression(QStringLiteral("[ \t]*--[^\n]*")));
    QStringList statements;
    for (const QString &part : text.split(QRegularExpression(QStringLiteral(";[ \t\r]*\n")))) {
        const QString statement = part.trimmed();
        if (!statement.isEmpty())
            statements << statement;
    }
    return statements;
}

int fail(const QString &message)
{
    QTextStream(stderr) << "make-orders-template: " << message << "\n";
    return 1;
}

int build(const QString &schemaPath, const QString &outputPath)
{
    QFile schema(schemaPath);
    if (!schema.open(QIODevice::ReadOnly | QIODevice::Text))
        return fail(QStringLiteral("cannot read %1: %2").arg(schemaPath, schema.errorString()));
    const QStringList statements = statementsOf(QString::fromUtf8(schema.readAll()));
    if (QFile::exists(outputPath) && !QFile::remove(outputPath))
        return fail(QStringLiteral("cannot replace %1").arg(outputPath));

    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    database.setDatabaseName(outputPath);
    if (!database.open())
        return fail(QStringLiteral("%1: %2").arg(outputPath, database.lastError().text()));
    for (const QString &statement : statements) {
        QSqlQuery query(database);
        if (!query.exec(statement)) {
            return fail(
                QStringLiteral("%1: %2\n%3").arg(schemaPath, query.lastError().text(), statement));
        }
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return fail(QStringLiteral("usage: make-orders-template <schema.sql> <output database>"));
    const int result = build(args[1], args[2]);
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
    return result;
}
