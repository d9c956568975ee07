#pragma once
// Where the pieces of a line of text go: glyphs, underline and background boxes are measured in
// device pixels along the line (x along the baseline from the pen's start, y down from the
// baseline) and placed from there onto the metafile's logical plane.
#include <cstdint>
#include <vector>

#include "formats/metafile/EMFRecordPoints.h"

namespace pixtrel {

struct TTextPlacement {
  TLogicalPointF origin;  // logical point where the line's frame starts
  // Logical units per device pixel on each axis, signed: the map mode may turn y upwards,
  // text stays upright on the device all the same.
  double unitsX = 1, unitsY = 1;
  // The baseline's direction: cosine and sine of its angle, counter-clockwise as seen on the
  // device.
  double cosAngle = 1, sinAngle = 0;
};

// A placement at Origin whose baseline turns by Escapement tenths of a degree.
TTextPlacement MakePlacement(const TLogicalPointF& origin, double unitsX, double unitsY, int32_t escapement);

// A point of the line's frame on the logical plane.
TLogicalPointF PlaceOnPlane(const TTextPlacement& placement, double along, double down);

// The box Left ... Right, Top ... Bottom of the line's frame as a closed figure on the plane.
TLogicalFigure PlacedBox(const TTextPlacement& placement, double left, double top, double right, double bottom);

// How far the frame's start moves along and down so that the reference point sits where the
// alignment flags ask, for a line Advance long with a cell of Ascent and Descent.
struct TAlignShift {
  double along = 0, down = 0;
};
TAlignShift AlignmentShift(uint32_t align, double advance, double ascent, double descent);

// The parts of Figures (closed, filled under any rule) inside the box Left ... Right, Top ...
// Bottom of the plane: each figure is cut by the box's four sides, which keeps how often the
// figures wind around every point inside it.
std::vector<TLogicalFigure> ClipFigures(const std::vector<TLogicalFigure>& figures, double left, double top,
                                        double right, double bottom);

}  // namespace pixtrel
