#include "support/memory_dos.h"

#include <algorithm>

#include "app/console.h"

namespace votri::testing {
namespace {

constexpr int kFirstChannel = 1;
constexpr int kLastChannel = 255;

// Both separators as backslashes, letters in lower case.
std::string Lower(std::string_view text) {
  std::string out = LowerCase(text);
  std::replace(out.begin(), out.end(), '/', '\\');
  return out;
}

}  // namespace

MemoryDos::MemoryDos() {
  AddDirectory("c:\\");
  AddDirectory("c:\\compiler");
}

// Keys have no trailing backslash; the root directory is "c:".
std::string MemoryDos::Key(std::string_view dosPath) const {
  std::string path = Lower(dosPath);
  if (path.size() >= 2 && path[1] == ':') {
    path = path.substr(0, 2) + (path.size() > 2 && path[2] != '\\' ? "\\" : "") + path.substr(2);
  } else if (!path.empty() && path[0] == '\\') {
    path = "c:" + path;
  } else {
    path = current_ + "\\" + path;
  }
  while (path.size() > 2 && path.back() == '\\') path.pop_back();
  return path;
}

std::string MemoryDos::DirectoryOf(const std::string& key) {
  const auto slash = key.rfind('\\');
  return slash == std::string::npos ? "c:" : key.substr(0, slash);
}

void MemoryDos::AddDirectory(std::string_view dosPath) { directories_.insert(Key(dosPath)); }

void MemoryDos::SetFile(std::string_view dosPath, std::string bytes) {
  const std::string key = Key(dosPath);
  directories_.insert(DirectoryOf(key));
  files_[key] = std::move(bytes);
}

bool MemoryDos::HasFile(std::string_view dosPath) const { return files_.contains(Key(dosPath)); }

std::string MemoryDos::File(std::string_view dosPath) const {
  const auto it = files_.find(Key(dosPath));
  return it == files_.end() ? std::string() : it->second;
}

void MemoryDos::SetEnvironment(const std::string& name, std::string value) {
  environment_[name] = std::move(value);
}

void MemoryDos::ChangeDirectory(const std::string& dosPath) {
  const std::string key = Key(dosPath);
  if (!directories_.contains(key)) throw DosError(76);
  current_ = key;
}

int MemoryDos::FreeFile() {
  for (int channel = kFirstChannel; channel <= kLastChannel; ++channel)
    if (!channels_.contains(channel)) return channel;
  throw DosError(67);
}

void MemoryDos::Open(int channel, const std::string& dosPath, FileMode mode) {
  if (channel < kFirstChannel || channel > kLastChannel) throw DosError(52);
  if (channels_.contains(channel)) throw DosError(55);
  const std::string key = Key(dosPath);
  if (!directories_.contains(DirectoryOf(key))) throw DosError(76);
  const bool exists = files_.contains(key);
  if (mode == FileMode::Input && !exists) throw DosError(53);
  if (mode != FileMode::Output && !exists) files_[key];
  channels_[channel] = Channel{key, mode, 0, {}};
}

MemoryDos::Channel& MemoryDos::Opened(int channel) {
  const auto it = channels_.find(channel);
  if (it == channels_.end()) throw DosError(52);
  return it->second;
}

std::string& MemoryDos::Contents(const Channel& ch) { return files_[ch.key]; }

void MemoryDos::Close(int channel) {
  Channel& ch = Opened(channel);
  if (ch.mode == FileMode::Output) files_[ch.key] = std::move(ch.pending);
  channels_.erase(channel);
}

void MemoryDos::Discard(int channel) {
  Opened(channel);
  channels_.erase(channel);
}

void MemoryDos::CloseAll() {
  while (!channels_.empty()) Close(channels_.begin()->first);
}

bool MemoryDos::IsOpen(int channel) const { return channels_.contains(channel); }

bool MemoryDos::AtEnd(int channel) {
  Channel& ch = Opened(channel);
  return ch.position >= Contents(ch).size();
}

int MemoryDos::PeekByte(int channel) {
  Channel& ch = Opened(channel);
  const std::string& bytes = Contents(ch);
  return ch.position < bytes.size() ? static_cast<unsigned char>(bytes[ch.position]) : -1;
}

int MemoryDos::ReadByte(int channel) {
  const int byte = PeekByte(channel);
  if (byte >= 0) ++Opened(channel).position;
  return byte;
}

void MemoryDos::Write(int channel, std::string_view bytes) {
  Channel& ch = Opened(channel);
  if (ch.mode == FileMode::Input || ch.mode == FileMode::Binary) throw DosError(54);
  if (ch.mode == FileMode::Output)
    ch.pending += bytes;
  else
    Contents(ch) += bytes;
}

std::string MemoryDos::ReadAt(int channel, std::int64_t offset, std::size_t count) {
  Channel& ch = Opened(channel);
  const std::string& bytes = Contents(ch);
  std::string out(count, '\0');
  if (offset >= 0 && static_cast<std::size_t>(offset) < bytes.size())
    bytes.copy(out.data(), count, static_cast<std::size_t>(offset));
  return out;
}

std::string MemoryDos::Environment(const std::string& name) {
  const auto it = environment_.find(name);
  return it == environment_.end() ? std::string() : it->second;
}

}  // namespace votri::testing
