/*
 * Builds a one-page PDF in memory and can save it to a file. CompressImage turns the bitmap into
 * 8-bit grey or RGB rows and deflates them into a zlib stream, with a written header and an
 * Adler-32 trailer. MakePdfPage converts the printer-pixel layout into points and adds five
 * objects to TPdfBuilder in a fixed order. The order matters because the objects refer to each
 * other by number: 1 catalog, 2 pages, 3 page, 4 image, 5 content. TPdfBuilder records each
 * object's byte offset as it appends, and Finish turns those offsets into the cross-reference
 * table.
 */
#include "app/print/PdfPage.h"

#include <algorithm>
#include <vector>

#include "base/Exceptions.h"
#include "base/TextFormat.h"
#include "streams/Adler32.h"
#include "streams/Deflate.h"
#include "streams/MemStream.h"
#include "streams/ReplacingFileStream.h"

namespace pixtrel {

namespace {

constexpr double kPointsPerInch = 72;

struct TPdfImage {
  bool gray = false;
  std::string flateData;  // zlib-wrapped deflate of the rows, top row first
};

// One row as the PDF stores it: grey bytes, or red, green, blue.
void PdfRow(const TLinearBitmap& image, int32_t y, bool gray, std::vector<uint8_t>& out) {
  // out must already hold width bytes for grey or 3 * width for colour; CompressImage sizes it
  // that way.
  const uint8_t* row = image.Row(y);
  const size_t width = static_cast<size_t>(image.Width());
  if (gray && image.PixelFormat() == TPixelFormat::Gray16) {
    for (size_t x = 0; x < width; ++x) out[x] = row[2 * x + 1];  // the high byte is the 8-bit grey
  } else if (gray) {
    const TPaletteEntry* palette = image.Palette();
    // For a grey palette image each index is looked up in the palette, and the red channel serves
    // as the grey level.
    for (size_t x = 0; x < width; ++x) out[x] = palette[row[x]].Red;
  } else {
    // Bgr24 stores blue first while DeviceRGB wants red first, so the outer bytes swap: stored
    // 10,20,30 (B,G,R) become 30,20,10.
    for (size_t x = 0; x < width; ++x) {
      out[3 * x] = row[3 * x + 2];
      out[3 * x + 1] = row[3 * x + 1];
      out[3 * x + 2] = row[3 * x];
    }
  }
}

// Copies the whole stream from its start, whatever the current position is.
std::string ReadAll(TMemStream& stream) {
  std::string bytes(static_cast<size_t>(stream.Size()), '\0');
  stream.Seek(0);
  stream.Read(bytes.data(), stream.Size());
  return bytes;
}

TPdfImage CompressImage(const TLinearBitmap& source) {
  TPdfImage result;
  const TPixelFormat format = source.PixelFormat();
  // Only Gray16 and grey palette images become DeviceGray; every other format is converted to
  // Bgr24 below, so PdfRow's colour branch only ever sees 24-bit rows.
  result.gray = format == TPixelFormat::Gray16 || (format == TPixelFormat::Indexed8 && source.IsGrayScale());
  TLinearBitmap converted;
  const TLinearBitmap* image = &source;
  if (!result.gray && format != TPixelFormat::Bgr24) {
    converted = source;
    converted.ConvertTo(TPixelFormat::Bgr24);
    image = &converted;
  }
  TMemStream memory;
  // FlateDecode reads a zlib stream: this header, the deflate data, then the big-endian Adler-32
  // of the uncompressed bytes.
  const uint8_t zlibHeader[2] = {0x78, 0x9C};
  memory.Write(zlibHeader, 2);
  TAdler32 adler;
  AdlerInit(adler);
  {
    // The inner scope ends the deflate stream before the trailer is appended, so every compressed
    // byte comes before the checksum.
    TDeflateStream deflate(memory, TDeflateStream::kModeCompress);
    std::vector<uint8_t> row(static_cast<size_t>(image->Width()) * (result.gray ? 1 : 3));
    for (int32_t y = 0; y < image->Height(); ++y) {
      PdfRow(*image, y, result.gray, row);
      deflate.Write(row.data(), static_cast<int32_t>(row.size()));
      // The checksum covers the same uncompressed row bytes that were given to the deflater.
      AdlerUpdate(adler, row.data(), row.size());
    }
    deflate.Finish();
  }
  const uint32_t checksum = AdlerChecksum(adler);  // big-endian, as zlib stores it
  const uint8_t trailer[4] = {static_cast<uint8_t>(checksum >> 24), static_cast<uint8_t>(checksum >> 16),
                              static_cast<uint8_t>(checksum >> 8), static_cast<uint8_t>(checksum)};
  memory.Write(trailer, 4);
  result.flateData = ReadAll(memory);
  return result;
}

// Four decimals keep point coordinates precise enough for placement.
std::string Number(double value) { return FormatDecimals(value, 4); }

// Collects numbered objects and the byte offsets the cross-reference table needs.
class TPdfBuilder {
public:
  // The second line is a comment of non-ASCII bytes, the usual marker that the file holds binary
  // data.
  TPdfBuilder() { bytes_ = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n"; }

  // Object numbers start at 1 and follow call order, and offsets_[n - 1] is the offset of object
  // n; reordering calls breaks the "n 0 R" references in MakePdfPage.
  void Object(const std::string& body) {
    offsets_.push_back(bytes_.size());
    bytes_ += IntToStr(static_cast<int64_t>(offsets_.size())) + " 0 obj\n" + body + "\nendobj\n";
  }
  // /Length counts only data, not the newline written before endstream.
  void StreamObject(const std::string& dictionary, const std::string& data) {
    Object("<< " + dictionary + " /Length " + IntToStr(static_cast<int64_t>(data.size())) + " >>\nstream\n" + data +
           "\nendstream");
  }
  // Entry 0 is the fixed free-list head, so /Size is the object count plus one. Each entry is a
  // 10-digit zero-padded offset, making 20 bytes per line: offset 15 gives "0000000015 00000 n ".
  // startxref points at "xref". bytes_ is moved out, so the builder is used once.
  std::string Finish() {
    const size_t xref = bytes_.size();
    const std::string count = IntToStr(static_cast<int64_t>(offsets_.size()) + 1);
    bytes_ += "xref\n0 " + count + "\n0000000000 65535 f \n";
    for (const size_t offset : offsets_) {
      std::string field = IntToStr(static_cast<int64_t>(offset));
      bytes_ += std::string(10 - std::min<size_t>(10, field.size()), '0') + field + " 00000 n \n";
    }
    bytes_ += "trailer\n<< /Size " + count + " /Root 1 0 R >>\nstartxref\n" + IntToStr(static_cast<int64_t>(xref)) +
              "\n%%EOF\n";
    return std::move(bytes_);
  }

private:
  std::string bytes_;
  std::vector<size_t> offsets_;
};

}  // namespace

std::string MakePdfPage(const TLinearBitmap& image, const TPrinterMetrics& printer, const TPrintPlacement& placement,
                        int32_t copies) {
  if (image.Width() <= 0 || image.Height() <= 0) throw Exception("Empty image");
  const TPdfImage data = CompressImage(image);
  // The printed size comes in printer pixels and is converted to points below.
  const TPrintedSize printed = PrintedSize(printer, placement, image.Width(), image.Height());
  // PDF measures in points from the bottom-left corner; the layout in printer pixels from the top.
  const double toPointsX = kPointsPerInch / printer.dpiX, toPointsY = kPointsPerInch / printer.dpiY;
  const double pageWidth = static_cast<double>(printer.pageWidth) * toPointsX;
  const double pageHeight = static_cast<double>(printer.pageHeight) * toPointsY;
  const double left = static_cast<double>(placement.posX + printer.offsetX) * toPointsX;
  // Placement is relative to the printable area, and the printer offset makes it relative to the
  // physical page, which is the MediaBox.
  const double top = static_cast<double>(placement.posY + printer.offsetY) * toPointsY;
  const double width = static_cast<double>(printed.width) * toPointsX;
  const double height = static_cast<double>(printed.height) * toPointsY;

  TPdfBuilder pdf;
  // The requested copies are clamped to 1..10000.
  pdf.Object("<< /Type /Catalog /Pages 2 0 R /ViewerPreferences << /NumCopies " +
             IntToStr(std::clamp(copies, kMinCopies, kMaxCopies)) + " >> >>");
  pdf.Object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  pdf.Object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + Number(pageWidth) + " " + Number(pageHeight) +
             "] /Resources << /XObject << /Im0 4 0 R >> >> /Contents 5 0 R >>");
  pdf.StreamObject("/Type /XObject /Subtype /Image /Width " + IntToStr(image.Width()) + " /Height " +
                       IntToStr(image.Height()) + " /ColorSpace " + (data.gray ? "/DeviceGray" : "/DeviceRGB") +
                       " /BitsPerComponent 8 /Filter /FlateDecode",
                   data.flateData);
  // The cm matrix scales the image's unit square to width by height and moves it to (left, y).
  // Here y flips the top-down layout: page height 842, top 72 and height 300 give y = 470.
  pdf.StreamObject("", "q " + Number(width) + " 0 0 " + Number(height) + " " + Number(left) + " " +
                           Number(pageHeight - top - height) + " cm /Im0 Do Q");
  return pdf.Finish();
}

void SavePdfPage(const std::string& fileName, const TLinearBitmap& image, const TPrinterMetrics& printer,
                 const TPrintPlacement& placement, int32_t copies) {
  const std::string bytes = MakePdfPage(image, printer, placement, copies);
  TReplacingFileStream file(fileName);
  // Each chunk is 1 GiB, below the int32 limit that Write takes.
  constexpr size_t kChunk = size_t{1} << 30;  // a stream writes at most 2 GiB - 1 at once
  for (size_t done = 0; done < bytes.size(); done += kChunk)
    file.Write(bytes.data() + done, static_cast<int32_t>(std::min(kChunk, bytes.size() - done)));
  // If MakePdfPage throws, the file stream is never created.
  file.Finish();
}

}  // namespace pixtrel
