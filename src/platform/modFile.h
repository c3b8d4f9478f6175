#pragma once

// The file services the rest of the program shares: file-name surgery,
// project-relative paths, file operations and the file dialog.
#include "platform/FileDialog.h"
#include "platform/FileOperations.h"
#include "platform/PathParts.h"
#include "platform/ProjectPaths.h"
