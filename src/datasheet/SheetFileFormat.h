#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>

namespace tarvix {

// The data-sheet file: one line per sheet row, each ended by CR LF, the cells
// of a row separated by commas (so C - 1 commas per line), no header line.
//
// A cell that contains a comma, CR or LF, or that starts with a double quote,
// is written in double quotes with its inner quotes doubled, so that no cell
// text can shift the cells after it. Reading accepts that form, lines ended by
// CR LF or LF alone, and anything else literally: a field that starts with a
// quote but is not a well-formed quoted field (no closing quote, or text after
// it) is taken as it stands, as files written without quoting hold it.
// CR alone (old Mac files) ends a line too.

// Rows of fields as the file holds them; rows may differ in length.
QList<QStringList> parseSheetFile(QStringView text);

// Calls keep for each field of the first rowLimit rows and columnLimit
// columns (counted from 0), without copying the rest of the text: a large
// file loaded into a small sheet costs no more than what the sheet keeps.
void forEachSheetField(QStringView text, int rowLimit, int columnLimit,
                       const std::function<void(int row, int column, QString text)>& keep);

// The file text of row-major cells, columnCount to a row.
QString formatSheetFile(const QList<QString>& cells, int columnCount);

}  // namespace tarvix
