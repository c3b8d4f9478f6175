/*
 * Checks that DisableField greys a line edit with the standard Button colour as its Base, and that
 * EnableField restores the standard Base colour.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>

#include "platform/windows/FieldState.h"

namespace tarvix {
namespace {

TEST(FieldState, DisabledFieldsAreGreyedAndEnabledOnesGetTheEntryBackground) {
  QLineEdit field;
  // The application palette is taken before any change, as the reference for both colours.
  const QPalette standard = QApplication::palette(&field);
  DisableField(&field);
  EXPECT_FALSE(field.isEnabled());
  EXPECT_EQ(field.palette().color(QPalette::Disabled, QPalette::Base), standard.color(QPalette::Button));
  EnableField(&field);
  EXPECT_TRUE(field.isEnabled());
  EXPECT_EQ(field.palette().color(QPalette::Active, QPalette::Base), standard.color(QPalette::Base));
  // A null field is accepted without a crash.
  DisableField(nullptr);
}

}  // namespace
}  // namespace tarvix
