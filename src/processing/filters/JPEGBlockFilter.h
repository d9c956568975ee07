#pragma once
// Softens the steps at the edges of 8 x 8 compression blocks where they are small enough to be
// artefacts rather than image edges.
namespace pixtrel {

class TLinearBitmap;

// Per channel: at every column x = 8, 16, ... a sample whose left neighbour differs by at most 16
// becomes the truncated mean of the two; then at every row y = 8, 16, ... likewise with the
// sample above. Both passes read the original samples; where both apply the row pass wins.
// Indexed8 and Bgr24 only.
void JPEGBlockFilter(TLinearBitmap& bitmap);

}  // namespace pixtrel
