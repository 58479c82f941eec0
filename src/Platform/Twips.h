#pragma once

// Positions and sizes are kept in twips; 15 twips are one pixel at 96 dpi.

namespace Platform {

constexpr int kTwipsPerPixel = 15;
constexpr int twipsToPixels(double twips) { return static_cast<int>(twips / kTwipsPerPixel + (twips >= 0 ? 0.5 : -0.5)); }
constexpr double pixelsToTwips(int pixels) { return static_cast<double>(pixels) * kTwipsPerPixel; }

}  // namespace Platform
