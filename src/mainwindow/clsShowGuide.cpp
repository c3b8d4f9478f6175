#include "mainwindow/clsShowGuide.h"

#include <QDebug>
#include <QLoggingCategory>
#include <QFileInfo>

namespace tarvix {
namespace {

// For developers only (QT_LOGGING_RULES="tarvix.shell.debug=true"): the user
// is told in words by the caller.
Q_LOGGING_CATEGORY(shellStart, "tarvix.shell", QtInfoMsg)

// The shell's codes for the two ways opening fails here.
constexpr int kFileNotFound = 2;
constexpr int kNoAssociation = 31;

}  // namespace

ProcessHandle clsShowGuide::ShellStart(qintptr /*lngOwnerhWnd*/, const QString& strVerb, const QString& strExecPath,
                                       int WindowStyle) const {
  const ProcessHandle handle = ShellRun(strVerb, strExecPath, WindowStyle);
  if (handle == 0) {
    const int code = QFileInfo::exists(strExecPath) ? kNoAssociation : kFileNotFound;
    qCDebug(shellStart).noquote() << QStringLiteral("clsShowGuide.ShellStart - %1").arg(code);
  }
  return handle;
}

}  // namespace tarvix
