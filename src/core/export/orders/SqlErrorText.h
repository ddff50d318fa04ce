#pragma once

#include <QSqlError>
#include <QString>

namespace SqlErrorText {

// The database's own text of an error ("file is not a database"), or Qt's text when the
// database gave none; empty for no error.
inline QString of(const QSqlError &error)
{
    if (error.type() == QSqlError::NoError)
        return {};
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

} // namespace SqlErrorText
