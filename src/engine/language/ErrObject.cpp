/*
 * Binds the Err object's script-visible properties and methods through a member table and keeps
 * the state of the last error. `set` records an error: the interpreter's error handler calls it
 * under On Error Resume Next, and `clear` calls it with zeros. `Raise` stores the help values,
 * flags them, and throws; the `set` that follows keeps those values instead of clearing them.
 */
#include "engine/language/ErrObject.h"

namespace tarvix::script {

// The table is built once, on the first call, as a function-local static. With Number as the
// default member, a bare `Err` reads Number; Raise accepts one to five arguments.
const MemberTable<ErrObject>& ErrObject::table() {
  static const auto t = MemberTable<ErrObject>(u"ErrObject")
                            .get(u"Number", &ErrObject::getNumber)
                            .let(u"Number", &ErrObject::setNumber)
                            .get(u"Description", &ErrObject::getDescription)
                            .let(u"Description", &ErrObject::setDescription)
                            .get(u"Source", &ErrObject::getSource)
                            .let(u"Source", &ErrObject::setSource)
                            .get(u"HelpFile", &ErrObject::getHelpFile)
                            .let(u"HelpFile", &ErrObject::setHelpFile)
                            .get(u"HelpContext", &ErrObject::getHelpContext)
                            .let(u"HelpContext", &ErrObject::setHelpContext)
                            .method(u"Raise", &ErrObject::raise, 1, 5)
                            .method(u"Clear", &ErrObject::clearMember)
                            .defaultMember(u"Number");
  return t;
}

void ErrObject::set(int number, const QString& description, const QString& source) {
  number_ = number;
  description_ = description;
  source_ = source;
  // Help values survive only the one `set` right after a Raise that supplied them; any other
  // `set`, including `clear`, empties them.
  if (!raisedHelp_) {
    helpFile_.clear();
    helpContext_ = 0;
  }
  // Reset at once, so the next error (for example a runtime error) does not keep this Raise's help
  // values.
  raisedHelp_ = false;
}

Variant ErrObject::getNumber(Call&) { return Variant(static_cast<std::int32_t>(number_)); }
Variant ErrObject::setNumber(Call& call) {
  number_ = call.value().toLong();
  return {};
}
Variant ErrObject::getDescription(Call&) { return Variant(description_); }
Variant ErrObject::setDescription(Call& call) {
  description_ = call.value().toString();
  return {};
}
Variant ErrObject::getHelpFile(Call&) { return Variant(helpFile_); }
Variant ErrObject::setHelpFile(Call& call) {
  helpFile_ = call.value().toString();
  return {};
}
Variant ErrObject::getHelpContext(Call&) { return Variant(helpContext_); }
Variant ErrObject::setHelpContext(Call& call) {
  helpContext_ = call.value().toLong();
  return {};
}
Variant ErrObject::getSource(Call&) { return Variant(source_); }
Variant ErrObject::setSource(Call& call) {
  source_ = call.value().toString();
  return {};
}

// Err.Raise number, [source], [description], [helpfile], [helpcontext]: an
// error the script raises itself; a description left out is the standard text
// of the number. Numbers are 1 to 65535 or negative (vbObjectError + n).
Variant ErrObject::raise(Call& call) {
  const int number = call.arg(0).toLong();
  // Zero and numbers above 0xFFFF fail as an invalid procedure call; any negative number passes.
  if (number == 0 || number > 0xFFFF) raiseError(ErrorNumber::InvalidProcedureCall);
  const QString source = call.has(1) ? call.arg(1).toString() : QString();
  const QString description = call.has(2) ? call.arg(2).toString() : standardErrorText(number);
  helpFile_ = call.has(3) ? call.arg(3).toString() : QString();
  helpContext_ = call.has(4) ? call.arg(4).toLong() : 0;
  // Read by `set` once the thrown error is caught under Resume Next.
  raisedHelp_ = true;
  throw AutomationError(number, description, source);
}

Variant ErrObject::clearMember(Call&) {
  clear();
  return {};
}

}  // namespace tarvix::script
