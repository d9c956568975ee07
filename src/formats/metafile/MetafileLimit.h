#pragma once
// The refusal of a metafile whose drawing passes the bounds that keep a small file from working
// for minutes or holding gigabytes: drawing far costlier than its picture, paths of endless
// points, clip regions piled up without end. A record that cannot be played is left out; this
// ends the load of the whole file.
#include "base/Exceptions.h"

namespace pixtrel {

class EMetafileLimit : public ELinearBitmap {
public:
  EMetafileLimit() : ELinearBitmap("Metafile drawing exceeds the load limits") {}
};

}  // namespace pixtrel
