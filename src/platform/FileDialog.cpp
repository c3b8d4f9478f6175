/*
 * Turns the mode, the filter, the folder and the flags into a FileDialogRequest, asks
 * prompts().fileDialog for a path, and finishes a saved name with the extension of the filter's
 * first choice when the user typed none.
 */
#include "platform/FileDialog.h"

#include <QFileInfo>
#include <QRegularExpression>

#include "base/ProgramFolder.h"
#include "base/PromptService.h"
#include "lang/modLocale.h"

namespace tarvix {

namespace {

// The extension of the filter's first choice ("Projects (*.ixp);;All (*)"
// gives "ixp"); empty when that choice has none.
QString firstSuffix(const QString& filter) {
  // Built once and shared across calls. Only the first ";;" section is searched, so "All
  // (*);;Projects (*.ixp)" gives no extension.
  static const QRegularExpression pattern(QStringLiteral("\\*\\.(\\w+)"));
  return pattern.match(filter.section(QStringLiteral(";;"), 0, 0)).captured(1);
}

}  // namespace

QString ShowFileDialog(int mode, const QString& filter, const QString& initialFolder, int flags) {
  // Any other mode returns empty text at once, without showing a dialog.
  if (mode != FileDialogMode::Open && mode != FileDialogMode::Save) return {};
  FileDialogRequest request;
  request.filter = filter;
  request.initialFolder = initialFolder.isEmpty() ? ProgramFolder().chopped(1) : initialFolder;
  if (mode == FileDialogMode::Open) {
    request.mode = FileDialogRequest::Mode::Open;
    request.title = LStr(210);
    request.confirmOverwrite = false;
  } else {
    request.mode = FileDialogRequest::Mode::Save;
    request.title = LStr(211);
    request.confirmOverwrite = (flags & FileDialogFlags::OverwritePrompt) != 0;
    // Only a save request gets a default extension, so an opened path is never changed.
    request.defaultSuffix = firstSuffix(filter);
  }
  QString path = prompts().fileDialog(request);
  // "report" becomes "report.ixp", while "report.txt" keeps its own extension.
  if (!path.isEmpty() && !request.defaultSuffix.isEmpty() && QFileInfo(path).suffix().isEmpty())
    path += u'.' + request.defaultSuffix;
  return path;
}

}  // namespace tarvix
