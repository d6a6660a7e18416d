#include "host/record/record_encoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

namespace host {
namespace {

// Encoder settings: quick enough to record as fast as the run draws, sharp
// enough for single pixels of flat colour.
void setEncoderOptions(const RecordFormat& format, AVCodecContext* codec) {
  std::string name = format.videoEncoder;
  if (name == "libx264") {
    av_opt_set(codec->priv_data, "preset", "veryfast", 0);
    av_opt_set(codec->priv_data, "tune", "animation", 0);
    av_opt_set(codec->priv_data, "crf", "18", 0);
    // Frames in the order shown: each packet's time is its frame's, which
    // keeps the varying frame times (delays) simple for every player.
    codec->max_b_frames = 0;
  } else if (name == "libvpx-vp9") {
    // Constant quality: a crf with no bit rate, at which the picture is as
    // near the display as the H.264 file's. The real-time deadline at speed
    // 6 on every core keeps pace with a run (the good-quality deadline
    // spends five times as long for 7 per cent fewer bytes).
    codec->bit_rate = 0;
    codec->thread_count = 0;
    av_opt_set(codec->priv_data, "crf", "30", 0);
    av_opt_set(codec->priv_data, "deadline", "realtime", 0);
    av_opt_set(codec->priv_data, "cpu-used", "6", 0);
    av_opt_set(codec->priv_data, "row-mt", "1", 0);
  }
}

}  // namespace

std::string avErrorText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

RecordEncoder::~RecordEncoder() { close(); }

bool RecordEncoder::open(const RecordFormat& format, const std::string& path, std::string& error) {
  format_ = &format;
  int code = avformat_alloc_output_context2(&container_, nullptr, format.muxer, path.c_str());
  if (code < 0 || container_ == nullptr) {
    error = "this FFmpeg build cannot write " + std::string(format.muxer) + " files";
    return false;
  }
  code = avio_open(&container_->pb, path.c_str(), AVIO_FLAG_WRITE);
  if (code < 0) {
    error = avErrorText(code);
    close();
    return false;
  }
  return true;
}

bool RecordEncoder::start(const RecordFrames& frames, int ticksPerSecond, int frameRate,
                          std::string& error) {
  const AVCodec* encoder = avcodec_find_encoder_by_name(format_->videoEncoder);
  if (encoder == nullptr) {
    error = "this FFmpeg build has no " + std::string(format_->videoEncoder) + " encoder";
    return false;
  }
  codec_ = avcodec_alloc_context3(encoder);
  if (codec_ == nullptr) {
    error = "out of memory";
    return false;
  }
  codec_->width = frames.encodedWidth();
  codec_->height = frames.encodedHeight();
  codec_->pix_fmt = static_cast<AVPixelFormat>(frames.pixelFormat());
  codec_->time_base = AVRational{1, ticksPerSecond};
  codec_->framerate = AVRational{frameRate, 1};
  if (format_->family == RecordFamily::Video) {
    int numerator, denominator;
    frames.sampleAspect(numerator, denominator);
    codec_->sample_aspect_ratio = AVRational{numerator, denominator};
    codec_->color_range = AVCOL_RANGE_MPEG;
    codec_->colorspace = AVCOL_SPC_SMPTE170M;
    codec_->color_primaries = AVCOL_PRI_SMPTE170M;
    codec_->color_trc = AVCOL_TRC_SMPTE170M;
  }
  if ((container_->oformat->flags & AVFMT_GLOBALHEADER) != 0) {
    codec_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  }
  setEncoderOptions(*format_, codec_);
  int code = avcodec_open2(codec_, encoder, nullptr);
  if (code < 0) {
    error =
        "cannot start the " + std::string(format_->videoEncoder) + " encoder: " + avErrorText(code);
    return false;
  }
  AVStream* stream = avformat_new_stream(container_, nullptr);
  if (stream == nullptr || avcodec_parameters_from_context(stream->codecpar, codec_) < 0) {
    error = "out of memory";
    return false;
  }
  stream->time_base = codec_->time_base;
  stream->sample_aspect_ratio = codec_->sample_aspect_ratio;
  AVDictionary* options = nullptr;
  if (std::string(format_->muxer) == "mp4") av_dict_set(&options, "movflags", "+faststart", 0);
  if (std::string(format_->muxer) == "apng") av_dict_set(&options, "plays", "0", 0);
  code = avformat_write_header(container_, &options);
  av_dict_free(&options);
  if (code < 0) {
    error = avErrorText(code);
    return false;
  }
  stream_ = stream;
  headerWritten_ = true;
  return true;
}

bool RecordEncoder::drain(std::string& error) {
  AVPacket* packet = av_packet_alloc();
  if (packet == nullptr) {
    error = "out of memory";
    return false;
  }
  int code = 0;
  while ((code = avcodec_receive_packet(codec_, packet)) >= 0) {
    // The encoder may not carry durations through; the timeline knows them.
    auto known = durations_.find(packet->pts);
    if (known != durations_.end()) {
      packet->duration = known->second;
      durations_.erase(known);
    }
    av_packet_rescale_ts(packet, codec_->time_base, stream_->time_base);
    packet->stream_index = stream_->index;
    code = av_interleaved_write_frame(container_, packet);
    if (code < 0) break;
  }
  av_packet_free(&packet);
  if (code == AVERROR(EAGAIN) || code == AVERROR_EOF) return true;
  error = avErrorText(code);
  return false;
}

bool RecordEncoder::write(AVFrame* frame, int64_t pts, int64_t duration, std::string& error) {
  frame->pts = pts;
  durations_[pts] = duration;
  int code = avcodec_send_frame(codec_, frame);
  av_frame_free(&frame);
  if (code < 0) {
    error = avErrorText(code);
    return false;
  }
  return drain(error);
}

bool RecordEncoder::finish(std::string& error) {
  int code = avcodec_send_frame(codec_, nullptr);
  if (code < 0) {
    error = avErrorText(code);
    return false;
  }
  if (!drain(error)) return false;
  code = av_write_trailer(container_);
  headerWritten_ = false;
  if (code < 0) {
    error = avErrorText(code);
    return false;
  }
  code = avio_closep(&container_->pb);
  if (code < 0) {
    error = avErrorText(code);
    return false;
  }
  close();
  return true;
}

void RecordEncoder::close() {
  avcodec_free_context(&codec_);
  if (container_ != nullptr) {
    // A muxer frees what it holds back (the GIF muxer a packet) in its
    // trailer: written even into a file that is thrown away.
    if (headerWritten_) av_write_trailer(container_);
    headerWritten_ = false;
    if (container_->pb != nullptr) avio_closep(&container_->pb);
    avformat_free_context(container_);
    container_ = nullptr;
  }
  stream_ = nullptr;
}

}  // namespace host
