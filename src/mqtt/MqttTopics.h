#pragma once

#include <QString>

namespace tarvix {

// A topic a message may be published to: not empty, no wildcard ("+", "#")
// and no NUL character, at most 65535 bytes of UTF-8.
bool isPublishTopic(const QString& topic);

}  // namespace tarvix
