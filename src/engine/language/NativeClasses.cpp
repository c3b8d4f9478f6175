/*
 * Creates built-in objects by class name, matched case-insensitively; only RegExp is recognized.
 */
#include "engine/language/NativeClasses.h"

#include "engine/language/regexp/RegExp.h"

namespace tarvix::script {

ObjectRef newNativeObject(QStringView name) {
  if (name.compare(u"RegExp", Qt::CaseInsensitive) == 0) return ObjectRef(new regexp::RegExp);
  return {};
}

}  // namespace tarvix::script
