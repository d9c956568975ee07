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

// A red bar turned a quarter by the world transform, a blue square filled as a path and one
// green pixel.
void WorldAndPath(HDC dc) {
  FrameThePicture(dc);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  SelectObject(dc, GetStockObject(NULL_PEN));
  SelectObject(dc, red);
  const XFORM quarterTurn{0, 1, -1, 0, 80, 0};  // x' = 80 - y, y' = x
  SetWorldTransform(dc, &quarterTurn);
  Rectangle(dc, 10, 20, 40, 30);
  const XFORM unused{1, 0, 0, 1, 0, 0};
  ModifyWorldTransform(dc, &unused, MWT_IDENTITY);
  SelectObject(dc, blue);
  BeginPath(dc);
  MoveToEx(dc, 10, 50, nullptr);
  LineTo(dc, 40, 50);
  LineTo(dc, 40, 80);
  LineTo(dc, 10, 80);
  CloseFigure(dc);
  EndPath(dc);
  FillPath(dc);
  SetPixel(dc, 70, 70, RGB(0, 255, 0));
  DeleteObject(blue);
  DeleteObject(red);
}

// Curves and dashed pens, inside the 85 device pixels the picture shows: a quarter arc in the
// thin black pen, a red line running into an arc by ArcTo and on up, a blue Bezier curve from
// (8, 50) to (56, 50), a green dashed line at y = 72 and a magenta line at y = 78 in a pen of
// its own dash lengths. This writer's extended pen record leaves the lengths out (it stores a
// count of none), so that line has nothing to dash by.
void Curves(HDC dc) {
  FrameThePicture(dc);
  Arc(dc, 8, 8, 40, 40, 48, 24, 24, 0);
  HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  SelectObject(dc, red);
  MoveToEx(dc, 44, 24, nullptr);
  ArcTo(dc, 48, 8, 80, 40, 80, 24, 64, 0);
  LineTo(dc, 64, 0);
  HPEN blue = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
  SelectObject(dc, blue);
  const POINT curve[] = {{8, 50}, {24, 34}, {40, 66}, {56, 50}};
  PolyBezier(dc, curve, 4);
  HPEN green = CreatePen(PS_DASH, 1, RGB(0, 255, 0));
  SelectObject(dc, green);
  const POINT dashed[] = {{2, 72}, {82, 72}};
  Polyline(dc, dashed, 2);
  LOGBRUSH solid{BS_SOLID, RGB(255, 0, 255), 0};
  const DWORD lengths[] = {8, 4};
  HPEN own = ExtCreatePen(PS_COSMETIC | PS_USERSTYLE, 1, &solid, 2, lengths);
  SelectObject(dc, own);
  const POINT line[] = {{2, 78}, {82, 78}};
  Polyline(dc, line, 2);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  DeleteObject(own);
  DeleteObject(green);
  DeleteObject(blue);
  DeleteObject(red);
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
  Write("world_and_path.emf", WorldAndPath);
  Write("curves_and_dashes.emf", Curves);
  Write("text.emf", Text);
  return 0;
}
