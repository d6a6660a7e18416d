// Which way is up in a model: the axis of its own coordinates that points
// up, as given by --up or by its format's convention, and the turn that
// brings that axis to the viewer's y.
#pragma once

#include <optional>
#include <string>

namespace convert {

enum class Axis { x, y, z, minusX, minusY, minusZ };

// "x", "y", "z", "-x", "-y", "-z" (also "+x" ...), in either case.
std::optional<Axis> parseAxis(const std::string& text);
std::string axisName(Axis axis);

// A 3 x 3 rotation, rows first: p' = turn * p.
struct Turn {
  double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
};

// The proper rotation that takes the axis to +y: z-up turns -90 degrees
// about x (a 3D Studio model's front, towards -y, comes to face +z), x-up
// 90 degrees about z, -y-up half a turn about x.
Turn turnToYUp(Axis up);
Turn operator*(const Turn& a, const Turn& b);
Turn transposed(const Turn& turn);

// What a format holds, by its file's extension (".3ds", any case): the up
// axis of its convention, and whether the model library's own reader already
// turns that convention's z-up into y-up (3DS, ASE, MD2, MD5, MDC, IQM, DXF
// and IFC do).
struct FormatAxes {
  Axis conventionalUp = Axis::y;
  bool readerTurnsZUp = false;
};
FormatAxes formatAxes(const std::string& extension);

}  // namespace convert
