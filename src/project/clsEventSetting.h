#pragma once

#include <QString>

#include "dispatch/DispatchClass.h"

namespace tarvix {

class ClassRegistry;

// One Vars event binding: the shared variable to watch (its number as text)
// and the procedure the generated dispatcher calls when it changes. Neither
// text is checked.
class clsEventSetting final : public DispatchClass<clsEventSetting> {
 public:
  static constexpr const char16_t* kClassName = u"Tarvix.clsEventSetting";

  static const MemberTable<clsEventSetting>& table();

  QString m_strVarsID;
  QString m_strHandlerName;

  void Clear();
  Ref<clsEventSetting> Clone() const;

 private:
  Variant varsId(Call&);
  Variant setVarsId(Call& call);
  Variant handler(Call&);
  Variant setHandler(Call& call);
  Variant clearMember(Call&);
  Variant cloneMember(Call&);
};

void registerEventSettingClass(ClassRegistry& registry);

}  // namespace tarvix
