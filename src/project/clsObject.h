#pragma once

#include <QString>

#include "dispatch/DispatchClass.h"

namespace tarvix {

class ClassRegistry;

// One user-shared object definition: an automation object created by class
// name when the project opens and handed to every script under a shared name.
// Scripts and other programs see the fields as read-write properties of the
// same names.
class clsObject final : public DispatchClass<clsObject> {
 public:
  static constexpr const char16_t* kClassName = u"Tarvix.clsObject";

  static const MemberTable<clsObject>& table();

  QString m_strUserName;      // unique within a project, letter case ignored
  QString m_strCreateString;  // class name to create
  QString m_strDescription;   // Tool-menu caption when not empty
  bool m_bChecked = false;    // create and share when the project opens
  bool m_bLocked = false;     // the definition cannot be removed
  bool m_bAddtoMenu = false;  // listed in the Tool menu
  ObjectRef m_Object;         // the created object while the project is open

  // The Tool-menu caption: the description, or the shared name without one.
  QString menuCaption() const { return m_strDescription.isEmpty() ? m_strUserName : m_strDescription; }

 private:
  template <QString clsObject::*Field>
  Variant getText(Call&) { return Variant(this->*Field); }
  template <QString clsObject::*Field>
  Variant letText(Call& call) {
    this->*Field = call.value().toString();
    return {};
  }
  template <bool clsObject::*Field>
  Variant getFlag(Call&) { return Variant(this->*Field); }
  template <bool clsObject::*Field>
  Variant letFlag(Call& call) {
    this->*Field = call.value().toBool();
    return {};
  }
  Variant getObject(Call&);
  Variant setObject(Call& call);
};

void registerObjectClass(ClassRegistry& registry);

}  // namespace tarvix
