#pragma once
// The principal-component colour model of one image: the eigenvectors of the correlation matrix
// of its blue, green and red bytes as the rows of a colour matrix.
#include <array>
#include <functional>
#include <string>

#include "image/LinearBitmap.h"
#include "maps/Matrix.h"
#include "processing/color/ColorMatrix.h"

namespace pixtrel {

// Shows a matrix under a title (the shell opens a window; headless callers pass nothing).
using TMatrixDisplay = std::function<void(const TMatrix& matrix, const std::string& title)>;

// Shares := each component's eigenvalue over the sum of the eigenvalues, largest first.
// Matrix := identity with row i the i-th eigenvector, its coefficients in the red, green and
// blue columns. With Scale each row is divided by the sum of its coefficients' magnitudes and
// offset so that every component of a byte image falls in 0..255. With Show given, the
// correlation matrix is shown as "Covariance" and the colour matrix as "T".
// A channel that does not vary correlates 0 with the others. Image must be Bgr24, else
// ELinearBitmap "Unsupported pixel format".
void PrincipalComponents(const TLinearBitmap& image, bool scale, std::array<double, 3>& shares, TColorMatrix& matrix,
                         const TMatrixDisplay& show = {});

// The 3 x 3 correlation matrix of the blue, green and red bytes (in that order) over all pixels.
TMatrix ChannelCorrelation(const TLinearBitmap& image);

}  // namespace pixtrel
