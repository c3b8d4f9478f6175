#pragma once

// The program-wide services of the start-up module: the program folder, flag
// texts, priority classes, the process search and starting documents.
#include "base/ProgramFolder.h"
#include "lang/FlagText.h"
#include "platform/ProcessPriority.h"
#include "platform/ProcessSearch.h"
#include "platform/ShellRun.h"
