// Acquisition through the source-manager state machine over a scanner layer in memory: every
// frame layout a scanner may send, batches, cancelling, failures mid-frame and bad sizes.
#include <gtest/gtest.h>

#include <cstring>

#include "FakeSane.h"
#include "image/LoadLimits.h"
#include "plugins/acquire/PresetSourceHost.h"
#include "plugins/acquire/TwainAcquisition.h"

namespace pixtrel::test {
namespace {

// The host of a user who cancels the settings.
class TCancellingHost : public TPresetSourceHost {
public:
  // An empty default source name and no preset settings, so only the settings answer differs from
  // a plain preset host.
  TCancellingHost() : TPresetSourceHost("", {}) {}
  // Answering false stands for the user closing the settings; the cancelling test expects no
  // image, no error and no Start call after it.
  bool ShowSourceSettings(const TTwainIdentity&, TSourceOptions&) override { return false; }
};

// The host of a user who watches the progress of each scan and stops it at the report
// numbered StopAt (0: never).
class TWatchingHost : public TPresetSourceHost {
public:
  // A stopAt of 0 lets every scan run to its end.
  TWatchingHost(std::vector<TSetting> settings, int stopAt)
      : TPresetSourceHost("", std::move(settings)), stopAt_(stopAt) {}
  // The callback handed to read records each progress value and returns whether to go on. With
  // stopAt_ 2 the first report leaves one entry (1 < 2, continue) and the second leaves two (2 < 2
  // fails), so the scan stops there.
  void RunScan(const std::function<void(const TScanProgress&)>& read) override {
    read([this](int32_t value) {
      Reports.push_back(value);
      return stopAt_ == 0 || static_cast<int>(Reports.size()) < stopAt_;
    });
  }
  // Progress values in the order reported: percentages, or negative counts of finished rows when
  // the frame height is unknown.
  std::vector<int32_t> Reports;

private:
  int stopAt_;
};

// The factory captures state by reference, so state must outlive the loader; every TFakeSane it
// builds records its calls into that one state.
TSaneSourceManagerLoader FakeLoader(TSaneSourceHost& host, TFakeSaneState& state) {
  return TSaneSourceManagerLoader(host, [&state] { return std::make_unique<TFakeSane>(state); });
}

// A null source leaves the choice to the host's default source; each delivered image is moved out
// of its native wrapper into the result.
std::vector<TLinearBitmap> Acquire(TFakeSaneState& state, TSaneSourceHost& host,
                                   const TTwainIdentity* source = nullptr) {
  std::vector<TLinearBitmap> images;
  TSaneSourceManagerLoader loader = FakeLoader(host, state);
  TwainAcquire(loader, nullptr, source, [&](TTwainNativeImage image) { images.push_back(std::move(*image)); });
  return images;
}

// Copies only Width times PixelSize bytes, so any padding at the end of a stored row never enters
// the comparison.
std::vector<uint8_t> RowBytes(const TLinearBitmap& bitmap, int32_t y) {
  const uint8_t* row = bitmap.RowAddress(y);
  return {row, row + bitmap.Width() * bitmap.PixelSize()};
}

// End keeps its default of SANE_STATUS_EOF; pages of three frames pass last = false on all but
// their final frame.
TFakeFrame Frame(SANE_Frame format, int depth, int width, int lines, std::vector<uint8_t> data, bool last = true) {
  return TFakeFrame{FrameParameters(format, depth, width, lines, last), std::move(data)};
}

// Start calls are not part of the balance, since a cancelled or failed setup may never start.
void ExpectBalanced(const TFakeSaneState& state) {
  EXPECT_EQ(state.Inits, state.Exits);
  EXPECT_EQ(state.Opens, state.Closes);
}

// 16-bit samples as the device sends them: in the machine's byte order.
std::vector<uint8_t> Samples16(std::initializer_list<uint16_t> values) {
  std::vector<uint8_t> bytes(values.size() * 2);
  // memcpy keeps the machine's byte order, so on a little-endian machine 0x1234 becomes the bytes
  // 0x34, 0x12 that the grey 16-bit case expects.
  std::memcpy(bytes.data(), std::data(values), bytes.size());
  return bytes;
}

struct TFormatCase {
  const char* Name;
  TFakePage Page;
  TPixelFormat Format;
  std::vector<std::vector<uint8_t>> Rows;  // expected bytes of each row
};

TEST(SaneAcquisition, EveryFrameLayoutBecomesTheImageModelsFormat) {
  // Worked cases: the 1-bit byte 0b10100000 gives 0, 255, 0, 255 for its first pixels; RGB becomes
  // BGR, so 10, 20, 30 turns into 30, 20, 10; 16-bit colour keeps the high byte, so 0x1080,
  // 0x20FF, 0x3000 turns into 0x30, 0x20, 0x10; six bytes of width 2 with unknown height become
  // three rows.
  const std::vector<TFormatCase> cases = {
      // 1-bit grey: a set bit is black; 10 pixels need two bytes per row, the rest is padding.
      {"grey 1-bit",
       {Frame(SANE_FRAME_GRAY, 1, 10, 2, {0b10100000, 0b01000000, 0b00000000, 0b11000000})},
       TPixelFormat::Indexed8,
       {{0, 255, 0, 255, 255, 255, 255, 255, 255, 0}, {255, 255, 255, 255, 255, 255, 255, 255, 0, 0}}},
      {"grey 8-bit",
       {Frame(SANE_FRAME_GRAY, 8, 3, 2, {1, 2, 3, 4, 5, 6})},
       TPixelFormat::Indexed8,
       {{1, 2, 3}, {4, 5, 6}}},
      {"grey 16-bit",
       {Frame(SANE_FRAME_GRAY, 16, 2, 1, Samples16({0x1234, 0xFEDC}))},
       TPixelFormat::Gray16,
       {{0x34, 0x12, 0xDC, 0xFE}}},
      {"RGB 8-bit",
       {Frame(SANE_FRAME_RGB, 8, 2, 1, {10, 20, 30, 40, 50, 60})},
       TPixelFormat::Bgr24,
       {{30, 20, 10, 60, 50, 40}}},
      {"RGB 16-bit",
       {Frame(SANE_FRAME_RGB, 16, 1, 2, Samples16({0x1080, 0x20FF, 0x3000, 0xFFFF, 0x0001, 0x7F7F}))},
       TPixelFormat::Bgr24,
       {{0x30, 0x20, 0x10}, {0x7F, 0x00, 0xFF}}},
      {"three frames, green first",
       {Frame(SANE_FRAME_GREEN, 8, 2, 1, {20, 21}, false), Frame(SANE_FRAME_BLUE, 8, 2, 1, {30, 31}, false),
        Frame(SANE_FRAME_RED, 8, 2, 1, {10, 11})},
       TPixelFormat::Bgr24,
       {{30, 20, 10, 31, 21, 11}}},
      {"three 16-bit frames",
       {Frame(SANE_FRAME_RED, 16, 1, 1, Samples16({0xAA00}), false),
        Frame(SANE_FRAME_GREEN, 16, 1, 1, Samples16({0xBB11}), false),
        Frame(SANE_FRAME_BLUE, 16, 1, 1, Samples16({0xCCFF}))},
       TPixelFormat::Bgr24,
       {{0xCC, 0xBB, 0xAA}}},
      // A hand scanner knows its height only at the end of the frame.
      {"height unknown",
       {Frame(SANE_FRAME_GRAY, 8, 2, -1, {1, 2, 3, 4, 5, 6})},
       TPixelFormat::Indexed8,
       {{1, 2}, {3, 4}, {5, 6}}},
  };
  // Each case gets a fresh state and host so call counts never carry over between cases.
  for (const TFormatCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TFakeSaneState state;
    state.Pages = {c.Page};
    TPresetSourceHost host("", {});
    const std::vector<TLinearBitmap> images = Acquire(state, host);
    ASSERT_EQ(images.size(), 1u);
    const TLinearBitmap& image = images[0];
    EXPECT_EQ(image.PixelFormat(), c.Format);
    ASSERT_EQ(image.Height(), static_cast<int32_t>(c.Rows.size()));
    for (int32_t y = 0; y < image.Height(); ++y) EXPECT_EQ(RowBytes(image, y), c.Rows[static_cast<size_t>(y)]);
    ExpectBalanced(state);
  }
}

TEST(SaneAcquisition, PaddedDeviceRowsAreSkipped) {
  TFakeFrame frame = Frame(SANE_FRAME_GRAY, 8, 2, 2, {1, 2, 99, 3, 4, 99});
  // Three bytes per device line for two pixels, so the 99 at the end of each line is padding that
  // must not reach the image.
  frame.Parameters.bytes_per_line = 3;
  TFakeSaneState state;
  state.Pages = {{frame}};
  TPresetSourceHost host("", {});
  const std::vector<TLinearBitmap> images = Acquire(state, host);
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(RowBytes(images[0], 0), (std::vector<uint8_t>{1, 2}));
  EXPECT_EQ(RowBytes(images[0], 1), (std::vector<uint8_t>{3, 4}));
}

struct TFailureCase {
  const char* Name;
  TFakePage Page;
  const char* Message;
};

TEST(SaneAcquisition, AFaultMidScanEndsWithAMessageAndNoImage) {
  // Sends 6 of the announced 16 bytes, then answers Read with an I/O error instead of EOF.
  TFakeFrame vanishing = Frame(SANE_FRAME_GRAY, 8, 4, 4, {1, 2, 3, 4, 5, 6});
  vanishing.End = SANE_STATUS_IO_ERROR;
  // 100000 by 100000 is far above the limit set below, so the frame is refused from its announced
  // size alone, with no data.
  TFakeFrame hugeDevice = Frame(SANE_FRAME_GRAY, 8, 100000, 100000, {});
  TFakeFrame badRows = Frame(SANE_FRAME_RGB, 8, 4, 1, std::vector<uint8_t>(12));
  // An RGB line of 4 pixels needs 12 bytes; announcing 5 must be rejected before any row is
  // stored.
  badRows.Parameters.bytes_per_line = 5;
  const std::vector<TFailureCase> cases = {
      {"device vanishes", {vanishing}, "Image transfer failed: The scanner reported an error: Error during device I/O"},
      {"data ends early",
       {Frame(SANE_FRAME_GRAY, 8, 4, 4, {1, 2, 3, 4, 5})},
       "Image transfer failed: The scan ended before the image was complete"},
      {"more data than announced",
       {Frame(SANE_FRAME_GRAY, 8, 1, 1, {1, 2})},
       "Image transfer failed: The scanner sent more data than it announced"},
      {"size beyond the load limits", {hugeDevice}, "Image transfer failed: Out of memory"},
      {"line too short for its pixels",
       {badRows},
       "Image transfer failed: The scanner reported an invalid line length (5 bytes for 4 pixels)"},
      {"1-bit colour", {Frame(SANE_FRAME_RGB, 1, 8, 1, {0, 0, 0})}, "Image transfer failed: Unsupported pixel format"},
      {"colour frames of different sizes",
       {Frame(SANE_FRAME_RED, 8, 2, 1, {1, 2}, false), Frame(SANE_FRAME_GREEN, 8, 3, 1, {1, 2, 3}, false),
        Frame(SANE_FRAME_BLUE, 8, 2, 1, {1, 2})},
       "Image transfer failed: The scanner changed the image size between colour frames"},
      {"a colour frame twice",
       {Frame(SANE_FRAME_RED, 8, 1, 1, {1}, false), Frame(SANE_FRAME_RED, 8, 1, 1, {1}, false),
        Frame(SANE_FRAME_BLUE, 8, 1, 1, {1})},
       "Image transfer failed: The scanner sent an unexpected frame"},
      {"colour ends after two frames",
       {Frame(SANE_FRAME_RED, 8, 1, 1, {1}, false), Frame(SANE_FRAME_GREEN, 8, 1, 1, {1})},
       "Image transfer failed: The scanner ended a colour scan before its last frame"},
      {"height unknown and no rows",
       {Frame(SANE_FRAME_GRAY, 8, 2, -1, {})},
       "Image transfer failed: The scanner sent no image data"},
  };
  // The load limits persist after this test, so they are saved here and put back after the loop.
  const TLoadLimits saved = CurrentLoadLimits();
  // Only the first limit is lowered; the second keeps its current value.
  SetLoadLimits({1 << 20, saved.MaxPixelsPerInputByte});
  for (const TFailureCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TFakeSaneState state;
    state.Pages = {c.Page};
    TPresetSourceHost host("", {});
    int received = 0;
    TSaneSourceManagerLoader loader = FakeLoader(host, state);
    try {
      TwainAcquire(loader, nullptr, nullptr, [&](TTwainNativeImage) { ++received; });
      // Reached only if TwainAcquire returned without throwing.
      ADD_FAILURE() << "no error";
    } catch (const ETWAINError& e) {
      EXPECT_EQ(e.Message(), c.Message);
    }
    // A failure in any frame must withhold the whole image, including rows already received.
    EXPECT_EQ(received, 0);
    ExpectBalanced(state);
  }
  SetLoadLimits(saved);
}

TEST(SaneAcquisition, HeightUnknownIsBoundedByTheLoadLimitsAsRowsArrive) {
  const TLoadLimits saved = CurrentLoadLimits();
  SetLoadLimits({100, saved.MaxPixelsPerInputByte});
  TFakeSaneState state;
  // Ten 8-bit pixels per row over eleven rows is 110 pixels in 110 bytes, above the limit of 100,
  // which is only known to be passed once the rows have arrived.
  state.Pages = {{Frame(SANE_FRAME_GRAY, 8, 10, -1, std::vector<uint8_t>(10 * 11))}};
  TPresetSourceHost host("", {});
  EXPECT_THROW(Acquire(state, host), ETWAINError);
  // Limits are restored before the balance check so a failed expectation cannot leave them
  // lowered.
  SetLoadLimits(saved);
  ExpectBalanced(state);
}

TEST(SaneAcquisition, AFeederDeliversEveryPageOfOneAcquisition) {
  TFakeSaneState state;
  for (uint8_t page = 1; page <= 3; ++page) state.Pages.push_back({Frame(SANE_FRAME_GRAY, 8, 1, 1, {page})});
  // Choosing the ADF source makes one acquisition scan every queued page until the fake has no
  // documents left.
  TPresetSourceHost host("", {{"source", "ADF"}});
  const std::vector<TLinearBitmap> images = Acquire(state, host);
  ASSERT_EQ(images.size(), 3u);
  // Each page carries its own number as its single pixel, so this checks both the count and the
  // order.
  for (uint8_t page = 0; page < 3; ++page) EXPECT_EQ(images[page].RowAddress(0)[0], page + 1);
  ExpectBalanced(state);
}

TEST(SaneAcquisition, AFlatbedDeliversOnePage) {
  TFakeSaneState state;
  // Two pages are queued, but the default flatbed source must stop after the first.
  state.Pages = {{Frame(SANE_FRAME_GRAY, 8, 1, 1, {7})}, {Frame(SANE_FRAME_GRAY, 8, 1, 1, {8})}};
  TPresetSourceHost host("", {});
  EXPECT_EQ(Acquire(state, host).size(), 1u);
}

TEST(SaneAcquisition, CancellingTheSettingsEndsWithoutImageOrError) {
  TFakeSaneState state;
  state.Pages = {{Frame(SANE_FRAME_GRAY, 8, 1, 1, {7})}};
  TCancellingHost host;
  EXPECT_TRUE(Acquire(state, host).empty());
  // Cancelling the settings must happen before any scan is started.
  EXPECT_EQ(state.Starts, 0);
  ExpectBalanced(state);
}

TEST(SaneAcquisition, SettingsAreAppliedToTheChosenOrDefaultSource) {
  TFakeSaneState state;
  state.Pages = {{Frame(SANE_FRAME_GRAY, 8, 1, 1, {7})}, {Frame(SANE_FRAME_GRAY, 8, 1, 1, {7})}};
  // The host's default "fake:1" is used because Acquire gets no source; the settings must end up
  // in the fake's option values.
  TPresetSourceHost host("fake:1", {{"mode", "Color"}, {"resolution", "300"}});
  Acquire(state, host);
  EXPECT_EQ(state.OpenedDevice, "fake:1");
  EXPECT_EQ(state.Mode, "Color");
  EXPECT_EQ(state.Resolution, 300);
  // An explicitly chosen source overrides the host's default; a second page is queued for this
  // second acquisition.
  TTwainIdentity chosen;
  chosen.ProductName = "fake:0";
  Acquire(state, host, &chosen);
  EXPECT_EQ(state.OpenedDevice, "fake:0");
}

TEST(SaneAcquisition, FailuresBeforeTheScanNameTheirStep) {
  struct TCase {
    const char* Name;
    std::vector<std::string> Devices;
    TPresetSourceHost::TSetting Setting;
    const char* Message;
    const char* Detail;
  };
  // Message names the step that failed, Detail the cause reported for it.
  const std::vector<TCase> cases = {
      {"no device", {}, {"mode", "Gray"}, "Unable to open data source", "No scanner was found"},
      {"refused value",
       {"fake:0"},
       {"mode", "Sepia"},
       "Failed to enable data source",
       "The scanner refused \"Sepia\" for the option \"mode\": status 4"},
      {"unknown option",
       {"fake:0"},
       {"speed", "1"},
       "Failed to enable data source",
       "The scanner has no option \"speed\""},
      {"not a number",
       {"fake:0"},
       {"resolution", "high"},
       "Failed to enable data source",
       "Invalid value for the option \"resolution\": high"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TFakeSaneState state;
    // An empty list models a machine with no scanner.
    state.Devices = c.Devices;
    TPresetSourceHost host("", {c.Setting});
    try {
      Acquire(state, host);
      ADD_FAILURE() << "no error";
    } catch (const ETWAINError& e) {
      EXPECT_EQ(e.Message(), c.Message);
      EXPECT_EQ(e.Detail(), c.Detail);
    }
    ExpectBalanced(state);
  }
}

TEST(SaneAcquisition, WithoutTheLibraryTheManagerDoesNotLoad) {
  TPresetSourceHost host("", {});
  // An empty backend pointer models a library that cannot be loaded; both acquiring and listing
  // must throw.
  TSaneSourceManagerLoader loader(host, [] { return std::unique_ptr<TSaneBackend>(); });
  try {
    TwainAcquire(loader, nullptr, nullptr, [](TTwainNativeImage) {});
    ADD_FAILURE() << "no error";
  } catch (const ETWAINError& e) {
    EXPECT_EQ(e.Message(), "Unable to load source manager (libsane.so.1)");
  }
  EXPECT_THROW(TwainListSources(loader), ETWAINError);
}

TEST(SaneAcquisition, SourcesAreListedAndTheSelectionBecomesTheDefault) {
  TFakeSaneState state;
  // The default names a device the fake does not have, which sends selection to the fallback
  // checked below.
  TPresetSourceHost host("fake:9", {});
  TSaneSourceManagerLoader loader = FakeLoader(host, state);
  const std::vector<TTwainIdentity> sources = TwainListSources(loader);
  ASSERT_EQ(sources.size(), 2u);
  EXPECT_EQ(sources[0].ProductName, "fake:0");
  EXPECT_EQ(sources[1].ProductName, "fake:1");
  EXPECT_EQ(sources[1].Manufacturer, "Fake");
  TwainSelectSource(loader, nullptr);  // the preset host takes the first when its own is gone
  EXPECT_EQ(host.DefaultSource(), "fake:0");
  ExpectBalanced(state);
}

TEST(SaneAcquisition, ProgressCountsTheDataOfEveryFrame) {
  struct TCase {
    const char* Name;
    TFakePage Page;
    int ReadChunk;
    std::vector<int32_t> Reports;
  };
  // Percentages are truncated: 3 of 8 bytes is 37.5, reported as 37, then 6 and 8 of 8 give 75 and
  // 100. Three frames of two bytes read one at a time give 1 of 6 as 16 up to 100. With unknown
  // height the first three bytes finish one row (-1) and the next three finish three (-3).
  const std::vector<TCase> cases = {
      // 8 bytes read 3, 3 and 2 at a time.
      {"one frame", {Frame(SANE_FRAME_GRAY, 8, 2, 4, {1, 2, 3, 4, 5, 6, 7, 8})}, 3, {37, 75, 100}},
      // Each plane is a third of the scan.
      {"three frames",
       {Frame(SANE_FRAME_RED, 8, 2, 1, {1, 2}, false), Frame(SANE_FRAME_GREEN, 8, 2, 1, {3, 4}, false),
        Frame(SANE_FRAME_BLUE, 8, 2, 1, {5, 6})},
       1,
       {16, 33, 50, 66, 83, 100}},
      // Without a height, the rows complete so far.
      {"height unknown", {Frame(SANE_FRAME_GRAY, 8, 2, -1, {1, 2, 3, 4, 5, 6})}, 3, {-1, -3}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TFakeSaneState state;
    state.Pages = {c.Page};
    state.ReadChunk = c.ReadChunk;
    // A stopAt of 0, so every case runs to the end and only its reports are compared.
    TWatchingHost host({}, 0);
    EXPECT_EQ(Acquire(state, host).size(), 1u);
    EXPECT_EQ(host.Reports, c.Reports);
  }
}

TEST(SaneAcquisition, StoppingAScanCancelsItAndTheRestOfTheBatchWithoutError) {
  TFakeSaneState state;
  // Each page is four one-byte rows read one byte at a time, so the first page reports 25 then 50
  // before the host stops it.
  for (uint8_t page = 1; page <= 3; ++page) state.Pages.push_back({Frame(SANE_FRAME_GRAY, 8, 1, 4, {page, 0, 0, 0})});
  state.ReadChunk = 1;
  TWatchingHost host({{"source", "ADF"}}, 2);
  EXPECT_TRUE(Acquire(state, host).empty());
  EXPECT_EQ(host.Reports, (std::vector<int32_t>{25, 50}));
  // Exactly one cancel arrives while a frame still has data left, and Starts of 1 shows the
  // remaining two pages were never started.
  EXPECT_EQ(state.CancelsMidFrame, 1);
  EXPECT_EQ(state.Starts, 1);
  ExpectBalanced(state);
}

}  // namespace
}  // namespace pixtrel::test
