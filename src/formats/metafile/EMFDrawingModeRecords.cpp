// The records that change how later shapes land: the world transform and the raster operation.
#include <bit>

#include "formats/metafile/EMFRecords.h"
#include "formats/metafile/EMFVectorPainter.h"

namespace pixtrel {

namespace {

// Six 32-bit floats from Offset: m11, m12, m21, m22, dx, dy.
TWorldTransform ReadTransform(const TEMFRecord& record, size_t offset) {
  record.Need(offset, 24);
  const auto at = [&](size_t i) { return static_cast<double>(std::bit_cast<float>(record.UInt32(offset + 4 * i))); };
  return {at(0), at(1), at(2), at(3), at(4), at(5)};
}

}  // namespace

bool TEMFVectorPainter::PlayDrawingMode(uint32_t type, const TEMFRecord& record) {
  switch (type) {
    case emf::kSetWorldTransformRecord: {
      // A matrix that cannot be inverted or is not finite is ignored, as the drawing library does.
      const TWorldTransform given = ReadTransform(record, 8);
      if (given.Usable()) state_.world = given;
      return true;
    }
    case emf::kModifyWorldTransformRecord: {
      const TWorldTransform result = Modified(state_.world, ReadTransform(record, 8), record.UInt32(32));
      if (result.Usable()) state_.world = result;
      return true;
    }
    case emf::kSetRop2Record: {
      const uint32_t operation = record.UInt32(8);
      if (rop2::IsValid(operation)) state_.rasterOperation = operation;
      return true;
    }
    default: return false;
  }
}

}  // namespace pixtrel
