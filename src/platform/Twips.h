#pragma once

namespace tarvix {

// Twips (1/1440 inch) to pixels and back at a screen resolution in dots per
// inch; 15 twips are one pixel at 96 dpi. Stored window sizes are in twips.
int TwipsToPixels(int twips, double dpi);
int PixelsToTwips(int pixels, double dpi);

}  // namespace tarvix
