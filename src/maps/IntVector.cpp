/*
 * Turns an integer vector into a one-column matrix of its values when it is assigned to a TMatrix;
 * any other target goes to the dynamic list's own assignment.
 */
#include "maps/IntVector.h"

#include "maps/Matrix.h"

namespace pixtrel {

void TIntVector::AssignTo(TAssignObject& dest) const {
  auto* matrix = dynamic_cast<TMatrix*>(&dest);
  if (!matrix) {
    TDynamicList::AssignTo(dest);
    return;
  }
  matrix->TMatrix::SetSize(Count(), 1);
  for (int32_t i = 1; i <= Count(); ++i) matrix->Set(i, 1, Get(i));
}

}  // namespace pixtrel
