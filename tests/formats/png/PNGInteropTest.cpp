// Files the PNG writer makes must satisfy other tools: pngcheck finds no fault, and libpng,
// Pillow and ImageMagick decode the same pixels without a warning.
#include <gtest/gtest.h>
#include <png.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "formats/png/PNGLoader.h"
#include "image/Color.h"
#include "image/LinearBitmap.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using namespace pixtrel;
using pixtrel::testing::RunToolWithStatus;
using pixtrel::testing::TempDir;
using pixtrel::testing::TToolResult;

namespace {

// Runs the command through the shell and reads its standard output to the end before pclose waits,
// so a child with a lot of output never stalls on a full pipe. Returns the exit code, or -1 when
// popen fails or the child did not exit normally.
int RunCommand(const std::string& command, std::string* output = nullptr) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return -1;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
    if (output) output->append(buffer, n);
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Builds 41 x 17 pixels whose bytes are i * 3 + y * 11 plus noise from 0 to 15, with i counting
// bytes in the row, so each seed gives different noise; indexed images also get a full 256-entry
// palette.
TLinearBitmap MakeImage(TPixelFormat format, unsigned seed) {
  TLinearBitmap bitmap(41, 17, format);
  std::mt19937 random(seed);
  for (int32_t y = 0; y < bitmap.Height(); ++y)
    for (int32_t i = 0; i < bitmap.Width() * bitmap.PixelSize(); ++i)
      bitmap.Row(y)[i] = static_cast<uint8_t>(i * 3 + y * 11 + random() % 16);
  if (format == TPixelFormat::Indexed8)
    for (int i = 0; i < 256; ++i) bitmap.Palette()[i] = {uint8_t(255 - i), uint8_t(i * 3), uint8_t(i | 1)};
  return bitmap;
}

// The bytes Pillow decodes for the image: palette indices, 16-bit grey as little-endian values
// (narrowed from Pillow's 32-bit mode by the script), colour as red, green, blue.
std::string PillowBytes(const TLinearBitmap& bitmap) {
  std::string out;
  for (int32_t y = 0; y < bitmap.Height(); ++y) {
    const uint8_t* row = bitmap.Row(y);
    for (int32_t x = 0; x < bitmap.Width(); ++x) {
      // The bitmap stores blue, green, red, and Pillow gives red, green, blue.
      if (bitmap.PixelFormat() == TPixelFormat::Bgr24) {
        out += static_cast<char>(row[3 * x + 2]);
        out += static_cast<char>(row[3 * x + 1]);
        out += static_cast<char>(row[3 * x]);
      } else {
        // Palette indices and 16-bit grey go out as stored, the grey low byte first, which the
        // script reproduces with its '<u2' cast.
        out.append(reinterpret_cast<const char*>(row + x * bitmap.PixelSize()),
                   static_cast<size_t>(bitmap.PixelSize()));
      }
    }
  }
  return out;
}

// Lower-case, two digits per byte, as Python's bytes.hex() prints them: byte 0xA7 becomes a7.
std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

}  // namespace

TEST(PNGInterop, WrittenFilesPassPngcheckAndDecodeInPillow) {
  // Skips rather than fails where the tools are absent.
  if (RunCommand("command -v pngcheck >/dev/null && /usr/bin/python3 -c 'import PIL' 2>/dev/null") != 0)
    GTEST_SKIP() << "pngcheck or Pillow missing";
  // The process id in the folder name keeps runs going in parallel apart.
  const fs::path folder = fs::temp_directory_path() / ("pixtrel-png-interop-" + std::to_string(getpid()));
  fs::create_directories(folder);
  struct Written {
    fs::path path;
    std::string pixels;
  };
  std::vector<Written> files;
  unsigned seed = 1;
  for (TPixelFormat format : {TPixelFormat::Indexed8, TPixelFormat::Gray16, TPixelFormat::Bgr24})
    for (int32_t mode = -3; mode <= 4; ++mode) {
      const TLinearBitmap image = MakeImage(format, seed++);
      TSaveOptions options;
      options.Put(TPNGSaveOptions{.FilterMode = mode});
      const fs::path path =
          folder / ("f" + std::to_string(static_cast<int>(format)) + "_m" + std::to_string(mode + 3) + ".png");
      PNGLoader().SaveToFile(path.string(), "PNG", image, options);
      // The expected bytes come from the image in memory, not from reading the file back.
      files.push_back({path, PillowBytes(image)});
    }

  std::string list;
  for (const Written& w : files) list += " '" + w.path.string() + "'";
  std::string pngcheckOutput;
  // With -q, pngcheck prints only the faults it finds; stderr is merged in so that any message
  // shows when the check fails.
  EXPECT_EQ(RunCommand("pngcheck -q" + list + " 2>&1", &pngcheckOutput), 0) << pngcheckOutput;

  std::string decoded;
  // The script prints one hex line per file in the order of the list, which the loop below walks
  // in step.
  ASSERT_EQ(
      RunCommand("/usr/bin/python3 -c 'import sys, numpy\nfrom PIL import Image\n"
                 "for f in sys.argv[1:]:\n"
                 "  im = Image.open(f)\n"
                 "  data = numpy.asarray(im).astype(\"<u2\").tobytes() if im.mode.startswith(\"I\") else im.tobytes()\n"
                 "  print(data.hex())'" +
                     list,
                 &decoded),
      0);
  size_t lineStart = 0;
  for (const Written& w : files) {
    const size_t lineEnd = decoded.find('\n', lineStart);
    // A missing newline means Python printed fewer lines than there are files.
    ASSERT_NE(lineEnd, std::string::npos);
    EXPECT_TRUE(decoded.substr(lineStart, lineEnd - lineStart) == Hex(w.pixels)) << w.path.filename();
    lineStart = lineEnd + 1;
  }
  // Reached only when no ASSERT above has returned early.
  fs::remove_all(folder);
}

// --- Every kind of file the writer makes, read by libpng, Pillow and ImageMagick ----------------

namespace {

// Filled by the two libpng callbacks through the error pointer given when the read struct is
// created.
struct TLibpngDecode {
  std::vector<uint8_t> samples;  // the rows as PNG stores them, without filter bytes
  std::string messages;          // every warning and error libpng gave
};

// Records the warning and lets decoding go on, so every warning is collected and the
// empty-messages check fails on any.
void LibpngWarning(png_structp png, png_const_charp message) {
  static_cast<TLibpngDecode*>(png_get_error_ptr(png))->messages += std::string("warning: ") + message + "\n";
}

// Records the error and jumps back to the setjmp in ReadWithLibpng; libpng requires an error
// handler never to return to it.
[[noreturn]] void LibpngError(png_structp png, png_const_charp message) {
  static_cast<TLibpngDecode*>(png_get_error_ptr(png))->messages += std::string("error: ") + message + "\n";
  png_longjmp(png, 1);
}

// libpng's decode without any transformation. Nothing with a destructor lives in this frame
// while libpng may jump out of it.
bool ReadWithLibpng(FILE* file, TLibpngDecode& result, png_bytepp& rows, png_uint_32& height, size_t& rowBytes) {
  // &result becomes the error pointer that both callbacks fetch with png_get_error_ptr.
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &result, LibpngError, LibpngWarning);
  png_infop info = png_create_info_struct(png);
  // setjmp returns nonzero only when LibpngError jumps back here; the structs are then freed and
  // false returned, with the message already in result.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file);
  // The identity transform keeps the samples as the file stores them: palette indices, 16-bit
  // values high byte first, alpha after colour.
  png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);  // reads through IEND
  rows = png_get_rows(png, info);
  height = png_get_image_height(png, info);
  rowBytes = png_get_rowbytes(png, info);
  // The rows belong to libpng's structs and are freed when those are destroyed, so they are copied
  // out first.
  for (png_uint_32 y = 0; y < height; ++y) result.samples.insert(result.samples.end(), rows[y], rows[y] + rowBytes);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

TLibpngDecode DecodeWithLibpng(const std::string& path) {
  TLibpngDecode result;
  FILE* file = std::fopen(path.c_str(), "rb");
  // A file that cannot be opened leaves a message, so the empty-messages check fails.
  if (!file) return {{}, "cannot open"};
  png_bytepp rows = nullptr;
  png_uint_32 height = 0;
  size_t rowBytes = 0;
  // The boolean result is not needed, because libpng reaches the false branch only through
  // LibpngError, which has already recorded an error line.
  ReadWithLibpng(file, result, rows, height, rowBytes);
  std::fclose(file);
  return result;
}

// One file of each kind: the image, the options it is saved with, and what the file holds.
struct TWrittenKind {
  std::string name;
  TLinearBitmap image;
  std::unique_ptr<TLinearBitmap> alpha;
  int32_t transparent = -1;
  double gamma = 0;
  bool suggestedPalette = false;
};

// Each byte is (i * 7 + y * 13 + i * y) % modulo, with i counting bytes in the row: at i = 2, y =
// 1 that is 29.
TLinearBitmap Pattern(TPixelFormat format, int32_t width, int32_t height, int modulo) {
  TLinearBitmap bitmap(width, height, format);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t i = 0; i < width * bitmap.PixelSize(); ++i)
      bitmap.Row(y)[i] = static_cast<uint8_t>((i * 7 + y * 13 + i * y) % modulo);
  return bitmap;
}

// The gamma of sRGB: ImageMagick converts the samples of files with any other gamma.
constexpr double kGamma = 0.45455;

std::vector<TWrittenKind> EveryKind() {
  std::vector<TWrittenKind> kinds;
  // A palette whose entries from 100 on are black, used by pixels up to index 199.
  TLinearBitmap palette = Pattern(TPixelFormat::Indexed8, 23, 11, 200);
  for (int i = 0; i < 256; ++i)
    palette.Palette()[i] = i < 100 ? TPaletteEntry{uint8_t(i * 2), uint8_t(255 - i), uint8_t(i | 1)} : TPaletteEntry{};
  // Transparent index 3 and the sRGB gamma.
  kinds.push_back({"palette", palette, nullptr, 3, kGamma});
  TLinearBitmap gray = Pattern(TPixelFormat::Indexed8, 23, 11, 256);
  std::copy(kGrayPalette.begin(), kGrayPalette.end(), gray.Palette());
  // Same pattern over all 256 indices with kGrayPalette; transparent value 20.
  kinds.push_back({"gray", gray, nullptr, 20, kGamma});
  // Same pixels with an alpha plane built from the same pattern, and no transparent colour or
  // gamma.
  kinds.push_back({"gray_alpha", gray, std::make_unique<TLinearBitmap>(Pattern(TPixelFormat::Indexed8, 23, 11, 256))});
  TLinearBitmap color = Pattern(TPixelFormat::Bgr24, 23, 11, 256);
  // Transparent colour MakeColor(14, 7, 0) and gamma; the only kind with a suggested palette.
  kinds.push_back({"rgb", color, nullptr, MakeColor(14, 7, 0), kGamma, true});
  // Alpha taken modulo 251, so it does not repeat the colour pattern, which is taken modulo 256.
  kinds.push_back({"rgba", color, std::make_unique<TLinearBitmap>(Pattern(TPixelFormat::Indexed8, 23, 11, 251))});
  TLinearBitmap deep = Pattern(TPixelFormat::Gray16, 23, 11, 256);
  // The transparent 16-bit value 0x0D07 matches pixels stored as bytes 07 0D in memory.
  kinds.push_back({"gray16", deep, nullptr, 0x0D07, kGamma});
  return kinds;
}

// The samples the file must hold, in PNG's order, and the same as 16-bit RGBA (big-endian), the
// transparent colour and the alpha channel applied.
struct TExpected {
  std::vector<uint8_t> samples;
  std::vector<uint8_t> rgba16;
};

// Writes the high byte first: 0x0D07 becomes 0D, 07.
void Put16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value >> 8));
  out.push_back(static_cast<uint8_t>(value));
}

TExpected ExpectedOf(const TWrittenKind& kind) {
  TExpected e;
  const TLinearBitmap& image = kind.image;
  for (int32_t y = 0; y < image.Height(); ++y)
    for (int32_t x = 0; x < image.Width(); ++x) {
      const uint8_t* p = image.PixelAddress(x, y);
      // An 8-bit alpha byte times 257 fills 16 bits, so 0x80 becomes 0x8080; -1 marks that there
      // is no alpha plane.
      const int alpha = kind.alpha ? kind.alpha->Row(y)[x] * 257 : -1;
      uint32_t r, g, b;
      int32_t key;
      switch (image.PixelFormat()) {
        case TPixelFormat::Gray16:
          // Gray16 is stored low byte first in memory, and PNG writes the high byte first.
          e.samples.insert(e.samples.end(), {p[1], p[0]});
          r = g = b = static_cast<uint32_t>(p[0] | p[1] << 8);
          key = static_cast<int32_t>(r);
          break;
        case TPixelFormat::Bgr24:
          // Memory order is blue, green, red; PNG order is red, green, blue.
          e.samples.insert(e.samples.end(), {p[2], p[1], p[0]});
          r = p[2] * 257u, g = p[1] * 257u, b = p[0] * 257u;
          key = static_cast<int32_t>(MakeColor(p[2], p[1], p[0]));
          break;
        // For indexed images the sample is the index, the colour comes from the palette, and the
        // transparency key is the index itself.
        default: {
          e.samples.push_back(p[0]);
          const TPaletteEntry& entry = image.Palette()[p[0]];
          r = entry.Red * 257u, g = entry.Green * 257u, b = entry.Blue * 257u;
          key = p[0];
        }
      }
      // The alpha sample follows the colour samples, turned back into its byte by dividing by 257.
      if (alpha >= 0) e.samples.push_back(static_cast<uint8_t>(alpha / 257));
      for (uint32_t v : {r, g, b}) Put16(e.rgba16, v);
      // Uses alpha when there is a plane; otherwise 0 for a pixel whose key is the transparent
      // colour and 65535 for the rest. A gray16 pixel of value 0x0D07 gets 0.
      Put16(e.rgba16, alpha >= 0 ? static_cast<uint32_t>(alpha) : key == kind.transparent ? 0 : 65535);
    }
  return e;
}

std::string PillowSamples(const std::string& path, std::string& warnings) {
  const TToolResult result = RunToolWithStatus(
      {"/usr/bin/python3", "-W", "error", "-c",
       "import sys, numpy\nfrom PIL import Image\nim = Image.open(sys.argv[1])\n"
       "data = numpy.asarray(im).astype('>u2').tobytes() if im.mode.startswith('I') else im.tobytes()\n"
       "sys.stdout.write(data.hex())",
       path},
      /*withStderr=*/false);
  if (result.exitCode != 0) warnings = "Pillow failed";
  return result.output;
}

}  // namespace

// Every kind of file the writer makes (palette, grey, grey with alpha, colour, colour with
// alpha, 16-bit grey; with gamma, transparent colour and a suggested palette where they apply)
// passes pngcheck and reads alike, without a warning, in libpng, Pillow and ImageMagick. The
// writer makes no interlaced files.
TEST(PNGInterop, EveryKindOfWrittenFileReadsAlikeInOtherReaders) {
  if (RunCommand("command -v pngcheck >/dev/null && test -x /usr/bin/convert && "
                 "/usr/bin/python3 -c 'import PIL, numpy' 2>/dev/null") != 0)
    GTEST_SKIP() << "pngcheck, ImageMagick or Pillow missing";
  TempDir folder;
  for (const TWrittenKind& kind : EveryKind()) {
    SCOPED_TRACE(kind.name);
    TPNGSaveOptions options;
    options.TransparentColor = kind.transparent;
    options.Gamma = kind.gamma;
    // The writer gets its own shared copy of the alpha plane, and the kind keeps its own plane for
    // ExpectedOf.
    if (kind.alpha) options.AlphaBitmap = std::make_shared<TLinearBitmap>(*kind.alpha);
    if (kind.suggestedPalette) {
      auto palette = std::make_shared<TPalette>();
      // Entries (i, i / 2, 9).
      for (int i = 0; i < 256; ++i) (*palette)[size_t(i)] = {uint8_t(i), uint8_t(i / 2), 9};
      options.SuggestedPalette = palette;
    }
    const std::string path = folder.File(kind.name + ".png");
    TSaveOptions call;
    call.Put(options);
    PNGLoader().SaveToFile(path, "PNG", kind.image, call);
    const TExpected expected = ExpectedOf(kind);

    // With stderr captured, pngcheck must print nothing as well as exit with 0.
    const TToolResult check = RunToolWithStatus({"pngcheck", "-q", path}, true);
    EXPECT_EQ(check.exitCode, 0) << check.output;
    EXPECT_EQ(check.output, "");

    const TLibpngDecode libpng = DecodeWithLibpng(path);
    EXPECT_EQ(libpng.messages, "");
    EXPECT_TRUE(libpng.samples == expected.samples) << "libpng";

    std::string pillowWarnings;
    const std::string pillow = PillowSamples(path, pillowWarnings);
    EXPECT_EQ(pillowWarnings, "");
    EXPECT_EQ(pillow, Hex(std::string(expected.samples.begin(), expected.samples.end()))) << "Pillow";

    // -regard-warnings makes a warning fail the run; the remaining arguments write raw 16-bit
    // big-endian RGBA to stdout, the layout rgba16 holds.
    const TToolResult magick = RunToolWithStatus(
        {"/usr/bin/convert", "-regard-warnings", path, "-depth", "16", "-endian", "MSB", "rgba:-"}, false);
    EXPECT_EQ(magick.exitCode, 0);
    EXPECT_TRUE(magick.output == std::string(expected.rgba16.begin(), expected.rgba16.end())) << "ImageMagick";
    // A second run, with stderr captured and the image discarded, so that any message ImageMagick
    // prints while reading shows up here.
    const TToolResult magickMessages = RunToolWithStatus({"/usr/bin/convert", "-regard-warnings", path, "null:"}, true);
    EXPECT_EQ(magickMessages.output, "");
  }
}
