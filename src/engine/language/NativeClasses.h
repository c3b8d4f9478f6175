#pragma once

#include <QStringView>

#include "dispatch/DispatchObject.h"

namespace tarvix::script {

// A new object of a class that scripts create with New without declaring it
// (RegExp); nullptr for any other name.
ObjectRef newNativeObject(QStringView name);

}  // namespace tarvix::script
