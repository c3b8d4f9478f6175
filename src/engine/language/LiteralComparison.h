#pragma once

#include "dispatch/VariantOps.h"

namespace tarvix::script {

// Which operands of a comparison are written in the source as literals (or
// constants); the compiler puts these bits into the comparison instruction.
enum LiteralSide : int { LeftIsLiteral = 1, RightIsLiteral = 2 };

// Compares like ops::compare, except where a string meets a number, a Boolean,
// a Byte or a Currency value:
//  - a number written as a literal converts the string to a number (error 13
//    when it is not numeric);
//  - otherwise a string literal is compared as text with the other value's text;
//  - with neither a literal, the string is the greater.
// A Boolean meets a string as its text "True"/"False" when a literal takes part;
// Byte and Currency values always meet a string as their text.
ops::Order compareWithLiterals(const Variant& a, const Variant& b, int literalSides);

}  // namespace tarvix::script
