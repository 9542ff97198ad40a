#pragma once

// Screen and page positions are kept in twips (1/1440 inch). At 96 dots per
// inch one pixel is 15 twips; every conversion in the program uses this one
// constant.
namespace Twips {
constexpr int PerPixel = 15;
constexpr int PerInch = 1440;
constexpr int toPixels(int twips) { return twips / PerPixel; }
constexpr int fromPixels(int pixels) { return pixels * PerPixel; }
} // namespace Twips
