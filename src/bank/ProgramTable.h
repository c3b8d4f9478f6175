#pragma once

#include <QString>
#include <QVariant>

namespace tarvix {

// The statement that makes a category's program table, named by its GUID.
QString CreateProgramTableSql(const QString& guid);

// A yes/no field: an empty value reads as false.
inline bool FlagOf(const QVariant& value) { return !value.isNull() && value.toLongLong() != 0; }

}  // namespace tarvix
