/*
 * Decides whether a topic can be published to; the length limit counts UTF-8 bytes, not
 * characters.
 */
#include "mqtt/MqttTopics.h"

namespace tarvix {

bool isPublishTopic(const QString& topic) {
  if (topic.isEmpty() || topic.contains(u'+') || topic.contains(u'#') || topic.contains(QChar(0))) return false;
  return topic.toUtf8().size() <= 65535;
}

}  // namespace tarvix
