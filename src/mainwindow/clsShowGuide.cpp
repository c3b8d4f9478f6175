#include "mainwindow/clsShowGuide.h"

#include <QDebug>
#include <QFileInfo>

namespace tarvix {
namespace {

// The shell's codes for the two ways opening fails here.
constexpr int kFileNotFound = 2;
constexpr int kNoAssociation = 31;

}  // namespace

ProcessHandle clsShowGuide::ShellStart(qintptr /*lngOwnerhWnd*/, const QString& strVerb, const QString& strExecPath,
                                       int WindowStyle) const {
  const ProcessHandle handle = ShellRun(strVerb, strExecPath, WindowStyle);
  if (handle == 0) {
    const int code = QFileInfo::exists(strExecPath) ? kNoAssociation : kFileNotFound;
    qDebug().noquote() << QStringLiteral("clsShowGuide.ShellStart - %1").arg(code);
  }
  return handle;
}

}  // namespace tarvix
