#pragma once

#include <QObject>
#include <QStringList>

namespace tarvix {

// The most recently used project files, most recent first, at most five,
// never two that differ only in letter case. The File menu shows them.
class RecentProjects : public QObject {
  Q_OBJECT

 public:
  static constexpr int kMaxEntries = 5;

  explicit RecentProjects(QObject* parent = nullptr) : QObject(parent) {}

  const QStringList& entries() const { return entries_; }
  // Moves the path to the front, dropping an entry equal to it without letter
  // case and the sixth entry.
  void AddRecentProject(const QString& path);
  // Where project and script dialogs start: the most recent project's folder,
  // empty (the program folder) when the list is empty.
  QString dialogFolder() const;

 signals:
  void changed();

 private:
  QStringList entries_;
};

}  // namespace tarvix
