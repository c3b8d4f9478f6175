/*
 * Keeps the Vars event window's edits on clones until OK. The constructor clones the project's
 * bindings into the working list and puts the grid model over it. OK copies the working list back
 * to the project as fresh clones and then empties it; Close only empties it. Each user change sets
 * the project's changed flag, and Close restores the flag it had at load.
 */
#include "vars/VarsEventEditor.h"

#include "base/PromptService.h"
#include "lang/modLocale.h"
#include "project/MessageLog.h"
#include "project/Project.h"
#include "project/ScriptFileNames.h"
#include "vars/VarsBindingModel.h"

namespace tarvix {
namespace {

// Resource text number for the dispatcher failure message.
constexpr int kDispatcherFailed = 259;

}  // namespace

// The changed flag is captured in the initializer list, before the body clones the bindings.
VarsEventEditor::VarsEventEditor(Project& project) : project_(project), modifiedAtLoad_(project.isModified()) {
  project_.events.CreateClone();
  model_ = std::make_unique<VarsBindingModel>(project_.events.workingList());
}

VarsEventEditor::~VarsEventEditor() = default;

QStringList VarsEventEditor::handlerFiles() const {
  return scriptFileNames(project_.scripts()) << VarsEventBindings::kNoHandlerFile;
}

int VarsEventEditor::initialHandlerFile() const {
  const QString& current = project_.events.ScriptFileName;
  const QStringList files = handlerFiles();
  // With files [a, b, (None)]: an empty handler file gives 2, "b" gives 1, and "c" is not found
  // (-1), so it gives 0.
  if (current.isEmpty()) return int(files.size()) - 1;
  return std::max(int(files.indexOf(current)), 0);
}

void VarsEventEditor::handlerFileChosen() { project_.setModified(true); }

void VarsEventEditor::add(bool handlerFileSelected) {
  if (!handlerFileSelected) return;
  model_->appendBinding();
  project_.setModified(true);
}

bool VarsEventEditor::remove(int row, bool handlerFileSelected) {
  if (!handlerFileSelected) return false;
  model_->removeBinding(row);
  // The project is marked changed even when the row was out of range and nothing was removed.
  project_.setModified(true);
  return model_->rowCount() == 0;
}

bool VarsEventEditor::ok(const QString& handlerFile) {
  VarsEventBindings& events = project_.events;
  // The handler file is stored before the dispatcher is installed and stays stored when
  // installation fails.
  events.ScriptFileName = handlerFile;
  if (!events.AddDispatchFunction(project_.scripts(), project_.log())) {
    // The same text serves as the logged message and as the first item of its options, next to the
    // exclamation icon.
    project_.log().WriteMessage(LStr(kDispatcherFailed),
                                QVariantList{LStr(kDispatcherFailed), int(MsgBox::Exclamation)});
    return false;
  }
  project_.SetStartupEnabled();
  // Inside a model reset, the project list is rebuilt from clones and the working list emptied, so
  // the grid shows no rows afterwards.
  model_->replaceList([&events] {
    events.projectList().clear();
    for (const auto& binding : events.workingList()) events.projectList().push_back(binding->Clone());
    events.workingList().clear();
  });
  return true;
}

void VarsEventEditor::close() {
  model_->replaceList([this] { project_.events.workingList().clear(); });
  project_.setModified(modifiedAtLoad_);
}

}  // namespace tarvix
