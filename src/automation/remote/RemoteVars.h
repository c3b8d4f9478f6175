#pragma once

#include <QString>

#include "dispatch/Variant.h"

namespace tarvix::engine {
class VarsStore;
}

namespace tarvix::remote {

// The shared variables as other programs reach them. Slots are 1-based; a
// number outside the store raises error 9.
class RemoteVars {
 public:
  explicit RemoteVars(engine::VarsStore& store) : store_(store) {}

  int count() const;
  int checkedSlot(std::int64_t number) const;

  const Variant& value(int number) const;
  void setValue(int number, const Variant& value);

  // The value in the type-and-text form ("3,42", "8,hello"), both ways; a
  // text the converter cannot read raises its error and writes nothing.
  QString text(int number) const;
  void setText(int number, const QString& text);

  // A slot as the Vars editor shows it (type code and value text, never
  // failing), and a write as the Vars editor makes it: the value a type code
  // and a value text mean, or the editor's error naming text and type.
  struct Shown {
    int code = 0;
    QString text;
  };
  Shown shown(int number) const;
  void enter(int number, int code, const QString& text);

 private:
  engine::VarsStore& store_;
};

}  // namespace tarvix::remote
