/*
 * Builds the statement that creates one category's program table, named by its GUID in brackets,
 * with an auto-numbered key column.
 */
#include "bank/ProgramTable.h"

#include "bank/JetSql.h"

namespace tarvix {

QString CreateProgramTableSql(const QString& guid) {
  return QStringLiteral("CREATE TABLE ") + BracketName(guid) +
         QStringLiteral("(prg_id COUNTER(1) PRIMARY KEY,source MEMO,locked YESNO,version TEXT(50),"
                        "title TEXT(150),readme MEMO,attribute LONG,reserve TEXT(50))");
}

}  // namespace tarvix
