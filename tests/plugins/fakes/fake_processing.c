/* A processing library for the host's tests. It registers FAKE_COMMANDS commands "Fake N..."
 * (tags 1 to N) under "Filters|Fake" and the file pattern "*.raw" (tag 20); built with
 * FAKE_REFUSE it refuses after registering its first command. ProcessImage by tag:
 *   1 inverts the pixels; 2 inverts and returns 1; 3 inverts and returns 4; 4 returns 9;
 *   5 asks for the document numbered by the count it first learns (FakeDescribe* tell what came
 *     back); 6 asks for a new document of pixel format 7; 20 keeps the file name it was handed
 *     (FakeLastOpened). */
#include <string.h>

#include "pixtrel/plugin.h"

#ifndef FAKE_COMMANDS
#define FAKE_COMMANDS 7
#endif

static TPluginHostCallback host;
static char lastOpened[256];
static int32_t describeResult = 99;
static int32_t describeCount = -1;

PIXTREL_PLUGIN_EXPORT int32_t PixtrelPluginInterfaceVersion(void) { return PIXTREL_PLUGIN_INTERFACE_VERSION; }
PIXTREL_PLUGIN_EXPORT const char* FakeLastOpened(void) { return lastOpened; }
PIXTREL_PLUGIN_EXPORT int32_t FakeDescribeResult(void) { return describeResult; }
PIXTREL_PLUGIN_EXPORT int32_t FakeDescribeCount(void) { return describeCount; }

PIXTREL_PLUGIN_EXPORT int32_t RegisterPlugin(TPluginHostCallback callback) {
  static char captions[FAKE_COMMANDS][16];
  host = callback;
  for (int i = 0; i < FAKE_COMMANDS; ++i) {
    strcpy(captions[i], "Fake 0...");
    captions[i][5] = (char)('1' + i);
    TPluginMenuCommand command = {"Filters|Fake", captions[i], NULL, i + 1};
    host(PIXTREL_HOST_ADD_MENU_COMMAND, &command);
#ifdef FAKE_REFUSE
    return 0;
#endif
  }
  TPluginFileFormat format = {"Raw photo (*.raw)|*.raw", 20};
  host(PIXTREL_HOST_REGISTER_FORMAT, &format);
  return 1;
}

static void Invert(TImageContainer* image) {
  int bytes = image->PixelFormat == PIXTREL_PIXELS_BGR24 ? 3 : 1;
  for (int y = 0; y < image->Height; ++y) {
    uint8_t* row = (uint8_t*)image->Pixels + (long)y * image->BytesPerLine;
    for (int x = 0; x < image->Width * bytes; ++x) row[x] = (uint8_t)(255 - row[x]);
  }
}

PIXTREL_PLUGIN_EXPORT int32_t ProcessImage(int32_t command, TImageContainer* image) {
  switch (command) {
    case 1: Invert(image); return 0;
    case 2: Invert(image); return 1;
    case 3: Invert(image); return 4;
    case 4: return 9;
    case 5: {
      TPluginDocumentInfo info;
      memset(&info, 0, sizeof(info));
      info.Index = 0;
      host(PIXTREL_HOST_DESCRIBE_DOCUMENT, &info);
      info.Index = info.Count;
      info.Count = -1;
      describeResult = host(PIXTREL_HOST_DESCRIBE_DOCUMENT, &info);
      describeCount = info.Count;
      return 1;
    }
    case 6: {
      TPluginNewDocument document;
      memset(&document, 0, sizeof(document));
      document.Image.PixelFormat = 7;
      return host(PIXTREL_HOST_NEW_DOCUMENT, &document) == 0 ? 1 : 0;
    }
    case 20: strncpy(lastOpened, (const char*)image->Pixels, sizeof(lastOpened) - 1); return 0;
    default: return 1;
  }
}
