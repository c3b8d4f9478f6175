/*
 * Converts between twips and pixels, rounding to the nearest: 300 twips at 96 dpi give 20 pixels.
 */
#include "platform/Twips.h"

#include <cmath>

namespace tarvix {

int TwipsToPixels(int twips, double dpi) { return static_cast<int>(std::lround(twips * dpi / 1440.0)); }

int PixelsToTwips(int pixels, double dpi) { return static_cast<int>(std::lround(pixels * 1440.0 / dpi)); }

}  // namespace tarvix
