#include <QApplication>

#include "base/PromptService.h"
#include "engine/context/EngineContext.h"
#include "engine/context/EngineRoot.h"
#include "project/Project.h"
#include "ui/modLocale.h"
#include "ui/windows/QtPrompts.h"
#include "ui/windows/frmMain.h"

// Starts into the main window with a new project, or with the project file
// named as the first argument.
int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  tarvix::InitLocale();
  tarvix::QtPrompts qtPrompts;
  tarvix::setPrompts(&qtPrompts);

  // The process-wide engine root and context live until the process ends.
  const tarvix::Ref<tarvix::engine::EngineRoot> processRoot = tarvix::makeRef<tarvix::engine::EngineRoot>();
  tarvix::frmMain window(*processRoot->defaultContext());
  const QStringList arguments = app.arguments().mid(1);
  bool opened = false;
  if (!arguments.isEmpty()) {
    opened = window.OpenProject(arguments.first());
    if (!opened) {
      tarvix::prompts().messageBox(tarvix::LStr(204) + QLatin1Char('\n') + arguments.first(),
                                   tarvix::MsgBox::Exclamation, tarvix::applicationTitle());
    }
  }
  window.show();
  if (opened) {
    window.SetStartupEnabled();
  } else if (!window.NewProject()) {
    tarvix::prompts().messageBox(tarvix::LStr(205), tarvix::MsgBox::Critical, tarvix::applicationTitle());
    return 1;
  }
  const int result = app.exec();
  tarvix::setPrompts(nullptr);
  return result;
}
