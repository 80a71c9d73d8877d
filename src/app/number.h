#pragma once
// A printed number: a whole number, or a single-precision value.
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

}  // namespace votri
