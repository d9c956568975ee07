// Writes the enhanced metafiles the drawing tests read, through a GDI-style metafile writer
// that shares no code with our reader. Build and run with gen_emf_fixtures.sh.
#include <libEMF/emf.h>

#include <cstdio>
#include <string>

namespace {

// A picture of 100 x 100 device pixels: the frame is in hundredths of a millimetre.
HDC Begin(FILE* file) {
  RECT frame{0, 0, 2646, 2646};
  return CreateEnhMetaFileWithFILEA(0, file, &frame, "fixture\0\0");
}

void Finish(HDC dc) { DeleteEnhMetaFile(CloseEnhMetaFileWithFILE(dc)); }

// A frame of the whole picture in a thin black pen, so the drawing's bounds are the picture.
void FrameThePicture(HDC dc) {
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, 0, 0, 100, 100);
}

void Star(HDC dc, int fillMode) {
  FrameThePicture(dc);
  HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
  SelectObject(dc, brush);
  SelectObject(dc, GetStockObject(NULL_PEN));
  SetPolyFillMode(dc, fillMode);
  const POINT star[] = {{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}};
  Polygon(dc, star, 5);
  DeleteObject(brush);
}

// Logical units of a tenth of the picture, stretched; a blue ellipse in a wide green pen and
// a polyline in the thin black pen.
void Shapes(HDC dc) {
  FrameThePicture(dc);
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExtEx(dc, 10, 10, nullptr);
  SetViewportExtEx(dc, 100, 100, nullptr);
  HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 255, 0));
  SelectObject(dc, brush);
  SelectObject(dc, pen);
  Ellipse(dc, 1, 1, 9, 6);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  const POINT line[] = {{1, 8}, {9, 8}};
  Polyline(dc, line, 2);
  DeleteObject(pen);
  DeleteObject(brush);
}

// The writer's wide strings are 16-bit.
const WCHAR* Wide(const char16_t* text) { return reinterpret_cast<const WCHAR*>(text); }

// Red text of a 20-unit character height in DejaVu Sans on the transparent background, one
// line from (10, 30) on its baseline, and a blue underlined line on a yellow cell from (10, 60)
// aligned by its top.
void Text(HDC dc) {
  FrameThePicture(dc);
  HFONT plain = CreateFontW(-20, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, Wide(u"DejaVu Sans"));
  HFONT underlined = CreateFontW(-20, 0, 0, 0, FW_NORMAL, FALSE, TRUE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, Wide(u"DejaVu Sans"));
  SelectObject(dc, plain);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 0, 0));
  SetTextAlign(dc, TA_BASELINE | TA_LEFT);
  ExtTextOutW(dc, 10, 30, 0, nullptr, Wide(u"Text"), 4, nullptr);
  SelectObject(dc, underlined);
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, RGB(255, 255, 0));
  SetTextColor(dc, RGB(0, 0, 255));
  SetTextAlign(dc, TA_TOP | TA_LEFT);
  ExtTextOutW(dc, 10, 60, 0, nullptr, Wide(u"Line"), 4, nullptr);
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(plain);
  DeleteObject(underlined);
}

void Write(const std::string& name, void (*draw)(HDC)) {
  FILE* file = std::fopen(name.c_str(), "wb");
  if (file == nullptr) return;
  HDC dc = Begin(file);
  draw(dc);
  Finish(dc);
  std::fclose(file);
}

}  // namespace

int main() {
  Write("star_alternate.emf", [](HDC dc) { Star(dc, ALTERNATE); });
  Write("star_winding.emf", [](HDC dc) { Star(dc, WINDING); });
  Write("shapes_anisotropic.emf", Shapes);
  Write("text.emf", Text);
  return 0;
}
