#pragma once

// The unit's display brightness is a byte, 0 to 255; the editor shows it as whole
// percentages, 1 to 100. Pure functions; any thread.

constexpr int minBrightnessPercent = 1;
constexpr int maxBrightnessPercent = 100;

// trunc (percent * 2.55), the percentage first held to 1..100: 1 % gives 2, 50 % gives
// 127 and 100 % gives 254.
int brightnessPercentToByte (double percent);

// byte / 2.55, the byte first held to 0..255: what the slider is given.
double brightnessByteToPercent (int byte);
// The whole percentage the slider shows for a byte: rounded, held to 1..100 (255 and 254
// show 100, 128 shows 50, 0 shows 1, the link's start value 50 shows 20).
int brightnessByteToShownPercent (int byte);
