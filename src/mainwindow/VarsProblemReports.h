#pragma once

namespace tarvix {

class MessageLog;

// While one lives, what the Vars store has to tell about its file (damaged,
// read-only, locked, values not saved) goes to the message log, each with a
// warning box; afterwards it goes to standard error again.
class VarsProblemReports {
 public:
  explicit VarsProblemReports(MessageLog& log);
  ~VarsProblemReports();
  VarsProblemReports(const VarsProblemReports&) = delete;
  VarsProblemReports& operator=(const VarsProblemReports&) = delete;
};

}  // namespace tarvix
