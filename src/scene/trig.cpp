// Sine and cosine tables of whole degrees and the small vector operations on
// world coordinates.
#include "scene/trig.h"

#include <cmath>

#include "scene/scene_point.h"

float SineTable[360];
float CosineTable[360];
ScenePoint* scratchPoint = nullptr;

namespace {

// The ten-digit value of pi the tables are built with; the tiny non-zero
// entries at 90, 180 and 270 degrees come from it.
constexpr double kTablePi = 3.141592654;

// The table index of an angle already reduced to -359 to 359. Anything else is
// reduced again so that no table read leaves the table.
int tableIndex(int16_t angle) {
  int index = angle % 360;
  if (index < 0) index += 360;
  return index;
}

// scratchPoint is made by start-up; a missing one is made here rather than
// dereferenced.
ScenePoint& scratch() {
  if (scratchPoint == nullptr) scratchPoint = newScenePoint(0.0f, 0.0f, 1.0f);
  return *scratchPoint;
}

}  // namespace

void buildTrigTables() {
  for (int i = 0; i < 360; ++i) {
    // i * pi / 180 in extended precision, then rounded to a double.
    const double radians =
        static_cast<double>(static_cast<long double>(i) * static_cast<long double>(kTablePi) /
                            static_cast<long double>(180.0f));
    SineTable[i] = static_cast<float>(std::sin(radians));
    CosineTable[i] = static_cast<float>(std::cos(radians));
  }
}

float sinDeg(int16_t angle) { return SineTable[tableIndex(angle)]; }

float cosDeg(int16_t angle) { return CosineTable[tableIndex(angle)]; }

double dot(const ScenePoint& a, const ScenePoint& b) {
  return static_cast<double>(a.world.y) * b.world.y + static_cast<double>(a.world.x) * b.world.x +
         static_cast<double>(a.world.z) * b.world.z;
}

void difference(const ScenePoint& a, const ScenePoint& b) {
  ScenePoint& s = scratch();
  s.world.x = a.world.x - b.world.x;
  s.world.y = a.world.y - b.world.y;
  s.world.z = a.world.z - b.world.z;
}

void normaliseScratch() {
  ScenePoint& s = scratch();
  const double x = s.world.x;
  const double y = s.world.y;
  const double z = s.world.z;
  const float length = static_cast<float>(std::sqrt(y * y + x * x + z * z));
  // A zero vector has no direction; it stays (0, 0, 0).
  if (length == 0.0f) return;
  s.world.x = s.world.x / length;
  s.world.y = s.world.y / length;
  s.world.z = s.world.z / length;
}
