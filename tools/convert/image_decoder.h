// Texture images through FFmpeg's decoders and scaler: any common image file
// held in memory becomes RGBA pixels, shrunk to the sizes the viewer handles
// well.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model.h"

namespace convert {

// The largest texture the converter writes: at most 256 pixels a side and
// fewer than 65,536 pixels, as the viewer counts an image's pixels in 16 bits.
constexpr int kMaxTextureSide = 256;
constexpr long kMaxTexturePixels = 65535;

// The size an image of width x height is written at: itself when it fits,
// else shrunk, keeping its shape as nearly as whole pixels allow.
void textureSizeFor(int width, int height, int& fittedWidth, int& fittedHeight);

// Decodes the file's bytes (PNG, JPEG, BMP, GIF, TIFF, DDS, WebP, PSD by
// their signature; TGA, PCX and the PNM family by nameHint's extension) and
// scales the picture to textureSizeFor's size. Nothing, with a reason, when
// the bytes cannot be decoded. Alpha is dropped: the viewer draws no
// transparency.
std::optional<RgbaImage> decodeTexture(const std::vector<uint8_t>& bytes,
                                       const std::string& nameHint, std::string& reason);

// An RGBA picture scaled to textureSizeFor's size.
RgbaImage fitTexture(const RgbaImage& image);

// An RGBA picture scaled to width x height by FFmpeg's area-averaging
// scaler (the picture itself when it cannot be scaled).
RgbaImage scaleTexture(const RgbaImage& image, int width, int height);

}  // namespace convert
