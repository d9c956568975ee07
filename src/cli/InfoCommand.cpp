// pixtrel-cli info FILE: prints "WIDTHxHEIGHT FORMAT" of an image file, e.g. "640x480 Bgr24",
// and "WIDTHxHEIGHT map, real|complex, MIN…MAX" of a map or matrix file.
// pixtrel-cli info --json FILE...: one JSON object per line for each file (JSON Lines), for
// scripts that select files: its size, kind, file format, an EXIF summary and what the load
// found besides the pixels; a file that cannot be read gets {"file": ..., "error": ...}, its
// message goes to stderr too, and the exit code is 1.
#include <sys/stat.h>

#include <iostream>

#include "base/Exceptions.h"
#include "base/FileNameExtension.h"
#include "base/TextFormat.h"
#include "cli/Commands.h"
#include "cli/ImageFiles.h"
#include "cli/JsonText.h"
#include "formats/gif/GIFReader.h"
#include "formats/ico/ICOLoader.h"
#include "formats/jpeg/JPEGLoader.h"
#include "formats/jpeg/JPEGMetadata.h"
#include "formats/png/PNGLoader.h"
#include "image/LinearBitmap.h"
#include "image/LoaderRegistry.h"
#include "maps/ComplexMap.h"
#include "maps/FloatMap.h"

namespace pixtrel::cli {

namespace {

const char* PixelFormatName(TPixelFormat format) {
  switch (format) {
    case TPixelFormat::Indexed8: return "Indexed8";
    case TPixelFormat::Gray16: return "Gray16";
    case TPixelFormat::Bgr24: return "Bgr24";
    case TPixelFormat::Bgrx32: return "Bgrx32";
    default: return "NoFormat";
  }
}

// The kind of image window the picture opens in.
const char* KindName(const TLinearBitmap& bitmap) {
  if (bitmap.PixelFormat() == TPixelFormat::Gray16) return "gray";
  if (bitmap.PixelFormat() == TPixelFormat::Indexed8) return bitmap.IsGrayScale() ? "gray" : "palette";
  return "color";
}

// The EXIF entries scripts select by most often, those the file has.
std::string ExifSummary(const TJPEGMetadata& metadata) {
  TJsonObject exif;
  for (const char* tag :
       {"Make", "Model", "DateTimeOriginal", "Orientation", "ExposureTime", "FNumber", "ISOSpeedRatings", "Software"}) {
    const std::string text = metadata.TagText(tag);
    if (!text.empty()) exif.AddText(tag, text);
  }
  TGPSPosition position;
  if (metadata.GPSPosition(position))
    exif.Add("GPS",
             TJsonObject().AddNumber("latitude", position.latitude).AddNumber("longitude", position.longitude).Text());
  return exif.Text();
}

// What the load found, by format; only what the file has.
std::string FindingsJson(const TLoadFindings& found) {
  TJsonObject findings;
  if (const auto* png = found.Find<TPNGLoadFindings>()) {
    findings.AddNumber("bitsPerPixel", png->BitsPerPixel);
    if (png->Gamma > 0) findings.AddNumber("gamma", png->Gamma);
    if (png->TransparentColor >= 0) findings.AddNumber("transparentColor", png->TransparentColor);
    findings.AddFlag("alpha", png->AlphaBitmap != nullptr || png->PaletteAlpha != nullptr);
  }
  if (const auto* jpeg = found.Find<TJPEGLoadFindings>()) {
    findings.AddNumber("fullWidth", jpeg->FullWidth).AddNumber("fullHeight", jpeg->FullHeight);
  }
  if (const auto* gif = found.Find<TGIFLoadFindings>(); gif != nullptr && gif->TransparentColor >= 0)
    findings.AddNumber("transparentColor", gif->TransparentColor);
  if (const auto* icon = found.Find<TICOLoadFindings>()) {
    findings.AddNumber("chosenImage", icon->ChosenIcon);
    if (icon->Kind == TIconKind::Cursor)
      findings.AddNumber("hotSpotX", icon->HotSpotX).AddNumber("hotSpotY", icon->HotSpotY);
  }
  return findings.Text();
}

// The file format by its usual name: the extension, with JPEG's three spellings as one.
std::string FormatName(const std::string& fileName) {
  const std::string extension = UpperCaseExtension(fileName);
  return extension == "JPG" || extension == "JPE" ? "JPEG" : extension;
}

std::string InfoJson(const std::string& fileName) {
  TLoadOptions options;
  options.Put(TJPEGLoadOptions{.ReadMetadata = true});
  TLinearBitmap bitmap;
  const TLoadFindings found = LoadImageFile(fileName, bitmap, options);
  struct stat info {};
  ::stat(fileName.c_str(), &info);
  const TJPEGLoadFindings* jpeg = found.Find<TJPEGLoadFindings>();
  const bool hasExif = jpeg != nullptr && jpeg->Metadata != nullptr && jpeg->Metadata->HasExif();
  return TJsonObject()
      .AddText("file", fileName)
      .AddNumber("width", bitmap.Width())
      .AddNumber("height", bitmap.Height())
      .AddText("kind", KindName(bitmap))
      .AddText("pixelFormat", PixelFormatName(bitmap.PixelFormat()))
      .AddText("format", FormatName(fileName))
      .AddNumber("fileSize", double(info.st_size))
      .Add("exif", hasExif ? ExifSummary(*jpeg->Metadata) : "null")
      .Add("found", FindingsJson(found))
      .Text();
}

int PrintJson(std::span<const std::string> files) {
  int exitCode = 0;
  for (const std::string& file : files) {
    try {
      std::cout << InfoJson(file) << "\n";
    } catch (const Exception& e) {
      const std::string message = e.Message() + (e.Detail().empty() ? "" : " - " + e.Detail());
      std::cout << TJsonObject().AddText("file", file).AddText("error", message).Text() << "\n";
      std::cerr << message << "\n";
      exitCode = 1;
    }
  }
  return exitCode;
}

// "WIDTHxHEIGHT map, real|complex, MIN…MAX": the range of the real parts of a real map, of the
// amplitudes of a complex one.
std::string MapInfoLine(const std::string& fileName) {
  TComplexMap map;
  LoadMapFile(fileName, map);
  const bool real = map.IsReal();
  TFloatMap values;
  values.FromComplex(map, real ? kPartReal : kPartAmplitude);
  double min = 0, max = 0;
  values.MinMax(min, max);
  std::string line = IntToStr(map.Width()) + "x" + IntToStr(map.Height()) + " map, " + (real ? "real" : "complex");
  if (!map.Empty()) line += ", " + FloatToStr(min) + "\u2026" + FloatToStr(max);
  return line;
}

}  // namespace

int InfoCommand(std::span<const std::string> args) {
  BitmapLoaders();
  if (!args.empty() && args[0] == "--json") {
    if (args.size() < 2) throw UsageError{"expected one or more file names"};
    return PrintJson(args.subspan(1));
  }
  if (args.size() != 1) throw UsageError{"expected one file name"};
  if (IsMapFileName(args[0])) {
    std::cout << MapInfoLine(args[0]) << "\n";
    return 0;
  }
  TLinearBitmap bitmap;
  LoadImageFile(args[0], bitmap);
  std::cout << bitmap.Width() << "x" << bitmap.Height() << " " << PixelFormatName(bitmap.PixelFormat()) << "\n";
  return 0;
}

}  // namespace pixtrel::cli
