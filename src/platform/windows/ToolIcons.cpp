/*
 * Builds tool-bar icons. Each key names a PNG among the program's resources under ":/icons/". For
 * the keys in the theme table, the desktop theme's icon of that name is asked for first, with the
 * PNG as the fallback.
 */
#include "platform/windows/ToolIcons.h"

#include <QHash>

namespace tarvix {

namespace {

// Icon names of the freedesktop naming rules for the keys that have one.
QString themeName(const QString& key) {
  // Built once on the first call; a key missing from the table gets empty text from value().
  static const QHash<QString, QString> names{
      {QStringLiteral("openprj"), QStringLiteral("document-open")},
      {QStringLiteral("saveprj"), QStringLiteral("document-save")},
      {QStringLiteral("new"), QStringLiteral("document-new")},
      {QStringLiteral("start"), QStringLiteral("media-playback-start")},
      {QStringLiteral("pause"), QStringLiteral("media-playback-pause")},
      {QStringLiteral("stop"), QStringLiteral("media-playback-stop")},
      {QStringLiteral("cut"), QStringLiteral("edit-cut")},
      {QStringLiteral("copy"), QStringLiteral("edit-copy")},
      {QStringLiteral("paste"), QStringLiteral("edit-paste")},
      {QStringLiteral("delete"), QStringLiteral("edit-delete")},
  };
  return names.value(key);
}

}  // namespace

QIcon ToolIcon(const QString& key) {
  const QIcon own(QStringLiteral(":/icons/") + key + QStringLiteral(".png"));
  const QString name = themeName(key);
  // For example, "start" tries the theme's "media-playback-start" and falls back to
  // ":/icons/start.png"; keys without a theme name get only the PNG.
  return name.isEmpty() ? own : QIcon::fromTheme(name, own);
}

}  // namespace tarvix
