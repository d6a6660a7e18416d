#pragma once
// The shading codes a face or an object carries, as the command line and the
// digit keys give them, for the code that tests one mode by name.
#include <cstdint>

constexpr int16_t kModeDots = 1;
constexpr int16_t kModeGouraud = 5;
constexpr int16_t kModeGouraudFaceNormal = 6;  // Gouraud shades from the face's own normal
constexpr int16_t kModePhong = 7;              // Gouraud through the phong.pal palette
constexpr int16_t kModeTextureLit = 9;
