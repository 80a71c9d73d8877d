#include "host/pc/pulse_audio_output.h"

#include <pulse/error.h>
#include <pulse/rtclock.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace votri {
namespace {

constexpr int kRate = 48000;
constexpr int kChannels = 2;
constexpr std::size_t kFrameBytes = kChannels * sizeof(float);
// What the server keeps buffered, and what it asks for at a time (it starts playing once
// that much is there).
constexpr int kTargetMs = 30;
constexpr int kRequestMs = 10;
// A server that does not answer in this time is taken to be none.
constexpr std::chrono::seconds kConnectLimit{2};
// How often the server's timing is asked for while it plays.
constexpr std::chrono::milliseconds kTimingInterval{100};
// A stream that has not asked for sound for this long while the card waits has stopped.
constexpr std::chrono::seconds kStallTimeout{5};
// Silent card frames that bring the converter's last frames out (its filter reaches about
// twenty frames ahead).
constexpr std::size_t kFlushFrames = 64;

std::uint32_t Bytes(int milliseconds) {
  return static_cast<std::uint32_t>(kRate / 1000 * milliseconds * kFrameBytes);
}

void Release(pa_operation* operation) {
  if (operation != nullptr) pa_operation_unref(operation);
}

}  // namespace

std::unique_ptr<PulseAudioOutput> PulseAudioOutput::Open(
    std::function<void(const std::string&)> notify, std::string& error) {
  std::unique_ptr<PulseAudioOutput> output(new PulseAudioOutput);
  output->notify_ = std::move(notify);
  if (!output->loop_.ok() || !output->converter_.ok()) {
    error = "no main loop or sample rate converter";
    return nullptr;
  }
  output->converter_.SetOutputRate(kRate);
  if (!output->Connect(error) || !output->OpenStream(error)) return nullptr;
  return output;
}

PulseAudioOutput::~PulseAudioOutput() {
  CloseStream();
  if (restTimer_ != nullptr) loop_.api()->time_free(restTimer_);
  if (context_ != nullptr) {
    pa_context_disconnect(context_);
    pa_context_unref(context_);
  }
}

bool PulseAudioOutput::Connect(std::string& error) {
  context_ = pa_context_new(loop_.api(), "votri");
  if (context_ == nullptr) {
    error = "no PulseAudio context";
    return false;
  }
  if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
    error = Error();
    return false;
  }
  const bool settled = loop_.RunUntil(
      [this] {
        const pa_context_state_t state = pa_context_get_state(context_);
        return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
      },
      Clock::now() + kConnectLimit);
  if (pa_context_get_state(context_) == PA_CONTEXT_READY) return true;
  error = settled ? Error() : "the sound server did not answer";
  return false;
}

// Float stereo at 48 kHz, converted here as for every output, so that what is heard is the
// same on each.
bool PulseAudioOutput::OpenStream(std::string& error) {
  const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, kRate, kChannels};
  stream_ = pa_stream_new(context_, "voice", &spec, nullptr);
  if (stream_ == nullptr) {
    error = Error();
    return false;
  }
  pa_stream_set_write_callback(stream_, &PulseAudioOutput::OnWrite, this);
  pa_stream_set_started_callback(stream_, &PulseAudioOutput::OnStartOrEnd, this);
  pa_stream_set_underflow_callback(stream_, &PulseAudioOutput::OnStartOrEnd, this);
  pa_buffer_attr wanted{};
  wanted.maxlength = std::numeric_limits<std::uint32_t>::max();
  wanted.tlength = Bytes(kTargetMs);
  wanted.prebuf = Bytes(kRequestMs);
  wanted.minreq = Bytes(kRequestMs);
  wanted.fragsize = std::numeric_limits<std::uint32_t>::max();
  const auto flags = static_cast<pa_stream_flags_t>(
      PA_STREAM_ADJUST_LATENCY | PA_STREAM_INTERPOLATE_TIMING);
  if (pa_stream_connect_playback(stream_, nullptr, &wanted, flags, nullptr, nullptr) < 0) {
    error = Error();
    return false;
  }
  loop_.RunUntil(
      [this] {
        const pa_stream_state_t state = pa_stream_get_state(stream_);
        return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
      },
      Clock::now() + kConnectLimit);
  if (pa_stream_get_state(stream_) != PA_STREAM_READY) {
    error = Error();
    return false;
  }
  minimumRequestFrames_ = pa_stream_get_buffer_attr(stream_)->minreq / kFrameBytes;
  lastProgress_ = Clock::now();
  AskTiming();
  return true;
}

// What the stream holds is dropped with it.
void PulseAudioOutput::CloseStream() {
  if (stream_ == nullptr) return;
  if (PA_STREAM_IS_GOOD(pa_stream_get_state(stream_))) pa_stream_disconnect(stream_);
  pa_stream_unref(stream_);
  stream_ = nullptr;
  framesHeard_ = framesWritten_;
}

// A new stream for the next sound, opened before the sound is written.
bool PulseAudioOutput::Reopen() {
  std::string error;
  if (OpenStream(error)) return true;
  CloseStream();
  notify_("the audio device cannot be opened again (" + error + "); going on without sound");
  stalled_ = true;
  loop_.Forget();
  return false;
}

// The stream rests once what it holds has been played and kRestSeconds have passed, unless
// a sound comes first.
void PulseAudioOutput::RestLater() {
  const auto waiting = static_cast<pa_usec_t>(
      static_cast<double>(framesWritten_ - FramesHeard()) * 1e6 / kRate + kRestSeconds * 1e6);
  if (restTimer_ == nullptr) {
    restTimer_ = pa_context_rttime_new(context_, pa_rtclock_now() + waiting,
                                       &PulseAudioOutput::OnRestTime, this);
  } else {
    pa_context_rttime_restart(context_, restTimer_, pa_rtclock_now() + waiting);
  }
}

void PulseAudioOutput::OnRestTime(pa_mainloop_api* api, pa_time_event* event, const timeval*,
                                  void* self) {
  auto& output = *static_cast<PulseAudioOutput*>(self);
  api->time_restart(event, nullptr);
  if (!output.stalled_ && !output.endPending_) output.CloseStream();
}

std::string PulseAudioOutput::Error() const {
  return pa_strerror(pa_context_errno(context_));
}

// The server asks for sound only while it plays: its timing is asked for then, every
// kTimingInterval.
void PulseAudioOutput::OnWrite(pa_stream*, std::size_t, void* self) {
  auto& output = *static_cast<PulseAudioOutput*>(self);
  output.lastProgress_ = Clock::now();
  if (output.lastProgress_ - output.lastTiming_ >= kTimingInterval) output.AskTiming();
}

void PulseAudioOutput::OnStartOrEnd(pa_stream*, void* self) {
  static_cast<PulseAudioOutput*>(self)->AskTiming();
}

void PulseAudioOutput::AskTiming() {
  lastTiming_ = Clock::now();
  Release(pa_stream_update_timing_info(stream_, nullptr, nullptr));
}

bool PulseAudioOutput::Lost() const {
  return !PA_CONTEXT_IS_GOOD(pa_context_get_state(context_)) ||
         (stream_ != nullptr && !PA_STREAM_IS_GOOD(pa_stream_get_state(stream_)));
}

void PulseAudioOutput::Stall() {
  notify_("the audio device stopped playing; going on without sound");
  stalled_ = true;
  framesHeard_ = framesWritten_;
  loop_.Forget();
}

SoundOutput::Clock::time_point PulseAudioOutput::WaitLimit() const {
  return lastProgress_ + kStallTimeout;
}

// Tops up in pieces of at least half what the server asks for at a time, rather than
// sample by sample.
std::size_t PulseAudioOutput::Room(double frameRate) {
  if (!stalled_ && Lost()) Stall();
  if (stalled_) return std::numeric_limits<std::size_t>::max();
  // A resting output has all the room a stream starts with; the sound opens one.
  const std::size_t free =
      (stream_ == nullptr ? Bytes(kTargetMs) : pa_stream_writable_size(stream_)) / kFrameBytes;
  if (free == 0 || free < minimumRequestFrames_ / 2) {
    if (Clock::now() >= WaitLimit()) Stall();
    return stalled_ ? std::numeric_limits<std::size_t>::max() : 0;
  }
  lastProgress_ = Clock::now();
  return static_cast<std::size_t>(static_cast<double>(free) * frameRate / kRate);
}

void PulseAudioOutput::Play(std::span<const float> stereo, double frameRate) {
  if (stalled_ || (stream_ == nullptr && !Reopen())) return;
  if (restTimer_ != nullptr) loop_.api()->time_restart(restTimer_, nullptr);
  Write(converter_.Convert(stereo, frameRate));
  endPending_ = true;
  soundWritten_ = true;
}

// Written at once: the server has it before the host sleeps again.
void PulseAudioOutput::Write(const std::vector<float>& samples) {
  if (samples.empty()) return;
  pa_stream_write(stream_, samples.data(), samples.size() * sizeof(float), nullptr, 0,
                  PA_SEEK_RELATIVE);
  framesWritten_ += samples.size() / kChannels;
  loop_.Serve();
}

// The converter's last frames follow the sound, and the server plays them even when they
// are fewer than it waits for before it starts.
void PulseAudioOutput::BringOutTheEnd() {
  const std::vector<float> silence(kFlushFrames * kChannels, 0.0f);
  Write(converter_.Convert(silence, converter_.inputRate()));
  endPending_ = false;
  Release(pa_stream_trigger(stream_, nullptr, nullptr));
  RestLater();
  loop_.Serve();
}

void PulseAudioOutput::PlayQuiet() {
  if (!stalled_ && Lost()) Stall();
  if (stalled_ || !endPending_) return;
  BringOutTheEnd();
}

// What the server holds is dropped; what it dropped counts as heard.
void PulseAudioOutput::Stop() {
  converter_.Reset();
  endPending_ = false;
  soundWritten_ = false;
  if (stalled_ || stream_ == nullptr || Lost()) return;
  framesHeard_ = framesWritten_;
  Release(pa_stream_flush(stream_, nullptr, nullptr));
  AskTiming();
  RestLater();
  loop_.Serve();
}

std::uint64_t PulseAudioOutput::FramesHeard() const {
  pa_usec_t latency = 0;
  int negative = 0;
  if (!stalled_ && stream_ != nullptr && !Lost() &&
      pa_stream_get_latency(stream_, &latency, &negative) == 0) {
    const std::uint64_t waiting = negative ? 0 : latency * kRate / 1'000'000;
    const std::uint64_t heard = framesWritten_ > waiting ? framesWritten_ - waiting : 0;
    framesHeard_ = std::max(framesHeard_, heard);
  }
  return std::min(framesHeard_, framesWritten_);
}

// The server plays what it holds to the end and then says so.
void PulseAudioOutput::Drain() {
  if (stalled_ || stream_ == nullptr || !soundWritten_ || Lost()) return;
  if (endPending_) BringOutTheEnd();
  soundWritten_ = false;
  const auto waiting = std::chrono::duration<double>(
      static_cast<double>(framesWritten_ - FramesHeard()) / kRate);
  pa_operation* drain = pa_stream_drain(stream_, nullptr, nullptr);
  if (drain == nullptr) return;
  loop_.RunUntil(
      [&] { return pa_operation_get_state(drain) != PA_OPERATION_RUNNING || Lost(); },
      Clock::now() + std::chrono::duration_cast<Clock::duration>(waiting) + kStallTimeout);
  pa_operation_unref(drain);
}

}  // namespace votri
