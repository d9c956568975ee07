/* Pixtrel plug-in interface: what an image-format library or a processing library exports and
 * what the host hands it. Plain C, fixed-size integer types, so a library may be written in any
 * language that can export C functions from a shared object.
 *
 * A library also exports PixtrelPluginInterfaceVersion(); the host skips a library whose answer
 * differs from PIXTREL_PLUGIN_INTERFACE_VERSION, so a changed record layout can never be read
 * with the old one.
 *
 * Ownership: a container that LibLoadImage fills stays the library's until the host gives it
 * back with LibFreeImage (LibLoadImageInto fills the host's own memory instead). A container the host fills (saving, ProcessImage, callback 3) stays the
 * host's; the library must not keep its pointers after the call returns. */
#ifndef PIXTREL_PLUGIN_H
#define PIXTREL_PLUGIN_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define PIXTREL_PLUGIN_INTERFACE_VERSION 1

/* Marks a library's exported functions when it is built with hidden visibility. */
#if defined(__GNUC__)
#define PIXTREL_PLUGIN_EXPORT __attribute__((visibility("default")))
#else
#define PIXTREL_PLUGIN_EXPORT
#endif

/* Pixel format codes of TImageContainer.PixelFormat. The low 4 bits give the bytes per pixel or
 * the number of planes. */
enum {
  PIXTREL_PIXELS_TEXT = 0,     /* no pixels: Pixels points to a text (the evaluator's) */
  PIXTREL_PIXELS_INDEXED8 = 1, /* palette indices, or grey when Palette is null */
  PIXTREL_PIXELS_INDEXED8_ALT = 17,
  PIXTREL_PIXELS_GRAY16 = 33,     /* unsigned 16-bit grey, little-endian */
  PIXTREL_PIXELS_BGR24 = 3,       /* blue, green, red */
  PIXTREL_PIXELS_BGRX32 = 4,      /* blue, green, red, ignored byte */
  PIXTREL_PIXELS_PLANES2 = 18,    /* planes of Width x Height bytes, one after another */
  PIXTREL_PIXELS_PLANES3 = 19,    /*   (blue plane first) */
  PIXTREL_PIXELS_FLOAT_MAP = 24,  /* 64-bit reals */
  PIXTREL_PIXELS_COMPLEX_MAP = 40 /* pairs of 64-bit reals */
};

/* Result codes of LibLoadImage, LibSaveImage and ProcessImage. Other values are failures the
 * host reports with the number. */
enum {
  PIXTREL_RESULT_OK = 0,
  PIXTREL_RESULT_CANCELLED = 1, /* ProcessImage only: nothing changed, nothing to report */
  PIXTREL_RESULT_OPEN_FAILED = 2,
  PIXTREL_RESULT_BAD_DATA = 3,
  PIXTREL_RESULT_UNSUPPORTED_FORMAT = 4,
  PIXTREL_RESULT_CLOSE_FAILED = 5
};

typedef struct TImageContainer {
  int32_t Width;
  int32_t Height;
  int32_t BytesPerLine; /* distance between rows in bytes */
  int32_t PixelFormat;  /* one of the codes above */
  void* Pixels;         /* the rows, top row first */
  uint8_t* Palette;     /* 256 entries of blue, green, red; or null */
  char* Options;        /* zero-terminated text; a loading library may point it at its own text */
} TImageContainer;

/* ---- Image-format libraries --------------------------------------------------------------
 * Filters have the form of an open-dialog filter: "Description (*.ext)|*.ext;*.ex2|...".
 * Extension is the upper-case extension without the dot, in a 260-byte buffer. */
typedef int32_t (*TLibLoadImage)(const char* fileName, char* extension, TImageContainer* image);
typedef int32_t (*TLibSaveImage)(const char* fileName, char* extension, TImageContainer* image);
typedef int32_t (*TLibFreeImage)(TImageContainer* image);

/* Decoding straight into the host's image (optional; a library exporting it keeps LibLoadImage
 * for older hosts). The host passes an allocator; the library, once it knows the image's size,
 * sets Width, Height and PixelFormat (INDEXED8, GRAY16 or BGR24) in the container and calls
 * Allocate once. The host then sets BytesPerLine, Pixels and, for INDEXED8, a 768-byte Palette
 * (grey ramp), all of them the host's, and returns non-zero; it returns 0 when it refuses the
 * image (too large, another format), and the library then fails with PIXTREL_RESULT_BAD_DATA.
 * The library writes every row and the palette, and leaves the container's fields as the host
 * set them. The host never calls LibFreeImage for such a container, so the library must not
 * leave anything of its own in it (Options may only keep the host's text or point at a static
 * text). Saves the copy of a whole image from the library's buffer into the host's. */
typedef struct TPixelAllocator {
  void* Host;
  int32_t (*Allocate)(void* host, TImageContainer* image);
} TPixelAllocator;
typedef int32_t (*TLibLoadImageInto)(const char* fileName, char* extension, TImageContainer* image,
                                     const TPixelAllocator* allocator);
typedef const char* (*TLibGetFilter)(void);
typedef int32_t (*TPixtrelPluginInterfaceVersion)(void);

#define PIXTREL_EXTENSION_BUFFER_SIZE 260

/* ---- Processing libraries ------------------------------------------------------------------
 * RegisterPlugin receives the host callback; it returns non-zero to be kept. ProcessImage runs
 * the command registered with Tag on the container the host describes. The callback returns -1
 * when it carried out the command, 0 otherwise. */
typedef int32_t (*TPluginHostCallback)(int32_t command, void* data);
typedef int32_t (*TRegisterPlugin)(TPluginHostCallback callback);
typedef int32_t (*TProcessImage)(int32_t command, TImageContainer* image);

enum {
  PIXTREL_HOST_ADD_MENU_COMMAND = 1,  /* TPluginMenuCommand */
  PIXTREL_HOST_NEW_DOCUMENT = 2,      /* TPluginNewDocument */
  PIXTREL_HOST_DESCRIBE_DOCUMENT = 3, /* TPluginDocumentInfo */
  PIXTREL_HOST_MAIN_WINDOW = 4,       /* void*: the main window, opaque */
  PIXTREL_HOST_PROGRESS = 5,          /* int32_t percent */
  PIXTREL_HOST_VERSION = 6,           /* int32_t out: major * 100 + minor */
  PIXTREL_HOST_REGISTER_FORMAT = 7,   /* TPluginFileFormat */
  PIXTREL_HOST_OPEN_FILE = 8,         /* const char*: file name */
  PIXTREL_HOST_REPAINT = 9            /* not read */
};

typedef struct TPluginMenuCommand {
  const char* MenuPath; /* menu captions separated by "|"; empty: the main menu bar */
  const char* Caption;
  const char* Hint; /* or null */
  int32_t Tag;      /* passed to ProcessImage */
} TPluginMenuCommand;

typedef struct TPluginNewDocument {
  const char* Name; /* or null for the next "New" name */
  TImageContainer Image;
} TPluginNewDocument;

typedef struct TPluginDocumentInfo {
  int32_t Index;         /* in */
  int32_t Count;         /* out: number of document windows */
  const char* Caption;   /* out */
  TImageContainer Image; /* out: the document's own pixels, valid until the next host call */
  int32_t SelLeft;       /* out: inclusive corners; -2: a mask selection (Options = mask bytes), */
  int32_t SelTop;        /*      other negative values: no selection */
  int32_t SelRight;
  int32_t SelBottom;
} TPluginDocumentInfo;

typedef struct TPluginFileFormat {
  const char* Filter; /* "Description (*.ext)|*.ext" */
  int32_t Tag;
} TPluginFileFormat;

#ifdef __cplusplus
}
#endif

#endif /* PIXTREL_PLUGIN_H */
