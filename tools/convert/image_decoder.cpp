/*
 * Finds an FFmpeg decoder for an image file's bytes, decodes one frame and scales it to opaque
 * RGBA within the texture limits. decodeTexture and the RGBA entry points meet in scaleToRgba, and
 * textureSizeFor sets the size for both decodeTexture and fitTexture. The two paths fail
 * differently: decodeTexture returns nothing and sets a reason, while scaleTexture gives back the
 * picture it was handed.
 */
#include "image_decoder.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

namespace convert {
namespace {

// These deleters let unique_ptr own FFmpeg's objects on every return path. The codec, packet and
// frame functions want the pointer's address and set it to null, which here touches only the local
// copy.
struct CodecContextFree {
  void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct PacketFree {
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FrameFree {
  void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct ScalerFree {
  void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
};

// The size is checked first, so short input is simply no match. The signature ends at its first
// zero byte, so one that contains a zero cannot be tested this way.
bool startsWith(const std::vector<uint8_t>& bytes, const char* signature, size_t at = 0) {
  const size_t length = std::strlen(signature);
  return bytes.size() >= at + length && std::memcmp(bytes.data() + at, signature, length) == 0;
}

std::string lowerExtension(const std::string& name) {
  const size_t dot = name.find_last_of('.');
  if (dot == std::string::npos) return "";
  std::string extension = name.substr(dot + 1);
  // The cast to unsigned char matters: tolower is undefined for negative values, which a plain
  // char can hold.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

// Content goes before name: a PNG called wall.tga is decoded as PNG. The extension counts only for
// formats not recognised by a signature here.
AVCodecID codecFor(const std::vector<uint8_t>& bytes, const std::string& nameHint) {
  if (startsWith(bytes, "\x89PNG")) return AV_CODEC_ID_PNG;
  if (startsWith(bytes, "\xFF\xD8\xFF")) return AV_CODEC_ID_MJPEG;
  if (startsWith(bytes, "GIF8")) return AV_CODEC_ID_GIF;
  if (startsWith(bytes, "II*") || startsWith(bytes, "MM")) {
    // The number 42 follows the byte order mark as 16 bits, so it is in byte 2 for II and in byte
    // 3 for MM. Without this test any data starting with MM would pass for TIFF.
    if (bytes.size() >= 4 && (bytes[2] == 42 || bytes[3] == 42)) return AV_CODEC_ID_TIFF;
  }
  if (startsWith(bytes, "DDS ")) return AV_CODEC_ID_DDS;
  if (startsWith(bytes, "RIFF") && startsWith(bytes, "WEBP", 8)) return AV_CODEC_ID_WEBP;
  if (startsWith(bytes, "8BPS")) return AV_CODEC_ID_PSD;
  if (startsWith(bytes, "BM")) return AV_CODEC_ID_BMP;
  const std::string extension = lowerExtension(nameHint);
  if (extension == "tga") return AV_CODEC_ID_TARGA;
  if (extension == "pcx") return AV_CODEC_ID_PCX;
  if (extension == "ppm" || extension == "pgm" || extension == "pnm") return AV_CODEC_ID_PPM;
  if (extension == "pbm") return AV_CODEC_ID_PBM;
  return AV_CODEC_ID_NONE;
}

// Scales any picture FFmpeg holds to RGBA at the given size.
std::optional<RgbaImage> scaleToRgba(const uint8_t* const planes[], const int strides[], int width,
                                     int height, AVPixelFormat format, int toWidth, int toHeight,
                                     std::string& reason) {
  RgbaImage image;
  image.width = toWidth;
  image.height = toHeight;
  std::unique_ptr<SwsContext, ScalerFree> scaler(
      sws_getContext(width, height, format, image.width, image.height, AV_PIX_FMT_RGBA,
                     SWS_AREA | SWS_ACCURATE_RND, nullptr, nullptr, nullptr));
  if (!scaler) {
    reason = "its pixel format cannot be converted";
    return std::nullopt;
  }
  // The scaler writes rows of an aligned stride; the image keeps them packed.
  const int stride = (image.width * 4 + 63) / 64 * 64;
  // The stride is rounded up to a multiple of 64: a width of 100 needs 400 bytes and gets 448. The
  // last 64 bytes are slack beyond the final row.
  std::vector<uint8_t> scaled(static_cast<size_t>(stride) * image.height + 64);
  uint8_t* destination[4] = {scaled.data(), nullptr, nullptr, nullptr};
  const int destinationStrides[4] = {stride, 0, 0, 0};
  sws_scale(scaler.get(), planes, strides, 0, height, destination, destinationStrides);
  image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
  for (int row = 0; row < image.height; ++row) {
    std::memcpy(image.rgba.data() + static_cast<size_t>(row) * image.width * 4,
                scaled.data() + static_cast<size_t>(row) * stride,
                static_cast<size_t>(image.width) * 4);
  }
  // Every fourth byte is alpha, set to opaque whatever the source held.
  for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  return image;
}

}  // namespace

void textureSizeFor(int width, int height, int& fittedWidth, int& fittedHeight) {
  // Sizes of zero or less count as 1, which also keeps the divisions below from dividing by zero.
  fittedWidth = std::max(width, 1);
  fittedHeight = std::max(height, 1);
  // Multiplied as double, since two large sides would overflow an int.
  const double area = static_cast<double>(fittedWidth) * fittedHeight;
  if (fittedWidth <= kMaxTextureSide && fittedHeight <= kMaxTextureSide &&
      area <= kMaxTexturePixels) {
    return;
  }
  // The tightest of the three limits wins and applies to both sides, which keeps the shape. For
  // 1024 x 512 they are 0.25, 0.5 and about 0.35, so the result is 256 x 128.
  const double factor = std::min({static_cast<double>(kMaxTextureSide) / fittedWidth,
                                  static_cast<double>(kMaxTextureSide) / fittedHeight,
                                  std::sqrt(kMaxTexturePixels / area)});
  // Rounded down to stay within the limits: 256 x 256 is one pixel too many, its factor is just
  // under 1, and it becomes 255 x 255.
  int w = std::max(1, static_cast<int>(std::floor(fittedWidth * factor)));
  int h = std::max(1, static_cast<int>(std::floor(fittedHeight * factor)));
  // A guard against rounding in the factor; it trims the longer side, where a pixel changes the
  // shape least.
  while (static_cast<long>(w) * h > kMaxTexturePixels) {
    if (w >= h) {
      --w;
    } else {
      --h;
    }
  }
  fittedWidth = w;
  fittedHeight = h;
}

std::optional<RgbaImage> decodeTexture(const std::vector<uint8_t>& bytes,
                                       const std::string& nameHint, std::string& reason) {
  // This setting is global to FFmpeg in the process; callers learn of failures through reason
  // instead.
  av_log_set_level(AV_LOG_QUIET);
  const AVCodecID id = codecFor(bytes, nameHint);
  const AVCodec* codec = id == AV_CODEC_ID_NONE ? nullptr : avcodec_find_decoder(id);
  if (codec == nullptr) {
    reason = "not an image format that can be decoded";
    return std::nullopt;
  }
  std::unique_ptr<AVCodecContext, CodecContextFree> context(avcodec_alloc_context3(codec));
  std::unique_ptr<AVPacket, PacketFree> packet(av_packet_alloc());
  std::unique_ptr<AVFrame, FrameFree> frame(av_frame_alloc());
  // The size limit is there because av_new_packet takes an int and adds padding of its own.
  if (!context || !packet || !frame || bytes.size() > INT32_MAX - 64) {
    reason = "out of memory";
    return std::nullopt;
  }
  context->thread_count = 1;
  if (avcodec_open2(context.get(), codec, nullptr) < 0 ||
      av_new_packet(packet.get(), static_cast<int>(bytes.size())) < 0) {
    reason = "the decoder cannot start";
    return std::nullopt;
  }
  // Copied rather than pointed to, because decoders may read a little past the end and the
  // packet's buffer has padding for that.
  std::memcpy(packet->data, bytes.data(), bytes.size());
  if (avcodec_send_packet(context.get(), packet.get()) < 0) {
    reason = "the image data is damaged";
    return std::nullopt;
  }
  // The null packet marks the end of the input, so a decoder that holds frames back gives up the
  // one it has.
  avcodec_send_packet(context.get(), nullptr);
  // Only one frame is asked for, so an animated GIF yields its first picture.
  if (avcodec_receive_frame(context.get(), frame.get()) < 0 || frame->width <= 0 ||
      frame->height <= 0) {
    reason = "the image data is damaged";
    return std::nullopt;
  }
  int width = 0, height = 0;
  textureSizeFor(frame->width, frame->height, width, height);
  return scaleToRgba(frame->data, frame->linesize, frame->width, frame->height,
                     static_cast<AVPixelFormat>(frame->format), width, height, reason);
}

RgbaImage fitTexture(const RgbaImage& image) {
  int width = 0, height = 0;
  textureSizeFor(image.width, image.height, width, height);
  return scaleTexture(image, width, height);
}

RgbaImage scaleTexture(const RgbaImage& image, int width, int height) {
  if (width == image.width && height == image.height) return image;
  // A buffer shorter than its stated size is returned as it is, since the scaler would read past
  // its end.
  if (image.width <= 0 || image.height <= 0 || width <= 0 || height <= 0 ||
      image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4) {
    return image;
  }
  const uint8_t* planes[4] = {image.rgba.data(), nullptr, nullptr, nullptr};
  const int strides[4] = {image.width * 4, 0, 0, 0};
  std::string reason;
  std::optional<RgbaImage> scaled = scaleToRgba(planes, strides, image.width, image.height,
                                                AV_PIX_FMT_RGBA, width, height, reason);
  // The reason is dropped here, so a caller can notice a failure only by the size of the result.
  return scaled ? *scaled : image;
}

}  // namespace convert
