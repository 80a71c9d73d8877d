#pragma once
// A printed number: a whole number, or a single-precision value.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace votri {

class Number {
 public:
  Number(int v) : whole_(v) {}
  Number(long v) : whole_(v) {}
  Number(long long v) : whole_(v) {}
  Number(float v) : single_(true), value_(v) {}
  Number(double) = delete;  // say which precision is meant

  bool single() const { return single_; }
  std::int64_t whole() const { return whole_; }
  float value() const { return value_; }

 private:
  bool single_ = false;
  std::int64_t whole_ = 0;
  float value_ = 0.0f;
};

// The nearest 16-bit integer, as BASIC rounds a value it stores in one (halves to even,
// out of range clamped).
inline std::int16_t NearestInt16(double value) {
  return static_cast<std::int16_t>(std::clamp(std::nearbyint(value), -32768.0, 32767.0));
}

}  // namespace votri
