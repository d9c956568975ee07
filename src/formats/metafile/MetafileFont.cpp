#include "formats/metafile/MetafileFont.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>
#include <utility>

namespace pixtrel {

namespace {

// Faces kept open for the process; a file naming more fonts than this only costs matching time.
constexpr size_t kMaxCachedFaces = 32;
// No curve of a glyph is cut into more pieces than this, however large the text.
constexpr int kMaxCurvePieces = 64;

// FreeType wants the opening and closing of faces of one library serialised; fontconfig's
// matching is slow enough that doing it once per request under the same lock costs nothing.
std::mutex& LibraryMutex() {
  static std::mutex* mutex = new std::mutex;
  return *mutex;
}

// Created on first use and kept for the life of the process, so that faces still held by a
// load in progress at exit never outlive it.
FT_Library Library() {
  static FT_Library library = [] {
    FT_Library created = nullptr;
    if (FT_Init_FreeType(&created) != 0) return FT_Library{nullptr};
    return created;
  }();
  return library;
}

double Distance(double x, double y) { return std::sqrt(x * x + y * y); }

// Cuts curves into straight pieces while FreeType walks an outline.
class TOutlineFlattener {
public:
  explicit TOutlineFlattener(double tolerance) : tolerance_(std::max(tolerance, 1e-6)) {}

  TGlyphOutline outline;

  void MoveTo(double x, double y) {
    outline.contours.emplace_back();
    Add(x, y);
  }
  void LineTo(double x, double y) { Add(x, y); }

  // The distance of a quadratic curve from its chord with N pieces is |p0 - 2 p1 + p2| / (4 N²).
  void ConicTo(double cx, double cy, double x, double y) {
    const TLogicalPointF from = Last();
    const int pieces = Pieces(Distance(from.x - 2 * cx + x, from.y - 2 * cy + y) / 4);
    for (int i = 1; i <= pieces; ++i) {
      const double t = static_cast<double>(i) / pieces, u = 1 - t;
      Add(u * u * from.x + 2 * u * t * cx + t * t * x, u * u * from.y + 2 * u * t * cy + t * t * y);
    }
  }

  // For a cubic the second derivative is at most 6 times the larger second difference.
  void CubicTo(double c1x, double c1y, double c2x, double c2y, double x, double y) {
    const TLogicalPointF from = Last();
    const double bend = std::max(Distance(from.x - 2 * c1x + c2x, from.y - 2 * c1y + c2y),
                                 Distance(c1x - 2 * c2x + x, c1y - 2 * c2y + y));
    const int pieces = Pieces(bend * 6 / 8);
    for (int i = 1; i <= pieces; ++i) {
      const double t = static_cast<double>(i) / pieces, u = 1 - t;
      const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
      Add(a * from.x + b * c1x + c * c2x + d * x, a * from.y + b * c1y + c * c2y + d * y);
    }
  }

private:
  int Pieces(double errorOfOnePiece) const {
    const double pieces = std::ceil(std::sqrt(errorOfOnePiece / tolerance_));
    return static_cast<int>(std::clamp(pieces, 1.0, static_cast<double>(kMaxCurvePieces)));
  }
  TLogicalPointF Last() const {
    if (outline.contours.empty() || outline.contours.back().empty()) return {};
    return outline.contours.back().back();
  }
  void Add(double x, double y) {
    if (outline.contours.empty()) outline.contours.emplace_back();
    outline.contours.back().push_back({x, y});
    ++outline.points;
  }

  double tolerance_;
};

TOutlineFlattener& Flattener(void* user) { return *static_cast<TOutlineFlattener*>(user); }

const FT_Outline_Funcs kOutlineWalk = {
    [](const FT_Vector* to, void* user) {
      Flattener(user).MoveTo(to->x, to->y);
      return 0;
    },
    [](const FT_Vector* to, void* user) {
      Flattener(user).LineTo(to->x, to->y);
      return 0;
    },
    [](const FT_Vector* control, const FT_Vector* to, void* user) {
      Flattener(user).ConicTo(control->x, control->y, to->x, to->y);
      return 0;
    },
    [](const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* user) {
      Flattener(user).CubicTo(control1->x, control1->y, control2->x, control2->y, to->x, to->y);
      return 0;
    },
    0,
    0,
};

TFaceMetrics ReadMetrics(FT_Face face) {
  TFaceMetrics m;
  m.unitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 1000;
  m.ascent = face->ascender;
  m.descent = -face->descender;
  m.underlinePosition = face->underline_position;
  m.underlineThickness = face->underline_thickness;
  // Metafile writers measure cells with the Windows ascent and descent where a face has them.
  if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
    if (os2->usWinAscent + os2->usWinDescent > 0) m.ascent = os2->usWinAscent, m.descent = os2->usWinDescent;
    m.averageCharWidth = os2->xAvgCharWidth;
    m.strikeOutPosition = os2->yStrikeoutPosition;
    m.strikeOutSize = os2->yStrikeoutSize;
  }
  if (m.ascent + m.descent <= 0) m.ascent = m.unitsPerEm * 0.8, m.descent = m.unitsPerEm * 0.2;
  if (m.averageCharWidth <= 0) m.averageCharWidth = m.unitsPerEm / 2;
  if (m.underlineThickness <= 0) m.underlineThickness = m.unitsPerEm / 20, m.underlinePosition = -m.unitsPerEm / 10;
  if (m.strikeOutSize <= 0) m.strikeOutSize = m.underlineThickness, m.strikeOutPosition = m.ascent * 0.3;
  return m;
}

class TFreeTypeFace final : public TFontFace {
public:
  TFreeTypeFace(FT_Face face, std::string file) : face_(face), file_(std::move(file)), metrics_(ReadMetrics(face)) {}
  ~TFreeTypeFace() override {
    std::lock_guard lock(LibraryMutex());
    FT_Done_Face(face_);
  }
  TFreeTypeFace(const TFreeTypeFace&) = delete;
  TFreeTypeFace& operator=(const TFreeTypeFace&) = delete;

  const std::string& File() const { return file_; }
  const TFaceMetrics& Metrics() const override { return metrics_; }
  bool Italic() const override { return (face_->style_flags & FT_STYLE_FLAG_ITALIC) != 0; }

  uint32_t GlyphIndex(char32_t character) const override {
    std::lock_guard lock(mutex_);
    return FT_Get_Char_Index(face_, character);
  }

  // Loaded unscaled and unhinted: the outline in design units, scaled by whoever draws it.
  TGlyphOutline Glyph(uint32_t index, double tolerance) const override {
    TOutlineFlattener flattener(tolerance);
    std::lock_guard lock(mutex_);
    if (index >= static_cast<uint32_t>(face_->num_glyphs)) return {};
    if (FT_Load_Glyph(face_, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return {};
    const FT_GlyphSlot slot = face_->glyph;
    flattener.outline.advance = static_cast<double>(slot->metrics.horiAdvance);
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) FT_Outline_Decompose(&slot->outline, &kOutlineWalk, &flattener);
    return std::move(flattener.outline);
  }

private:
  FT_Face face_;
  std::string file_;
  TFaceMetrics metrics_;
  // A face loads one glyph at a time into its slot.
  mutable std::mutex mutex_;
};

struct TMatchedFile {
  std::string path;
  int index = 0;
};

// The installed scalable font fontconfig picks for Request, its substitutes and fallbacks
// included; nothing when fontconfig finds no font at all.
std::optional<TMatchedFile> MatchFile(const TFontRequest& request) {
  FcPattern* pattern = FcPatternCreate();
  if (pattern == nullptr) return std::nullopt;
  const std::string family = request.family.empty() ? "sans-serif" : request.family;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(std::clamp(request.weight, 1, 1000)));
  FcPatternAddInteger(pattern, FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return std::nullopt;
  std::optional<TMatchedFile> found;
  FcChar8* path = nullptr;
  int index = 0;
  if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path != nullptr) {
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    found = TMatchedFile{reinterpret_cast<const char*>(path), index};
  }
  FcPatternDestroy(match);
  return found;
}

struct TFaceCache {
  // Oldest first.
  std::vector<std::pair<TFontRequest, std::shared_ptr<const TFreeTypeFace>>> entries;

  std::shared_ptr<const TFreeTypeFace> OpenedFile(const std::string& path) const {
    for (const auto& [request, face] : entries)
      if (face && face->File() == path) return face;
    return nullptr;
  }
};

TFaceCache& FaceCache() {
  static TFaceCache* cache = new TFaceCache;
  return *cache;
}

std::shared_ptr<const TFreeTypeFace> OpenFace(const TFontRequest& request, const TFaceCache& cache) {
  const std::optional<TMatchedFile> file = MatchFile(request);
  if (!file) return nullptr;
  if (auto shared = cache.OpenedFile(file->path)) return shared;
  FT_Library library = Library();
  FT_Face face = nullptr;
  if (library == nullptr || FT_New_Face(library, file->path.c_str(), file->index, &face) != 0) return nullptr;
  if (!FT_IS_SCALABLE(face)) {
    FT_Done_Face(face);
    return nullptr;
  }
  return std::make_shared<const TFreeTypeFace>(face, file->path);
}

}  // namespace

// fontconfig keeps a little of what it parsed from its configuration files for the rest of the
// process, where the leak checker of sanitized builds cannot see it; that one block is not ours
// to free. The library has no frame pointers, so its stacks name only the library itself.
#if defined(__SANITIZE_ADDRESS__)
#define PIXTREL_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PIXTREL_LEAK_CHECKED 1
#endif
#endif
#ifdef PIXTREL_LEAK_CHECKED
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif

std::shared_ptr<const TFontFace> FindFontFace(const TFontRequest& request) {
  // Declared before the lock so that a face pushed out of the cache closes after it is released.
  std::shared_ptr<const TFreeTypeFace> evicted;
  std::lock_guard lock(LibraryMutex());
  TFaceCache& cache = FaceCache();
  for (const auto& [cached, face] : cache.entries)
    if (cached == request) return face;
  std::shared_ptr<const TFreeTypeFace> face = OpenFace(request, cache);
  if (cache.entries.size() >= kMaxCachedFaces) {
    evicted = std::move(cache.entries.front().second);
    cache.entries.erase(cache.entries.begin());
  }
  cache.entries.emplace_back(request, face);
  return face;
}

}  // namespace pixtrel
