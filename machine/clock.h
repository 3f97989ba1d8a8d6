// Time of day and the random source, both injectable so tests repeat.
#pragma once

#include <cstdint>
#include <random>

namespace korvanda::machine {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual double SecondsSinceMidnight() const = 0;
};

class SystemClock : public Clock {
 public:
  double SecondsSinceMidnight() const override;
};

class FixedClock : public Clock {
 public:
  explicit FixedClock(double seconds = 0) : seconds_(seconds) {}
  double SecondsSinceMidnight() const override { return seconds_; }

 private:
  double seconds_ = 0;
};

// Uniform values in [0, 1) from a seeded generator.
class Random {
 public:
  explicit Random(std::uint64_t seed = 0) : engine_(seed) {}
  void Seed(std::uint64_t seed) { engine_.seed(seed); }
  double Uniform() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }

 private:
  std::mt19937_64 engine_;
};

}  // namespace korvanda::machine
