#pragma once

#include "dispatch/ClassRegistry.h"

namespace tarvix::scripting {

// Adds "Scripting.Dictionary", "Scripting.FileSystemObject" and "VBScript.RegExp".
void registerScriptingClasses(ClassRegistry& registry);

}  // namespace tarvix::scripting
