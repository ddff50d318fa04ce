/*
 * Makes the back end that a test asks for by its exact lower-case name, or a null pointer for
 * other names.
 */
#include "OrdersTestBackEnd.h"

#include "PostgresTestBackEnd.h"
#include "SqliteTestBackEnd.h"

std::unique_ptr<OrdersTestBackEnd> OrdersTestBackEnd::make(const QString &name)
{
    if (name == QLatin1String("sqlite"))
        return std::make_unique<SqliteTestBackEnd>();
    if (name == QLatin1String("postgresql"))
        return std::make_unique<PostgresTestBackEnd>();
    return nullptr;
}
