#pragma once

namespace tarvix {

class ProjectFileReader;
class ProjectFileWriter;

// A part of the project file that a feature above the project keeps in
// sections of its own. The project reads it after everything else of an
// open, writes it with every save and resets it for a new or closed
// project. A reader that does not know the sections skips them.
class ProjectPart {
 public:
  virtual ~ProjectPart() = default;
  virtual void read(const ProjectFileReader& reader) = 0;
  virtual void write(ProjectFileWriter& writer) const = 0;
  virtual void reset() = 0;
};

}  // namespace tarvix
