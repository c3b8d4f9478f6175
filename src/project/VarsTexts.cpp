/*
 * Reads and writes the help and macro texts of the Vars slots through named data commands on the
 * data-store link. Each slot number is sent as a 32-bit integer. The slot count comes from a
 * handle to the @VARS_MAX variable, opened once at construction, so each slotCount call reads its
 * current value.
 */
#include "project/VarsTexts.h"

#include "dispatch/SafeArray.h"

namespace tarvix {

VarsTexts::VarsTexts(Ref<engine::DataStoreLink> link)
    : link_(std::move(link)), slotCount_(link_->openVariable(QStringLiteral("@VARS_MAX"))) {}

int VarsTexts::slotCount() const { return slotCount_->call(u"Value", CallKind::PropertyGet).toLong(); }

QString VarsTexts::VarsHelp(int slot) const {
  return link_->dataCommand(QStringLiteral("GetVarsHelp"), Variant(std::int32_t(slot))).toString();
}

void VarsTexts::setVarsHelp(int slot, const QString& text) {
  // Put commands take a single array: the slot number first, then the text.
  link_->dataCommand(QStringLiteral("PutVarsHelp"), makeArray({Variant(std::int32_t(slot)), Variant(text)}));
}

QString VarsTexts::VarsMacro(int slot) const {
  return link_->dataCommand(QStringLiteral("GetVarsMacro"), Variant(std::int32_t(slot))).toString();
}

void VarsTexts::setVarsMacro(int slot, const QString& text) {
  link_->dataCommand(QStringLiteral("PutVarsMacro"), makeArray({Variant(std::int32_t(slot)), Variant(text)}));
}

void VarsTexts::clearHelp() { link_->dataCommand(QStringLiteral("ClearVarsHelp"), Variant()); }

void VarsTexts::clearMacro() { link_->dataCommand(QStringLiteral("ClearVarsMacro"), Variant()); }

}  // namespace tarvix
