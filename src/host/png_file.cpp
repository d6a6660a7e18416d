/*
 * Both pixel writers only prepare rows and colours; writePng then opens an OutputFile, lets libpng
 * feed it through callbacks, and finishes or discards it. libpng reports errors by jumping out of
 * its own calls, so the encoding calls sit in encodePng, where the jump lands, and the complaint
 * travels in the PngWrite. Reading takes a separate path with libpng's default handlers. It yields
 * RGB pixels for each image, and also the indices and the palette when the file has 8-bit palette
 * indices.
 */
#include "host/png_file.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

#include "host/output_file.h"

namespace host {
namespace {

// One image being written: the output file and libpng's first complaint.
struct PngWrite {
  OutputFile file;
  std::string complaint;
};

// libpng requires that an error handler does not return, so this one jumps to the setjmp in
// encodePng. Only the first complaint is kept, as later ones may merely follow from it.
void onPngError(png_structp png, png_const_charp message) {
  auto* write = static_cast<PngWrite*>(png_get_error_ptr(png));
  if (write->complaint.empty()) write->complaint = message;
  png_longjmp(png, 1);
}

// libpng's warnings are not for the user: the image is written or not.
void onPngWarning(png_structp, png_const_charp) {}

// libpng ignores what a write callback returns, having it declared void; png_error is what stops
// the encoding after a failed write. The reason itself stays in the OutputFile.
void onPngData(png_structp png, png_bytep data, size_t length) {
  auto* write = static_cast<PngWrite*>(png_get_io_ptr(png));
  if (!write->file.write(data, length)) png_error(png, "write failed");
}

// Has to exist although it does nothing: given a null flush function, libpng would use its default
// one, which treats the io pointer as a FILE, and here it is a PngWrite. Flushing is left to
// OutputFile::finish().
void onPngFlush(png_structp) {}

// libpng's part: false when it gave up (its complaint is in the PngWrite).
bool encodePng(png_structp png, png_infop info, PngWrite& write, int width, int height,
               int colourType, const png_color* colours, png_bytep* rows) {
  // Returns 0 when first reached and 1 when onPngError jumps back. The jump runs no destructors,
  // so this function keeps no local object that would need one.
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_set_write_fn(png, &write, onPngData, onPngFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // The palette belongs to the header part of the file and must be set before png_write_info. The
  // array must hold 256 colours.
  if (colours != nullptr) png_set_PLTE(png, info, colours, 256);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

// Writes the image described by the header and the rows; the file gets its
// final name only when complete.
bool writePng(const std::string& path, int width, int height, int colourType,
              const png_color* colours, png_bytep* rows, std::string* error) {
  PngWrite write;
  bool written = false;
  if (write.file.open(path)) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &write, onPngError, onPngWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
      write.complaint = "out of memory";
    } else {
      written = encodePng(png, info, write, width, height, colourType, colours, rows);
    }
    // The info structure may be missing while the write structure exists, so each is freed only if
    // it was made.
    if (png != nullptr) png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    // finish() is reached only after a complete encoding, so a broken image never takes the final
    // name. When finish() itself fails, the file is discarded as well.
    written = written && write.file.finish();
    if (!written) write.file.discard();
  }
  if (!written && error != nullptr) {
    // The file's own reason (a full disk) tells more than libpng's.
    *error = !write.file.error().empty() ? write.file.error() : write.complaint;
  }
  return written;
}

}  // namespace

// Needs 768 palette bytes and at least width bytes in each row. bytesPerLine may be larger than
// width; the bytes past width are not written.
bool writePalettePng(const std::string& path, int width, int height, const uint8_t* indices,
                     size_t bytesPerLine, const uint8_t* palette, std::string* error) {
  png_color colours[256];
  for (int i = 0; i < 256; ++i) {
    colours[i].red = palette[i * 3];
    colours[i].green = palette[i * 3 + 1];
    colours[i].blue = palette[i * 3 + 2];
  }
  std::vector<png_bytep> rows(height);
  for (int y = 0; y < height; ++y) {
    // libpng's row type is not const, but writing leaves the rows unchanged. The rows point
    // straight into the caller's indices, so nothing is copied.
    rows[y] = const_cast<png_bytep>(indices + y * bytesPerLine);
  }
  return writePng(path, width, height, PNG_COLOR_TYPE_PALETTE, colours, rows.data(), error);
}

bool writeRgbPng(const std::string& path, int width, int height, const uint32_t* pixels,
                 std::string* error) {
  // The cast makes the product a size_t from the first factor on, so large pictures do not
  // overflow int.
  std::vector<uint8_t> bytes(static_cast<size_t>(width) * height * 3);
  for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
    // The value 0x123456 becomes the bytes 0x12, 0x34, 0x56, the order PNG stores; the top byte of
    // the pixel is dropped.
    bytes[i * 3] = static_cast<uint8_t>(pixels[i] >> 16);
    bytes[i * 3 + 1] = static_cast<uint8_t>(pixels[i] >> 8);
    bytes[i * 3 + 2] = static_cast<uint8_t>(pixels[i]);
  }
  std::vector<png_bytep> rows(height);
  for (int y = 0; y < height; ++y) rows[y] = bytes.data() + static_cast<size_t>(y) * width * 3;
  return writePng(path, width, height, PNG_COLOR_TYPE_RGB, nullptr, rows.data(), error);
}

// On failure the image may already be partly filled, so its contents count only when this returns
// true.
bool readPng(const std::string& path, PngImage& image) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  bool ok = false;
  std::vector<uint8_t> bytes;
  std::vector<png_bytep> rows;
  // With no handlers given, libpng's default error handler jumps back to this setjmp. The
  // condition is then false, ok stays false, and the cleanup below still runs.
  if (info != nullptr && !setjmp(png_jmpbuf(png))) {
    png_init_io(png, file);
    png_read_info(png, info);
    image.width = static_cast<int>(png_get_image_width(png, info));
    image.height = static_cast<int>(png_get_image_height(png, info));
    int type = png_get_color_type(png, info);
    int depth = png_get_bit_depth(png, info);
    // Palette images of 1, 2 or 4 bits take the other branch: they are expanded to RGB and report
    // no indices.
    image.paletted = type == PNG_COLOR_TYPE_PALETTE && depth == 8;
    if (image.paletted) {
      png_colorp colours = nullptr;
      int count = 0;
      png_get_PLTE(png, info, &colours, &count);
      // A file may list fewer than 256 colours. The rest stay black, so any 8-bit index finds
      // three bytes in the palette.
      image.palette.assign(256 * 3, 0);
      for (int i = 0; i < count && i < 256; ++i) {
        image.palette[i * 3] = colours[i].red;
        image.palette[i * 3 + 1] = colours[i].green;
        image.palette[i * 3 + 2] = colours[i].blue;
      }
    } else {
      // Together these bring grey, small palette, 16-bit and alpha images to three 8-bit channels,
      // which the x * 3 step below relies on.
      png_set_expand(png);
      png_set_strip_16(png);
      png_set_strip_alpha(png);
      png_set_gray_to_rgb(png);
    }
    // Makes the chosen conversions count in the row size. A row of 10 pixels stored as 16-bit RGBA
    // takes 80 bytes in the file but 30 once converted; the buffer must be sized by the second
    // figure.
    png_read_update_info(png, info);
    size_t rowBytes = png_get_rowbytes(png, info);
    bytes.resize(rowBytes * image.height);
    rows.resize(image.height);
    for (int y = 0; y < image.height; ++y) rows[y] = bytes.data() + y * rowBytes;
    png_read_image(png, rows.data());
    size_t count = static_cast<size_t>(image.width) * image.height;
    image.pixels.resize(count);
    if (image.paletted) {
      image.indices.resize(count);
      for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
          uint8_t index = rows[y][x];
          image.indices[static_cast<size_t>(y) * image.width + x] = index;
          // Index 5 takes the palette bytes 15, 16 and 17.
          const uint8_t* rgb = &image.palette[index * 3];
          image.pixels[static_cast<size_t>(y) * image.width + x] =
              (uint32_t{rgb[0]} << 16) | (uint32_t{rgb[1]} << 8) | rgb[2];
        }
      }
    } else {
      for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
          const uint8_t* rgb = rows[y] + x * 3;
          image.pixels[static_cast<size_t>(y) * image.width + x] =
              (uint32_t{rgb[0]} << 16) | (uint32_t{rgb[1]} << 8) | rgb[2];
        }
      }
    }
    ok = true;
  }
  // Reached after success, a jump or a failed creation alike; libpng ignores a null structure.
  png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
  std::fclose(file);
  return ok;
}

bool writeDisplayPng(const std::string& path, const pc::DisplayView& view, std::string* error) {
  if (view.bitsPerPixel == 8) {
    uint8_t palette[768];
    // The DAC holds 256 triples, so all 768 components are widened to 8 bits, in the order
    // writePalettePng expects.
    for (int i = 0; i < 768; ++i) palette[i] = pc::dacTo8(view.dac[i]);
    return writePalettePng(path, view.width, view.height, view.pixels, view.bytesPerLine, palette,
                           error);
  }
  std::vector<uint32_t> pixels(static_cast<size_t>(view.width) * view.height);
  for (int y = 0; y < view.height; ++y) {
    // No colour table is passed, since 8-bit views have already returned above.
    pc::displayRowRgb(view, y, nullptr, pixels.data() + static_cast<size_t>(y) * view.width);
  }
  return writeRgbPng(path, view.width, view.height, pixels.data(), error);
}

}  // namespace host
