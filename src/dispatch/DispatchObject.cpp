/*
 * Implements the shared parts of script-callable objects: calls by name that look up a member id
 * and then invoke it, the error For Each gets from a non-collection, the finishing step the
 * release queue runs when the last reference goes, and the argument-count check members use.
 */
#include "dispatch/DispatchObject.h"

namespace tarvix {

std::vector<Variant> DispatchObject::enumerate() { raiseError(ErrorNumber::ObjectNotACollection); }

Variant DispatchObject::call(QStringView name, CallKind kind, std::span<Variant> args) {
  const int id = memberId(name);
  if (id == DispId::Unknown) raiseError(ErrorNumber::ObjectDoesNotSupport);
  return invoke(id, kind, args);
}

Variant DispatchObject::call(QStringView name, CallKind kind, std::initializer_list<Variant> args) {
  // invoke() takes a mutable span, because ByRef arguments may be written through it, but
  // initializer_list elements are const, so they are copied into a vector first.
  std::vector<Variant> copy(args);
  return call(name, kind, std::span<Variant>(copy));
}

void DispatchObject::finish() {
  // Taken up again while it waited in the release queue: it lives on.
  if (refs_ != 0) return;
  // The temporary reference lets terminate() hand the object to new Refs and drop them without the
  // count reaching zero and finishing the object a second time.
  refs_ = 1;
  try {
    terminate();
  } catch (const AutomationError&) {
  }
  // If terminate() stored a reference somewhere, the count stays above zero here and the object
  // lives on; its next last release goes through the queue again.
  if (--refs_ == 0) destroy();
}

void checkArgumentCount(std::size_t count, int minArgs, int maxArgs) {
  // A negative maxArgs skips the upper check, so (count 5, min 1, max -1) passes while count 0
  // raises error 450.
  if (static_cast<int>(count) < minArgs || (maxArgs >= 0 && static_cast<int>(count) > maxArgs))
    raiseError(ErrorNumber::WrongArgumentCount);
}

}  // namespace tarvix
