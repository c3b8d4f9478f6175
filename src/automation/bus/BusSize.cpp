/*
 * Estimates a value's bus payload by recursion. Texts count their UTF-16 characters and byte
 * arrays their bytes. Each text of a string list counts its length plus 8, list items and map
 * values count their own size, and map keys count their length. For example, the string list
 * {"ab", "cde"} counts 2+8+3+8 = 21, and an empty container counts 0.
 */
#include "automation/bus/BusSize.h"

#include <QStringList>

namespace tarvix::bus {

qint64 busSize(const QVariant& value) {
  switch (value.metaType().id()) {
    case QMetaType::QString: return value.toString().size();
    case QMetaType::QByteArray: return value.toByteArray().size();
    case QMetaType::QStringList: {
      qint64 size = 0;
      for (const QString& text : value.toStringList()) size += text.size() + 8;
      return size;
    }
    case QMetaType::QVariantList: {
      qint64 size = 0;
      for (const QVariant& item : value.toList()) size += busSize(item);
      return size;
    }
    case QMetaType::QVariantMap: {
      qint64 size = 0;
      const QVariantMap map = value.toMap();
      for (auto it = map.cbegin(); it != map.cend(); ++it) size += it.key().size() + busSize(it.value());
      return size;
    }
    default: return 8;
  }
}

}  // namespace tarvix::bus
