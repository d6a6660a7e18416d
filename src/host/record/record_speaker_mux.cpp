/*
 * Joins a finished picture track and a synthesised speaker track in a new container without
 * encoding the pictures again. The output header is written first, as it settles the streams' time
 * bases; then the whole speaker track is encoded into packets kept in memory, and last the picture
 * packets are copied across with the sound slipped in by decoding time. The long-lived FFmpeg
 * objects belong to one struct, so that a step that fails can simply return its reason.
 */
#include "host/record/record_speaker_mux.h"

#include <climits>
#include <vector>

#include "host/record/record_encoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libavutil/rational.h>
#include <libswresample/swresample.h>
}

namespace host {
namespace {

constexpr int kSampleRate = 48000;  // Opus knows no other; AAC takes it too

// Everything one mux holds, freed together.
struct Mux {
  AVFormatContext* input = nullptr;
  AVFormatContext* output = nullptr;
  AVCodecContext* audio = nullptr;
  SwrContext* resampler = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  // Filled by encodeSpeaker in encoding order. Writing a packet empties it but leaves its shell
  // here, for the destructor to free.
  std::vector<AVPacket*> audioPackets;

  // Runs on success and on early returns alike, so members may still be null. The output's file is
  // closed before the context that holds the pointer to it is freed.
  ~Mux() {
    for (AVPacket*& packet : audioPackets) av_packet_free(&packet);
    av_packet_free(&packet);
    av_frame_free(&frame);
    swr_free(&resampler);
    avcodec_free_context(&audio);
    if (output != nullptr) {
      if (output->pb != nullptr) avio_closep(&output->pb);
      avformat_free_context(output);
    }
    avformat_close_input(&input);
  }
};

bool fail(std::string& error, const std::string& reason) {
  error = reason;
  return false;
}

bool failCode(std::string& error, int code) { return fail(error, avErrorText(code)); }

// Encodes the speaker from the start to endTick into mux.audioPackets, in
// the audio stream's time base, each packet delay samples later than the
// encoder gives it.
bool encodeSpeaker(Mux& mux, const SpeakerTrack& speaker, int64_t endTick, int ticksPerSecond,
                   AVStream* stream, int64_t delay, std::string& error) {
  AVCodecContext* audio = mux.audio;
  // Must match the buffer openSpeakerEncoder allocated: 1024 where the encoder sets no frame size.
  int chunk = audio->frame_size > 0 ? audio->frame_size : 1024;
  // At 60 frames a second the clock has 60000 ticks a second, so endTick 90000 gives 72000
  // samples, 1.5 s; in chunks of 1024 that is 70 full ones and a last one of 320.
  int64_t total = av_rescale(endTick, kSampleRate, ticksPerSecond);
  SpeakerSamples samples(speaker, ticksPerSecond, kSampleRate);
  std::vector<int16_t> pcm(chunk);
  for (int64_t done = 0;;) {
    int count = static_cast<int>(std::min<int64_t>(chunk, total - done));
    // Once the samples run out count is 0, and the null frame tells the encoder to hand over what
    // it still buffers; the loop then ends at AVERROR_EOF.
    AVFrame* input = count > 0 ? mux.frame : nullptr;
    if (input != nullptr) {
      samples.fill(pcm.data(), count);
      // The encoder may still hold a reference to the previous chunk's buffer; in that case the
      // frame gets a new one before it is written to.
      int code = av_frame_make_writable(input);
      if (code < 0) return failCode(error, code);
      input->nb_samples = count;
      const uint8_t* planes[1] = {reinterpret_cast<const uint8_t*>(pcm.data())};
      // Both sides run at 48000, so only the sample format changes and count samples in give count
      // out.
      code = swr_convert(mux.resampler, input->data, count, planes, count);
      if (code < 0) return failCode(error, code);
      input->pts = done;
      done += count;
    }
    int code = avcodec_send_frame(audio, input);
    if (code < 0) return failCode(error, code);
    while ((code = avcodec_receive_packet(audio, mux.packet)) >= 0) {
      // The delay is in samples, so it is added while the times are still in the encoder's 1/48000
      // base.
      mux.packet->pts += delay;
      mux.packet->dts += delay;
      av_packet_rescale_ts(mux.packet, audio->time_base, stream->time_base);
      mux.packet->stream_index = stream->index;
      AVPacket* kept = av_packet_clone(mux.packet);
      av_packet_unref(mux.packet);
      if (kept == nullptr) return fail(error, "out of memory");
      mux.audioPackets.push_back(kept);
    }
    if (code == AVERROR_EOF) return true;
    if (code != AVERROR(EAGAIN)) return failCode(error, code);
  }
}

bool openSpeakerEncoder(Mux& mux, const RecordFormat& format, std::string& error) {
  const AVCodec* encoder = avcodec_find_encoder_by_name(format.audioEncoder);
  if (encoder == nullptr) {
    return fail(error, "this FFmpeg build has no " + std::string(format.audioEncoder) + " encoder");
  }
  mux.audio = avcodec_alloc_context3(encoder);
  if (mux.audio == nullptr) return fail(error, "out of memory");
  AVCodecContext* audio = mux.audio;
  audio->sample_rate = kSampleRate;
  audio->sample_fmt = encoder->sample_fmts != nullptr ? encoder->sample_fmts[0] : AV_SAMPLE_FMT_S16;
  av_channel_layout_default(&audio->ch_layout, 1);
  audio->bit_rate = 96000;
  audio->time_base = AVRational{1, kSampleRate};
  // Such containers want the codec's setup data in the header rather than in the packets, and the
  // flag must be set before avcodec_open2 to count.
  if ((mux.output->oformat->flags & AVFMT_GLOBALHEADER) != 0) {
    audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  }
  int code = avcodec_open2(audio, encoder, nullptr);
  if (code < 0) return failCode(error, code);
  AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
  code = swr_alloc_set_opts2(&mux.resampler, &audio->ch_layout, audio->sample_fmt, kSampleRate,
                             &mono, AV_SAMPLE_FMT_S16, kSampleRate, 0, nullptr);
  if (code < 0 || (code = swr_init(mux.resampler)) < 0) return failCode(error, code);
  mux.frame = av_frame_alloc();
  mux.packet = av_packet_alloc();
  if (mux.frame == nullptr || mux.packet == nullptr) return fail(error, "out of memory");
  mux.frame->format = audio->sample_fmt;
  mux.frame->sample_rate = kSampleRate;
  mux.frame->nb_samples = audio->frame_size > 0 ? audio->frame_size : 1024;
  code = av_channel_layout_copy(&mux.frame->ch_layout, &audio->ch_layout);
  if (code < 0 || (code = av_frame_get_buffer(mux.frame, 0)) < 0) return failCode(error, code);
  return true;
}

}  // namespace

bool muxWithSpeaker(const RecordFormat& format, const std::string& videoPath,
                    const std::string& outputPath, const SpeakerTrack& speaker, int64_t endTick,
                    int ticksPerSecond, std::string& error) {
  Mux mux;
  int code = avformat_open_input(&mux.input, videoPath.c_str(), nullptr, nullptr);
  if (code < 0) return failCode(error, code);
  if (mux.input->nb_streams != 1) return fail(error, "the picture track is missing");
  AVStream* inputVideo = mux.input->streams[0];

  code = avformat_alloc_output_context2(&mux.output, nullptr, format.muxer, outputPath.c_str());
  if (code < 0) return failCode(error, code);
  code = avio_open(&mux.output->pb, outputPath.c_str(), AVIO_FLAG_WRITE);
  if (code < 0) return failCode(error, code);
  AVStream* video = avformat_new_stream(mux.output, nullptr);
  if (video == nullptr) return fail(error, "out of memory");
  code = avcodec_parameters_copy(video->codecpar, inputVideo->codecpar);
  if (code < 0) return failCode(error, code);
  // Tags belong to a container; 0 lets the output's muxer choose its own.
  video->codecpar->codec_tag = 0;
  video->time_base = inputVideo->time_base;
  // The aspect as recorded: 4:3 shown. Read back from the picture track it
  // may come rounded to the whole pixels a container keeps.
  av_reduce(&video->sample_aspect_ratio.num, &video->sample_aspect_ratio.den,
            int64_t{4} * video->codecpar->height, int64_t{3} * video->codecpar->width, INT_MAX);
  // libavformat rejects a header when the stream's aspect and its codec parameters' differ
  // noticeably, so both are set. A 640x400 picture gets 1600:1920, reduced to 5:6.
  video->codecpar->sample_aspect_ratio = video->sample_aspect_ratio;

  if (!openSpeakerEncoder(mux, format, error)) return false;
  AVStream* sound = avformat_new_stream(mux.output, nullptr);
  if (sound == nullptr) return fail(error, "out of memory");
  code = avcodec_parameters_from_context(sound->codecpar, mux.audio);
  if (code < 0) return failCode(error, code);
  // Only a request, like the video's: avformat_write_header may put another base in either stream,
  // so packet times are converted to the streams' bases only after it.
  sound->time_base = mux.audio->time_base;

  AVDictionary* options = nullptr;
  if (std::string(format.muxer) == "mp4") av_dict_set(&options, "movflags", "+faststart", 0);
  code = avformat_write_header(mux.output, &options);
  av_dict_free(&options);
  if (code < 0) return failCode(error, code);
  // The encoder's first packet starts its delay (Opus: 312 samples) before
  // the sound. MP4 keeps that as an edit; WebM counts the delay from the
  // first packet, and a packet before 0 would move every track later, the
  // first picture with it: there the packets start at 0.
  const int64_t delay = std::string(format.muxer) == "webm" ? mux.audio->initial_padding : 0;
  if (!encodeSpeaker(mux, speaker, endTick, ticksPerSecond, sound, delay, error)) return false;

  // The two tracks in time order: the speaker's packets go in before the
  // first picture that starts after them.
  size_t nextAudio = 0;
  // Writes the waiting sound up to and including the picture's decoding time, or all the rest for
  // a null picture. nextAudio carries on from call to call.
  auto writeAudioUntil = [&](const AVPacket* picture) {
    while (nextAudio < mux.audioPackets.size()) {
      AVPacket* audio = mux.audioPackets[nextAudio];
      if (picture != nullptr &&
          av_compare_ts(audio->dts, sound->time_base, picture->dts, video->time_base) > 0) {
        break;
      }
      ++nextAudio;
      int result = av_interleaved_write_frame(mux.output, audio);
      if (result < 0) return result;
    }
    return 0;
  };
  // Containers may not keep a picture's duration: each packet waits for the
  // next, whose start ends it; the last lasts until the end of the run.
  AVPacket* held = av_packet_alloc();
  if (held == nullptr) return fail(error, "out of memory");
  bool holding = false;
  // A missing duration becomes the gap to endTime: a picture at 100 followed by one at 140 lasts
  // 40. The sound due by then goes in first.
  auto writeHeld = [&](int64_t endTime) {
    if (held->duration <= 0) held->duration = endTime - held->pts;
    int result = writeAudioUntil(held);
    if (result >= 0) result = av_interleaved_write_frame(mux.output, held);
    holding = false;
    return result;
  };
  while ((code = av_read_frame(mux.input, mux.packet)) >= 0) {
    av_packet_rescale_ts(mux.packet, inputVideo->time_base, video->time_base);
    mux.packet->stream_index = video->index;
    mux.packet->pos = -1;
    // The new packet's start ends the held one, which must be written before held takes the new
    // packet.
    if (holding && (code = writeHeld(mux.packet->pts)) < 0) break;
    av_packet_move_ref(held, mux.packet);
    holding = true;
  }
  if (code == AVERROR_EOF && holding) {
    code = writeHeld(av_rescale_q(endTick, AVRational{1, ticksPerSecond}, video->time_base));
    // Back to AVERROR_EOF, so that the one check below tells a complete copy from a read or write
    // error.
    if (code >= 0) code = AVERROR_EOF;
  }
  av_packet_free(&held);
  if (code != AVERROR_EOF) return failCode(error, code);
  if ((code = writeAudioUntil(nullptr)) < 0) return failCode(error, code);
  code = av_write_trailer(mux.output);
  if (code < 0) return failCode(error, code);
  // Closed here rather than left to ~Mux, so that an error in writing out the last bytes is
  // reported. This also nulls pb, so the destructor does not close it again.
  code = avio_closep(&mux.output->pb);
  if (code < 0) return failCode(error, code);
  return true;
}

}  // namespace host
