/*
 * Exposes one Vars event binding to scripts through a member table. The old field names and the
 * VarsID and Handler properties read and write the same two strings, and Clear and Clone can be
 * called by name. Clone copies both strings into a new object. VarsEventBindings::CreateClone
 * relies on this to give the working list copies that do not share storage with the project list.
 */
#include "project/clsEventSetting.h"

#include "dispatch/ClassRegistry.h"

namespace tarvix {

const MemberTable<clsEventSetting>& clsEventSetting::table() {
  // The fields and the properties share their storage.
  static const auto t = MemberTable<clsEventSetting>(u"clsEventSetting")
                            .get(u"m_strVarsID", &clsEventSetting::varsId)
                            .let(u"m_strVarsID", &clsEventSetting::setVarsId)
                            .get(u"m_strHandlerName", &clsEventSetting::handler)
                            .let(u"m_strHandlerName", &clsEventSetting::setHandler)
                            .method(u"Clear", &clsEventSetting::clearMember)
                            .method(u"Clone", &clsEventSetting::cloneMember)
                            .get(u"Handler", &clsEventSetting::handler)
                            .let(u"Handler", &clsEventSetting::setHandler)
                            .get(u"VarsID", &clsEventSetting::varsId)
                            .let(u"VarsID", &clsEventSetting::setVarsId);
  return t;
}

void clsEventSetting::Clear() {
  m_strVarsID.clear();
  m_strHandlerName.clear();
}

Ref<clsEventSetting> clsEventSetting::Clone() const {
  auto copy = makeRef<clsEventSetting>();
  copy->m_strVarsID = m_strVarsID;
  copy->m_strHandlerName = m_strHandlerName;
  return copy;
}

Variant clsEventSetting::varsId(Call&) { return Variant(m_strVarsID); }

Variant clsEventSetting::setVarsId(Call& call) {
  // Whatever the script assigns is stored in its text form. Nothing checks that it names a
  // variable.
  m_strVarsID = call.value().toString();
  return {};
}

Variant clsEventSetting::handler(Call&) { return Variant(m_strHandlerName); }

Variant clsEventSetting::setHandler(Call& call) {
  // The same holds for the handler name: it is not checked against any procedure.
  m_strHandlerName = call.value().toString();
  return {};
}

Variant clsEventSetting::clearMember(Call&) {
  Clear();
  return {};
}

// The script receives the new copy as an object reference.
Variant clsEventSetting::cloneMember(Call&) { return Variant(ObjectRef(Clone())); }

void registerEventSettingClass(ClassRegistry& registry) {
  // Makes a binding creatable by the class name Tarvix.clsEventSetting.
  registry.add(QString::fromUtf16(clsEventSetting::kClassName), [] { return ObjectRef(new clsEventSetting); });
}

}  // namespace tarvix
