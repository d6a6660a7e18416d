/*
 * Turns axis names and file extensions into axes, and an up axis into the 3 x 3 matrix that brings
 * it to y. Text is lowered and looked up in a small table; a miss gives nullopt for an axis name,
 * but the y-up default for a format. The matrices act on column vectors, and no function keeps
 * state between calls.
 */
#include "up_axis.h"

#include <cctype>
#include <cstring>

namespace convert {

std::optional<Axis> parseAxis(const std::string& text) {
  std::string lower;
  for (char c : text)
    lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  // Just one plus is dropped: "+X" becomes "x" and matches, while "+" alone or an empty text
  // matches nothing.
  if (!lower.empty() && lower[0] == '+') lower.erase(0, 1);
  static const struct {
    const char* name;
    Axis axis;
  } names[] = {{"x", Axis::x},       {"y", Axis::y},       {"z", Axis::z},
               {"-x", Axis::minusX}, {"-y", Axis::minusY}, {"-z", Axis::minusZ}};
  for (const auto& entry : names) {
    if (lower == entry.name) return entry.axis;
  }
  return std::nullopt;
}

std::string axisName(Axis axis) {
  switch (axis) {
    case Axis::x:
      return "x";
    case Axis::y:
      return "y";
    case Axis::z:
      return "z";
    case Axis::minusX:
      return "-x";
    case Axis::minusY:
      return "-y";
    case Axis::minusZ:
      return "-z";
  }
  return "y";
}

// The middle row is the up axis itself, so y' measures height: for z-up, (0, 0, 1) becomes (0, 1,
// 0) and (0, -1, 0) becomes (0, 0, 1). A changed matrix must keep determinant +1, or models come
// out mirrored.
Turn turnToYUp(Axis up) {
  switch (up) {
    case Axis::y:
      return {};
    case Axis::z:
      return {{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}};
    case Axis::minusZ:
      return {{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}};
    case Axis::x:
      return {{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}};
    case Axis::minusX:
      return {{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}};
    case Axis::minusY:
      return {{{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}};
  }
  return {};
}

// The product turns by b first and then by a, so swapping the operands gives another turn.
Turn operator*(const Turn& a, const Turn& b) {
  Turn out;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      out.m[r][c] = a.m[r][0] * b.m[0][c] + a.m[r][1] * b.m[1][c] + a.m[r][2] * b.m[2][c];
    }
  }
  return out;
}

// For a rotation the transpose is the inverse, so this undoes a turn.
Turn transposed(const Turn& turn) {
  Turn out;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) out.m[r][c] = turn.m[c][r];
  }
  return out;
}

// The extension needs its dot: "stl" would miss the table and count as y-up.
FormatAxes formatAxes(const std::string& extension) {
  std::string lower;
  for (char c : extension) {
    lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  // 3D Studio and the formats of its time, id's and Quake's model formats,
  // CAD drawings and IFC buildings are z-up, and the library turns them
  // itself; Blender, STL and 3MF (3D printing's formats) are z-up, and come
  // as they are.
  static const struct {
    const char* extension;
    FormatAxes axes;
  } zUp[] = {
      {".3ds", {Axis::z, true}},     {".prj", {Axis::z, true}},    {".ase", {Axis::z, true}},
      {".ask", {Axis::z, true}},     {".md2", {Axis::z, true}},    {".mdc", {Axis::z, true}},
      {".md5mesh", {Axis::z, true}}, {".iqm", {Axis::z, true}},    {".dxf", {Axis::z, true}},
      {".ifc", {Axis::z, true}},     {".ifczip", {Axis::z, true}}, {".blend", {Axis::z, false}},
      {".stl", {Axis::z, false}},    {".3mf", {Axis::z, false}}};
  for (const auto& entry : zUp) {
    if (lower == entry.extension) return entry.axes;
  }
  return {};
}

}  // namespace convert
