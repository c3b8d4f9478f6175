#pragma once

#include <QString>

namespace tarvix {

// What a message about a project that could not be opened says after its
// first line: the file, and why it could not be opened as far as the file
// itself tells (missing, a folder, unreadable, or contents that did not
// load, whose last step the message log shows).
QString OpenFailureDetails(const QString& path);

}  // namespace tarvix
