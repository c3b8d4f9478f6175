/*
 * Publishes the fields of a user-shared object definition as properties of the same names through
 * a member table. The three text fields share one templated getter and setter, and the three flag
 * fields share another; the field pointer chooses which field each instance touches. m_Object is
 * registered with set instead of let, so scripts assign it an object. registerObjectClass makes
 * the class creatable by the name Tarvix.clsObject.
 */
#include "project/clsObject.h"

#include "dispatch/ClassRegistry.h"

namespace tarvix {

const MemberTable<clsObject>& clsObject::table() {
  static const auto t = MemberTable<clsObject>(u"clsObject")
                            .get(u"m_strUserName", &clsObject::getText<&clsObject::m_strUserName>)
                            .let(u"m_strUserName", &clsObject::letText<&clsObject::m_strUserName>)
                            .get(u"m_strCreateString", &clsObject::getText<&clsObject::m_strCreateString>)
                            .let(u"m_strCreateString", &clsObject::letText<&clsObject::m_strCreateString>)
                            .get(u"m_strDescription", &clsObject::getText<&clsObject::m_strDescription>)
                            .let(u"m_strDescription", &clsObject::letText<&clsObject::m_strDescription>)
                            .get(u"m_bChecked", &clsObject::getFlag<&clsObject::m_bChecked>)
                            .let(u"m_bChecked", &clsObject::letFlag<&clsObject::m_bChecked>)
                            .get(u"m_bLocked", &clsObject::getFlag<&clsObject::m_bLocked>)
                            .let(u"m_bLocked", &clsObject::letFlag<&clsObject::m_bLocked>)
                            .get(u"m_bAddtoMenu", &clsObject::getFlag<&clsObject::m_bAddtoMenu>)
                            .let(u"m_bAddtoMenu", &clsObject::letFlag<&clsObject::m_bAddtoMenu>)
                            .get(u"m_Object", &clsObject::getObject)
                            .set(u"m_Object", &clsObject::setObject);
  return t;
}

// Returns the held reference, which is empty until a project opening or a script sets it.
Variant clsObject::getObject(Call&) { return Variant(m_Object); }

Variant clsObject::setObject(Call& call) {
  // The assigned value is converted to an object; the definition then holds a reference to it
  // until the next assignment.
  m_Object = ObjectRef(call.value().toObject());
  return {};
}

void registerObjectClass(ClassRegistry& registry) {
  registry.add(QString::fromUtf16(clsObject::kClassName), [] { return ObjectRef(new clsObject); });
}

}  // namespace tarvix
