#include "engine/language/NativeClasses.h"

#include "engine/language/regexp/RegExp.h"

namespace tarvix::script {

bool isNativeClass(QStringView name) { return name.compare(u"RegExp", Qt::CaseInsensitive) == 0; }

ObjectRef newNativeObject(QStringView name) {
  if (isNativeClass(name)) return ObjectRef(new regexp::RegExp);
  return {};
}

}  // namespace tarvix::script
