#pragma once
// The first page of a PDF as pdftoppm (poppler-utils) renders it at 150 dpi, as a 24-bit bitmap.
#include <gtest/gtest.h>

#include <string>

#include "image/LinearBitmap.h"
#include "image/LoaderRegistry.h"
#include "support/RunTool.h"

namespace pixtrel::testing {

inline constexpr int kPdfRenderDpi = 150;

// Prefix: where pdftoppm may write (Prefix + ".png").
inline TLinearBitmap RenderPdfPage(const std::string& pdf, const std::string& prefix) {
  const TToolResult run =
      RunToolWithStatus({"pdftoppm", "-r", std::to_string(kPdfRenderDpi), "-png", "-singlefile", pdf, prefix}, true);
  EXPECT_EQ(run.exitCode, 0) << "pdftoppm (poppler-utils) failed or is missing: " << run.output;
  BitmapLoaders();
  TLinearBitmap page;
  page.LoadFromFile(prefix + ".png");
  page.ConvertTo(TPixelFormat::Bgr24);
  return page;
}

}  // namespace pixtrel::testing
