#include "host/pc/sdl_audio_output.h"

#include <alsa/asoundlib.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

namespace votri {
namespace {

constexpr int kChannels = 2;
constexpr int kWantedRate = 48000;
constexpr int kWantedPeriodFrames = 512;
// A device that has not taken anything for this long has stopped. PulseAudio may take a
// second or two after its first request before it asks again, so the limit leaves room.
constexpr std::chrono::seconds kStallTimeout{5};
// Silent card frames that bring the converter's last frames out (its filter reaches about
// twenty frames ahead).
constexpr std::size_t kFlushFrames = 64;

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
  output->shared_->readyFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (output->shared_->readyFd < 0 || !output->converter_.ok()) {
    error = "no sample rate converter";
    return nullptr;
  }
  if (!output->OpenDevice(error)) return nullptr;
  return output;
}

// A device that does not take sound cannot be closed before it does, which may take
// seconds: it is left, with what its thread uses, to the end of the process.
SdlAudioOutput::~SdlAudioOutput() {
  if (device_ != 0 && !Taking()) {
    shared_.release();
  } else {
    CloseDevice();
    if (shared_->readyFd >= 0) close(shared_->readyFd);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

bool SdlAudioOutput::OpenDevice(std::string& error) {
  SDL_AudioSpec want{};
  want.freq = kWantedRate;
  want.format = AUDIO_F32SYS;
  want.channels = kChannels;
  want.samples = kWantedPeriodFrames;
  want.callback = &SdlAudioOutput::Callback;
  want.userdata = shared_.get();
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (device_ == 0) {
    error = SDL_GetError();
    return false;
  }
  deviceRate_ = have.freq;
  converter_.SetOutputRate(deviceRate_);
  periodFrames_ = have.samples;
  leadFrames_ = 2 * periodFrames_;
  lastSound_ = Clock::now();
  {
    std::lock_guard lock(shared_->mutex);
    shared_->lastTaken = lastSound_;
    shared_->callbacksAtOpen = shared_->callbacks;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

// What the device still holds is dropped with it.
void SdlAudioOutput::CloseDevice() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  soundQueued_ = false;
  shared_->DropQueued();
  converter_.Reset();
}

void SdlAudioOutput::Callback(void* userdata, Uint8* stream, int length) {
  auto& shared = *static_cast<Shared*>(userdata);
  auto* out = reinterpret_cast<float*>(stream);
  const auto samples = static_cast<std::size_t>(length) / sizeof(float);
  {
    std::lock_guard lock(shared.mutex);
    const std::size_t n = std::min(samples, shared.queue.size());
    std::copy_n(shared.queue.begin(), n, out);
    shared.queue.erase(shared.queue.begin(),
                       shared.queue.begin() + static_cast<std::ptrdiff_t>(n));
    std::fill(out + n, out + samples, 0.0f);
    shared.takenSamples += n;
    ++shared.callbacks;
    shared.lastTaken = Clock::now();
  }
  shared.played.notify_all();
  const std::uint64_t one = 1;
  [[maybe_unused]] const auto written = write(shared.readyFd, &one, sizeof one);
}

void SdlAudioOutput::TakeReady() {
  std::uint64_t count;
  [[maybe_unused]] const auto n = read(shared_->readyFd, &count, sizeof count);
}

SoundOutput::Clock::time_point SdlAudioOutput::WaitLimit() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->lastTaken + kStallTimeout;
}

bool SdlAudioOutput::Taking() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->callbacks >= shared_->callbacksAtOpen + 2 &&
         Clock::now() - shared_->lastTaken < Frames(3 * periodFrames_);
}

SoundOutput::Clock::duration SdlAudioOutput::Frames(std::size_t frames) const {
  return std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(static_cast<double>(frames) / deviceRate_));
}

std::size_t SdlAudioOutput::QueuedFrames() {
  std::lock_guard lock(shared_->mutex);
  return shared_->queue.size() / kChannels;
}

std::size_t SdlAudioOutput::FreeFrames() {
  const std::size_t queued = QueuedFrames();
  return queued < leadFrames_ ? leadFrames_ - queued : 0;
}

// Tops up in pieces of about half a device period rather than sample by sample. A closed
// device has all the room there is; the sound opens it.
std::size_t SdlAudioOutput::Room(double frameRate) {
  if (!stalled_ && Lost()) Stall();
  if (stalled_) return std::numeric_limits<std::size_t>::max();
  const std::size_t free = device_ == 0 ? leadFrames_ : FreeFrames();
  if (free < periodFrames_ / 2) {
    if (Clock::now() >= WaitLimit()) Stall();
    return stalled_ ? std::numeric_limits<std::size_t>::max() : 0;
  }
  return static_cast<std::size_t>(static_cast<double>(free) * frameRate / deviceRate_);
}

// A device whose server has gone (PulseAudio stopped, a card unplugged) is stopped by SDL,
// whose audio thread goes on taking the queue as if it were heard.
bool SdlAudioOutput::Lost() const {
  return device_ != 0 && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED;
}

void SdlAudioOutput::Stall() {
  notify_("the audio device stopped playing; going on without sound");
  stalled_ = true;
  std::lock_guard lock(shared_->mutex);
  shared_->DropQueued();
}

void SdlAudioOutput::Play(std::span<const float> stereo, double frameRate) {
  if (stalled_) return;
  const bool closed = device_ == 0;
  Convert(stereo, frameRate);
  if (closed && !Reopen(stereo, frameRate)) return;
  lastSound_ = Clock::now();
  soundQueued_ = true;
}

// The device is opened again once the sound is queued for it: its audio thread starts on
// the sound instead of writing a period of silence before the queue is filled. A device
// that comes back at another rate has the sound converted again.
bool SdlAudioOutput::Reopen(std::span<const float> stereo, double frameRate) {
  const int rate = deviceRate_;
  std::string error;
  if (!OpenDevice(error)) {
    notify_("the audio device cannot be opened again (" + error + "); going on without sound");
    stalled_ = true;
    DropQueue();
    return false;
  }
  if (deviceRate_ != rate) {
    DropQueue();
    Convert(stereo, frameRate);
  }
  return true;
}

void SdlAudioOutput::DropQueue() {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->DropQueued();
  }
  converter_.Reset();
}

// The queue is dropped; so is the device, with what it holds, when it can be closed now.
void SdlAudioOutput::Stop() {
  DropQueue();
  if (Taking()) CloseDevice();
}

// While the card is quiet the queue is kept up with silence at the card's rate, through the
// converter, so that the end of the last sound comes out of it and follows without a step.
void SdlAudioOutput::PlayQuiet() {
  if (!stalled_ && Lost()) Stall();
  if (stalled_ || device_ == 0) return;
  if (Clock::now() - lastSound_ >= std::chrono::duration<double>(kRestSeconds) &&
      Taking()) {
    CloseDevice();
    return;
  }
  const std::size_t free = FreeFrames();
  const double cardRate = converter_.inputRate();
  if (free < periodFrames_ / 2 || cardRate == 0) return;
  const auto frames = static_cast<std::size_t>(
      std::ceil(static_cast<double>(free) * cardRate / deviceRate_));
  const std::vector<float> silence(frames * kChannels, 0.0f);
  Convert(silence, cardRate);
}

void SdlAudioOutput::Convert(std::span<const float> stereo, double frameRate) {
  const std::vector<float>& converted = converter_.Convert(stereo, frameRate);
  std::lock_guard lock(shared_->mutex);
  shared_->queue.insert(shared_->queue.end(), converted.begin(), converted.end());
  shared_->queuedSamples += converted.size();
}

std::uint64_t SdlAudioOutput::FramesPlayed() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->queuedSamples / kChannels;
}

std::uint64_t SdlAudioOutput::FramesHeard() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->takenSamples / kChannels;
}

// The last sound is brought out of the converter; then the wait lasts until the queue is
// played and the device has taken two more periods, its own buffer's worth. A device that
// has not asked yet since it was opened is waited for up to the stall limit.
void SdlAudioOutput::Drain() {
  if (stalled_ || device_ == 0 || !soundQueued_) return;
  const auto sinceSound = Clock::now() - lastSound_;
  if (sinceSound > Frames(leadFrames_ + 3 * periodFrames_)) return;  // heard already
  const std::vector<float> silence(kFlushFrames * kChannels, 0.0f);
  Convert(silence, converter_.inputRate());
  std::unique_lock lock(shared_->mutex);
  const auto limit = Clock::now() + Frames(shared_->queue.size() / kChannels +
                                           3 * periodFrames_) + kStallTimeout;
  shared_->played.wait_until(lock, limit, [&] { return shared_->queue.empty(); });
  const std::uint64_t seen = shared_->callbacks;
  shared_->played.wait_until(lock, limit, [&] { return shared_->callbacks >= seen + 2; });
}

}  // namespace votri
