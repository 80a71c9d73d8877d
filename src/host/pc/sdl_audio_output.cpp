#include "host/pc/sdl_audio_output.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace votri {
namespace {

constexpr int kChannels = 2;
constexpr int kWantedRate = 48000;
constexpr int kWantedPeriodFrames = 960;  // 20 ms
// A device that has not asked for sound for this long has stopped. PulseAudio may take
// about a second after its first request before it asks again (a sink waking up), so the
// limit leaves room for that.
constexpr std::chrono::seconds kStallTimeout{5};

// ALSA writes its own complaints to stderr while SDL looks for a device; a missing device
// is reported in the host's one line instead.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(Notifier notify, std::string& error) {
  snd_lib_error_set_handler(&IgnoreAlsaError);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlAudioOutput> output(new SdlAudioOutput);
  output->notify_ = std::move(notify);
  SDL_AudioSpec want{};
  want.freq = kWantedRate;
  want.format = AUDIO_F32SYS;
  want.channels = kChannels;
  want.samples = kWantedPeriodFrames;
  want.callback = &SdlAudioOutput::Callback;
  want.userdata = output.get();
  SDL_AudioSpec have{};
  output->device_ = SDL_OpenAudioDevice(
      nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (output->device_ == 0) {
    error = SDL_GetError();
    return nullptr;
  }
  output->deviceRate_ = have.freq;
  output->periodSeconds_ = static_cast<double>(have.samples) / have.freq;
  output->leadSeconds_ = std::max(kLeadSeconds, 3 * output->periodSeconds_);
  SDL_PauseAudioDevice(output->device_, 0);
  return output;
}

SdlAudioOutput::~SdlAudioOutput() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (stream_) SDL_FreeAudioStream(stream_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::Callback(void* self, Uint8* stream, int length) {
  static_cast<SdlAudioOutput*>(self)->Fill(reinterpret_cast<float*>(stream),
                                           static_cast<std::size_t>(length) / sizeof(float));
}

void SdlAudioOutput::Fill(float* out, std::size_t samples) {
  {
    std::lock_guard lock(mutex_);
    std::size_t n = std::min(samples, queue_.size());
    std::copy_n(queue_.begin(), n, out);
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(n));
    std::fill(out + n, out + samples, 0.0f);
    ++callbacks_;
  }
  played_.notify_all();
}

double SdlAudioOutput::QueuedSeconds() const {
  return static_cast<double>(queue_.size() / kChannels) / deviceRate_;
}

std::size_t SdlAudioOutput::Room(double frameRate) {
  std::lock_guard lock(mutex_);
  if (stalled_) return std::numeric_limits<std::size_t>::max();
  double free = leadSeconds_ - QueuedSeconds();
  // Top up in pieces of about half a device period rather than sample by sample.
  if (free < periodSeconds_ / 2) return 0;
  return static_cast<std::size_t>(free * frameRate);
}

void SdlAudioOutput::WaitForRoom() {
  std::unique_lock lock(mutex_);
  if (stalled_) return;
  std::uint64_t seen = callbacks_;
  if (!played_.wait_for(lock, kStallTimeout, [&] { return callbacks_ != seen; })) {
    lock.unlock();
    Stall();
  }
}

void SdlAudioOutput::Stall() {
  notify_("the audio device stopped playing; going on without sound");
  std::lock_guard lock(mutex_);
  stalled_ = true;
  queue_.clear();
}

void SdlAudioOutput::Play(std::span<const float> stereo, double frameRate) {
  {
    std::lock_guard lock(mutex_);
    if (stalled_) return;
  }
  UseRate(static_cast<int>(std::lround(frameRate)));
  if (!stream_) return;
  SDL_AudioStreamPut(stream_, stereo.data(), static_cast<int>(stereo.size_bytes()));
  MoveConverted();
}

// A new rate takes a new converter; what the old one still holds is played first.
void SdlAudioOutput::UseRate(int rate) {
  if (rate == streamRate_ && stream_) return;
  FlushStream();
  if (stream_) SDL_FreeAudioStream(stream_);
  stream_ = SDL_NewAudioStream(AUDIO_F32SYS, kChannels, rate, AUDIO_F32SYS, kChannels,
                               deviceRate_);
  streamRate_ = rate;
}

void SdlAudioOutput::FlushStream() {
  if (!stream_) return;
  SDL_AudioStreamFlush(stream_);
  MoveConverted();
}

void SdlAudioOutput::MoveConverted() {
  converted_.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream_)) /
                    sizeof(float));
  int got = SDL_AudioStreamGet(stream_, converted_.data(),
                               static_cast<int>(converted_.size() * sizeof(float)));
  converted_.resize(static_cast<std::size_t>(std::max(got, 0)) / sizeof(float));
  std::lock_guard lock(mutex_);
  queue_.insert(queue_.end(), converted_.begin(), converted_.end());
}

void SdlAudioOutput::Drain() {
  FlushStream();
  std::unique_lock lock(mutex_);
  auto limit = std::chrono::steady_clock::now() + kStallTimeout +
               std::chrono::duration<double>(QueuedSeconds() + 2 * periodSeconds_);
  played_.wait_until(lock, limit, [&] { return stalled_ || queue_.empty(); });
  // The device still holds its last period or two.
  std::uint64_t seen = callbacks_;
  played_.wait_until(lock, limit, [&] { return stalled_ || callbacks_ >= seen + 2; });
}

}  // namespace votri
