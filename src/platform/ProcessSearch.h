#pragma once

#include <QString>

namespace tarvix {

// True when a running process of this user (by real user id) was started
// from an executable of that file name. Names compare without letter case,
// and a trailing ".exe" on either side is ignored, so "IxoScript.exe" finds a
// running "ixoscript". Other users' processes are never found, also when the
// superuser asks; kernel threads have no executable and are skipped.
bool FindProcess(const QString& executableName);

}  // namespace tarvix
