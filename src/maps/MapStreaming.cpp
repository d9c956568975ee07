// Saving and loading maps in the format their FileFormat selects.
#include "base/Exceptions.h"
#include "maps/ComplexMap.h"
#include "maps/FloatMap.h"
#include "maps/MapFile.h"
#include "maps/MapFileFormat.h"
#include "maps/MapTextFile.h"
#include "maps/MatFile.h"

namespace pixtrel {

// Only the text and own formats can be written; any other FileFormat raises.
void TFloatMap::SaveToStream(TBaseStream& stream) {
  switch (FileFormat()) {
    case kMapFormatText: SaveMapText(stream, *this); break;
    case kMapFormatOwn: SaveMapFile(stream, *this); break;
    default: RaiseUnsupportedFileFormat();
  }
}

// The text format is read directly. Every other format is loaded into a complex map with the same
// FileFormat, so MAT-files are accepted too, and then only the real parts are kept.
void TFloatMap::LoadFromStream(TBaseStream& stream) {
  Clear();
  if (FileFormat() == kMapFormatText) {
    LoadMapText(stream, *this);
    return;
  }
  TComplexMap complex;
  complex.SetFileFormat(FileFormat());
  complex.LoadFromStream(stream);
  FromComplex(complex, kPartReal);
}

void TComplexMap::SaveToStream(TBaseStream& stream) {
  switch (FileFormat()) {
    case kMapFormatText: {
      // Text holds one number per element, so a complex map is written as text only when IsReal
      // holds.
      if (!IsReal()) throw EUnsupportedFileFormat("Unsupported file format for complex data");
      TFloatMap real;
      real.FromComplex(*this, kPartReal);
      SaveMapText(stream, real);
      break;
    }
    case kMapFormatOwn: SaveMapFile(stream, *this); break;
    default: RaiseUnsupportedFileFormat();
  }
}

void TComplexMap::LoadFromStream(TBaseStream& stream) {
  Clear();
  switch (FileFormat()) {
    case kMapFormatMatlab: LoadMatFile(stream, *this); break;
    case kMapFormatText: {
      // Text is read into a float map and then assigned, giving the complex map the same size and
      // real values.
      TFloatMap real;
      LoadMapText(stream, real);
      Assign(real);
      break;
    }
    case kMapFormatOwn: LoadMapFile(stream, *this); break;
    default: RaiseUnsupportedFileFormat();
  }
}

}  // namespace pixtrel
