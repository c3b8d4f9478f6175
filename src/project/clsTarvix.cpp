/*
 * Answers the manager members that scripts see, using the project given at creation. These give
 * the script count, a script's instance by position or by listed file name, the project file's
 * folder and name, and requests to show or hide the main window. Every member goes through
 * project(), which raises error 91 once the QPointer has been cleared because the project was
 * destroyed.
 */
#include "project/clsTarvix.h"

#include <QDir>
#include <cmath>

#include "dispatch/ClassRegistry.h"
#include "dispatch/NumberText.h"
#include "platform/PathParts.h"
#include "project/Project.h"

namespace tarvix {

const MemberTable<clsTarvix>& clsTarvix::table() {
  static const auto t = MemberTable<clsTarvix>(u"clsTarvix")
                            .get(u"Count", &clsTarvix::count)
                            .get(u"Script", &clsTarvix::script, 1, 1)
                            .get(u"Path", &clsTarvix::path)
                            .get(u"FileName", &clsTarvix::fileName)
                            .method(u"Show", &clsTarvix::show, 0, 1)
                            .method(u"Hide", &clsTarvix::hide, 0, 1);
  return t;
}

Project& clsTarvix::project() const {
  // A QPointer becomes null when its Project is deleted, so this test guards every member.
  if (!project_) raiseError(ErrorNumber::ObjectVariableNotSet);
  return *project_;
}

// The count is narrowed to 16 bits, as the Count property promises.
Variant clsTarvix::count(Call&) { return Variant(static_cast<std::int16_t>(project().scripts().count())); }

Variant clsTarvix::script(Call& call) {
  const ScriptList& list = project().scripts();
  const Variant id = call.arg(0).resolved();
  // A numeric string counts as a position, so Script("2") returns row 2, not a script whose file
  // name is "2".
  const bool readsAsNumber = id.isNumeric() || (id.isString() && parseNumberText(id.toString()));
  if (readsAsNumber) {
    // Rounded half to even, as the conversion to a whole number does; a
    // position far out of range simply matches no row.
    const double position = std::nearbyint(id.toDouble());
    // Example with three scripts: 2.5 rounds to 2, which is row index 1; 3.5 rounds to 4, which is
    // out of range and gives Nothing; 0.4 rounds to 0, which also gives Nothing.
    if (position < 1 || position > list.count()) return Variant::nothing();
    return Variant(static_cast<DispatchObject*>(list.GetRowScript(static_cast<int>(position) - 1)));
  }
  const QString name = id.toString();
  // The search runs from the last row, so the last row showing the name wins. The comparison is
  // exact and case-sensitive.
  for (int row = list.count() - 1; row >= 0; --row) {
    if (list.text(row, ScriptList::File) == name) return Variant(static_cast<DispatchObject*>(list.GetRowScript(row)));
  }
  return Variant::nothing();
}

// The folder is shown with the platform's own separators.
Variant clsTarvix::path(Call&) { return Variant(QDir::toNativeSeparators(FolderPart(project().SettingPath))); }

Variant clsTarvix::fileName(Call&) { return Variant(FileNamePart(project().SettingPath)); }

Variant clsTarvix::show(Call&) {
  // Only a signal is emitted; whatever is connected to it shows the window.
  emit project().showMainWindowRequested();
  return {};
}

Variant clsTarvix::hide(Call&) {
  emit project().hideMainWindowRequested();
  return {};
}

void registerManagerClass(ClassRegistry& registry, Project& project) {
  registry.addOver<clsTarvix>(QString::fromUtf16(clsTarvix::kClassName), project);
}

}  // namespace tarvix
