/*
 * Feeds libjpeg from a memory block, all of which is handed over at install. When libjpeg asks for
 * more, SupplyEndMarker serves a two-byte end-of-image marker. It warns if the marker is not
 * optional or was already served, and the error manager turns that warning into a failure.
 * SkipData moves within the buffer and serves the marker whenever a skip passes the buffer's end.
 */
#include "formats/jpeg/JPEGMemorySource.h"

#include <jerror.h>

namespace pixtrel {
namespace {

const JOCTET kEndOfImage[] = {0xFF, JPEG_EOI};

TJPEGMemorySource& SourceOf(j_decompress_ptr info) { return *reinterpret_cast<TJPEGMemorySource*>(info->src); }

void Nothing(j_decompress_ptr) {}

boolean SupplyEndMarker(j_decompress_ptr info) {
  TJPEGMemorySource& source = SourceOf(info);
  // JWRN_JPEG_EOF is one of the warnings the error manager turns into a jump back, so when it
  // fires, the lines below are not reached.
  if (source.supplied_end_marker || !source.end_marker_optional) WARNMS(info, JWRN_JPEG_EOF);
  source.supplied_end_marker = true;
  source.library.next_input_byte = kEndOfImage;
  source.library.bytes_in_buffer = sizeof(kEndOfImage);
  return TRUE;
}

void SkipData(j_decompress_ptr info, long count) {
  jpeg_source_mgr& library = SourceOf(info).library;
  // A zero or negative count leaves the position where it is.
  if (count <= 0) return;
  // A skip past the end uses up what is left and is refilled with the marker. If the count still
  // exceeds that, a second supply warns and ends the decode.
  while (static_cast<size_t>(count) > library.bytes_in_buffer) {
    count -= static_cast<long>(library.bytes_in_buffer);
    SupplyEndMarker(info);
  }
  library.next_input_byte += count;
  library.bytes_in_buffer -= static_cast<size_t>(count);
}

}  // namespace

void JPEGMemorySource(jpeg_decompress_struct& info, TJPEGMemorySource& source, const uint8_t* data, size_t size) {
  // Resetting clears both flags, so a reused source starts with no marker served and the marker
  // optional.
  source = TJPEGMemorySource{};
  source.library.init_source = Nothing;
  source.library.fill_input_buffer = SupplyEndMarker;
  source.library.skip_input_data = SkipData;
  source.library.resync_to_restart = jpeg_resync_to_restart;
  source.library.term_source = Nothing;
  source.library.next_input_byte = data;
  source.library.bytes_in_buffer = size;
  info.src = &source.library;
}

}  // namespace pixtrel
