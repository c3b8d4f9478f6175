/*
 * Passes a fixed set of ten panel members through to the wrapped panel object. memberId maps a
 * name to its position plus one. invoke maps that id back to the name and calls the panel. members
 * lists only those of the ten that the panel itself declares.
 */
#include "project/clsScrPanel.h"

#include <array>

namespace tarvix {

namespace {

// The members passed on, in interface order; a member id is its index + 1.
constexpr std::array<QStringView, 10> kMembers{u"Show",          u"Hide",       u"Visible",   u"WindowState",
                                               u"Page",          u"Mode",       u"TimeInterval", u"PanelStart",
                                               u"PanelStop",     u"Execute"};
// The result of Execute is dropped, so a script gets Empty from it whatever the panel returns.
constexpr int kExecuteId = 10;

}  // namespace

int clsScrPanel::memberId(QStringView name) const {
  for (std::size_t i = 0; i < kMembers.size(); ++i) {
    // Matching ignores case, so "show" gets id 1 and "EXECUTE" gets id 10.
    if (name.compare(kMembers[i], Qt::CaseInsensitive) == 0) return static_cast<int>(i) + 1;
  }
  return DispId::Unknown;
}

std::vector<MemberInfo> clsScrPanel::members() const {
  const std::vector<MemberInfo> declared = panel_->members();
  std::vector<MemberInfo> result;
  for (QStringView name : kMembers) {
    for (const MemberInfo& info : declared) {
      // Each entry keeps the spelling from the list here, but takes its call kinds from the
      // panel's declaration.
      if (name.compare(info.name, Qt::CaseInsensitive) == 0) result.push_back({name.toString(), info.kinds});
    }
  }
  return result;
}

Variant clsScrPanel::invoke(int id, CallKind kind, std::span<Variant> args) {
  // Ids outside 1 to 10 raise the object-does-not-support error.
  if (id < 1 || id > static_cast<int>(kMembers.size())) raiseError(ErrorNumber::ObjectDoesNotSupport);
  const Variant result = panel_->call(kMembers[id - 1], kind, args);
  return id == kExecuteId ? Variant() : result;
}

}  // namespace tarvix
