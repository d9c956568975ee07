#pragma once
// libjpeg data source over a memory block. Many cameras' files end without the end-of-image
// marker, so the first time the data runs out the source supplies one quietly. A file cut
// inside its scan data still fails: the decoder then meets that marker where it expects
// coded data, which our error manager treats as damage. In a file of several scans (a
// progressive one) a cut between two scans would pass unseen, so there the missing marker is
// reported as a premature end of file, as is running out a second time.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include <jpeglib.h>

namespace pixtrel {

struct TJPEGMemorySource {
  jpeg_source_mgr library;  // first member: libjpeg sees a jpeg_source_mgr*
  bool supplied_end_marker = false;
  bool end_marker_optional = true;  // cleared for files of several scans
};

// Installs Source as the data source of Info, reading Size bytes at Data.
void JPEGMemorySource(jpeg_decompress_struct& info, TJPEGMemorySource& source, const uint8_t* data, size_t size);

}  // namespace pixtrel
