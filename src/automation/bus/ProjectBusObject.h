#pragma once

#include "dispatch/DispatchClass.h"

#include <QPointer>

#include "mainwindow/windows/frmMain.h"

namespace tarvix::bus {

// The program's own commands for other programs:
//   Open(path [, discard])  opens a project; refused (and the open one kept)
//                           for a missing file, and while the open one has
//                           unsaved changes unless discard is True
//   Save([path])            saves the project (under path when given);
//                           gives the path saved to
//   Scheduler               whether the scheduler runs (get and put)
//   Scripts                 the script list: an array with one array per
//                           row (number, file, start-up procedure, state,
//                           system mark, checked, locked, the instance's
//                           object path)
//   Path, Modified          the project file and its modified flag
//   WindowVisible           whether the main window is on screen
// A failing command raises error 5 with the texts the program would have
// shown in its message boxes.
class ProjectBusObject final : public DispatchClass<ProjectBusObject> {
 public:
  explicit ProjectBusObject(frmMain& window) : window_(&window) {}
  static const MemberTable<ProjectBusObject>& table();

 private:
  Variant open(Call& call);
  Variant save(Call& call);
  Variant scheduler(Call&);
  Variant setScheduler(Call& call);
  Variant scripts(Call&);
  Variant path(Call&);
  Variant modified(Call&);
  Variant windowVisible(Call&);
  frmMain& window() const;

  QPointer<frmMain> window_;
};

}  // namespace tarvix::bus
