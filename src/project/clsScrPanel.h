#pragma once

#include "dispatch/DispatchObject.h"
#include "engine/panel/Dialdeck.h"

namespace tarvix {

// The operation panel as scripts see it ("Pnl"): a thin wrapper that passes
// Show, Hide, Visible, WindowState, Page, Mode (read only), TimeInterval,
// PanelStart, PanelStop and Execute straight to the one panel object, whose
// errors reach the script unchanged. Not creatable by name.
class clsScrPanel final : public DispatchObject {
 public:
  explicit clsScrPanel(Ref<engine::Dialdeck> panel) : panel_(std::move(panel)) {}

  int memberId(QStringView name) const override;
  Variant invoke(int id, CallKind kind, std::span<Variant> args) override;
  QString typeName() const override { return QStringLiteral("clsScrPanel"); }
  // The members passed on, as the panel declares them.
  std::vector<MemberInfo> members() const override;

  engine::Dialdeck& panel() const { return *panel_; }

 private:
  Ref<engine::Dialdeck> panel_;
};

}  // namespace tarvix
