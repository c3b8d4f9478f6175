#pragma once

#include <QStringList>
#include <memory>

namespace tarvix {

class Project;
class VarsBindingModel;

// The state and rules of the Vars event window while it is open: the
// handler-file choices, the binding grid over clones of the project's
// bindings, and what OK and Close do to the project. The window only shows
// it and forwards the user's actions.
class VarsEventEditor {
 public:
  // Remembers the project's changed flag and clones the project's bindings
  // into the working list.
  explicit VarsEventEditor(Project& project);
  ~VarsEventEditor();

  VarsBindingModel& bindings() const { return *model_; }

  // The script list's file names in row order, then "(None)".
  QStringList handlerFiles() const;
  // The entry to select at load: the handler file when the list has it
  // (else the first entry), "(None)" when there is no handler file.
  int initialHandlerFile() const;
  // Any choice of a handler file, the one at load included.
  void handlerFileChosen();

  // Add and Delete do nothing while no handler file is chosen. Delete
  // returns true when it removed the last binding, so that "(None)" is to be
  // chosen.
  void add(bool handlerFileSelected);
  bool remove(int row, bool handlerFileSelected);

  // OK: the chosen file becomes the handler file and the dispatcher is
  // installed; on success the project's bindings become the working list.
  // On failure text 259 is logged and shown, and nothing is dropped.
  bool ok(const QString& handlerFile);
  // Close: the working list dropped and the changed flag put back.
  void close();

 private:
  Project& project_;
  bool modifiedAtLoad_;
  std::unique_ptr<VarsBindingModel> model_;
};

}  // namespace tarvix
