// The screen column and row onto which the view axis projects. The screen
// mode in force sets it; whoever projects hands it to the camera.
#pragma once

#include <cstdint>

struct ProjectionCentre {
  int16_t x = 0;
  int16_t y = 0;
};
