#pragma once
// The image data of a GIF image whose LZW minimum code size lies above 8 bits (9 to 11). giflib
// refuses such data, but files written that way exist and other readers show them: the codes
// simply start wider, and every pixel index must still fit the 8-bit image.
#include <array>
#include <cstdint>

namespace pixtrel {

class TSeekableStream;

namespace gif {

class TGIFWideCodeDecoder {
public:
  // The widest minimum code size read here: its first codes take 12 bits, GIF's widest.
  static constexpr int kMaxMinCodeSize = 11;

  // Reads the data sub-blocks from Stream, which stands just after the minimum code size byte.
  TGIFWideCodeDecoder(TSeekableStream& stream, int minCodeSize);

  // The next Width pixel indexes in file order. Raises ELinearBitmap "Error in bitmap data" for
  // a code the table does not hold yet, an index above 255 or data that end before the image
  // does, EInOutError "Read less than expected" when the file itself ends first.
  void ReadLine(uint8_t* line, int32_t width);

private:
  static constexpr int kTableSize = 4096;

  int ReadCode();
  int NextDataByte();
  void Restart();
  // Puts the pixels of Code's string on the stack (last pixel first); returns its first pixel.
  int PushString(int code);

  TSeekableStream& stream_;
  const int minCodeSize_;
  const int clearCode_, endCode_;
  int width_ = 0;      // bits of the next code
  int nextEntry_ = 0;  // the table entry the next code adds
  int previous_ = -1;  // the code before, -1 right after a clear
  uint32_t bitBuffer_ = 0;
  int bitCount_ = 0;
  int blockLeft_ = 0;  // bytes left in the current sub-block
  bool dataEnded_ = false;
  std::array<uint16_t, kTableSize> prefix_{};
  std::array<uint16_t, kTableSize> suffix_{};
  std::array<uint8_t, kTableSize> stack_{};  // a string's pixels waiting to be handed out
  int stackSize_ = 0;
};

}  // namespace gif
}  // namespace pixtrel
