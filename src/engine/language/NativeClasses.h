#pragma once

#include <QStringView>

#include "dispatch/DispatchObject.h"

namespace tarvix::script {

// Classes that scripts create with New without declaring them (RegExp).
bool isNativeClass(QStringView name);
// A new object of such a class; nullptr for another name.
ObjectRef newNativeObject(QStringView name);

}  // namespace tarvix::script
