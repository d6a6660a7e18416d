// Three 32-bit floats: a position or a direction.
#pragma once

struct Vector3 {
  float x, y, z;
};
