#pragma once

#include <QString>

#include "platform/ShellRun.h"

namespace tarvix {

// Starts the viewer of a document through the shell's open service.
class clsShowGuide {
 public:
  // The started viewer's process, or 0 (the failure also goes to the debug
  // output of the "tarvix.shell" category, off unless turned on). The owner window and show mode are the viewer's business on
  // Linux; they are accepted for the callers' sake.
  ProcessHandle ShellStart(qintptr lngOwnerhWnd, const QString& strVerb, const QString& strExecPath,
                           int WindowStyle) const;
};

}  // namespace tarvix
