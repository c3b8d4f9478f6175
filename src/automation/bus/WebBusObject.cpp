/*
 * Answers On, Address and Error from a state snapshot that the owner's source function supplies.
 */
#include "automation/bus/WebBusObject.h"

namespace tarvix::bus {

const MemberTable<WebBusObject>& WebBusObject::table() {
  static const auto t = MemberTable<WebBusObject>(u"Web")
                            .get(u"On", &WebBusObject::on)
                            .get(u"Address", &WebBusObject::address)
                            .get(u"Error", &WebBusObject::error);
  return t;
}

// Each getter asks the source again, so separate calls may see different moments.
remote::WebConsoleState WebBusObject::state() const { return source_(); }

Variant WebBusObject::on(Call&) { return Variant(state().on); }

Variant WebBusObject::address(Call&) { return Variant(state().address); }

Variant WebBusObject::error(Call&) { return Variant(state().error); }

}  // namespace tarvix::bus
