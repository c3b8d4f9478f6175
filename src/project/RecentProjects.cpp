/*
 * Keeps recent project paths newest first, with a duplicate check that ignores letter case. Also
 * gives the folder where file dialogs start.
 */
#include "project/RecentProjects.h"

#include "platform/PathParts.h"

namespace tarvix {

void RecentProjects::AddRecentProject(const QString& path) {
  for (int i = 0; i < entries_.size(); ++i) {
    // Only the first match is removed; the list never holds two such paths.
    if (entries_[i].compare(path, Qt::CaseInsensitive) == 0) {
      entries_.removeAt(i);
      break;
    }
  }
  entries_.prepend(path);
  while (entries_.size() > kMaxEntries) entries_.removeLast();
  emit changed();
}

QString RecentProjects::dialogFolder() const { return entries_.isEmpty() ? QString() : FolderPart(entries_.first()); }

}  // namespace tarvix
