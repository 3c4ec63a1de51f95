#pragma once

namespace dravenholt {

// Layout measures are kept in twips; 15 twips make one logical pixel (Qt scales beyond 96 dpi).
constexpr int TwipsToPixels(int twips)
{
    return (twips * 2 + 15) / 30;
}
constexpr float PixelsFromTwips(float twips)
{
    return twips / 15.0f;
}

} // namespace dravenholt
