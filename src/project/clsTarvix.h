#pragma once

#include "dispatch/DispatchClass.h"

#include <QPointer>

#include "project/Project.h"

namespace tarvix {

class ClassRegistry;

// The manager as scripts see it ("Mgr"). It holds no state: every member
// reads the project of the main window.
//
//   Count          number of scripts (16-bit)
//   Script(id)     a script's instance by list position (1-based) or by its
//                  file name exactly as the list shows it (the last matching
//                  row); Nothing when none matches
//   Path           the project file's folder with a trailing separator
//   FileName       the project file's name
//   Show, Hide     the main window
class clsTarvix final : public DispatchClass<clsTarvix> {
 public:
  static constexpr const char16_t* kClassName = u"Tarvix.clsTarvix";

  explicit clsTarvix(Project& project) : project_(&project) {}
  static const MemberTable<clsTarvix>& table();

 private:
  Variant count(Call&);
  Variant script(Call& call);
  Variant path(Call&);
  Variant fileName(Call&);
  Variant show(Call&);
  Variant hide(Call&);

  Project& project() const;

  QPointer<Project> project_;
};

// Makes "Tarvix.clsTarvix" creatable by name; every object answers from the
// given project (error 91 once it is gone).
void registerManagerClass(ClassRegistry& registry, Project& project);

}  // namespace tarvix
