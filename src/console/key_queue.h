// The keyboard queue: a ring of 16 two-byte slots (character code, scan code) with one writer
// (the window's key handling) and one reader (PollKey). One slot always stays empty, so at most
// 15 keys wait; further presses are dropped until one is taken.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>

namespace console {

struct KeyCode {
  std::uint8_t character = 0;
  std::uint8_t scan = 0;
  friend bool operator==(const KeyCode&, const KeyCode&) = default;
};

class KeyQueue {
 public:
  static constexpr int kSlots = 16;

  // Writer side. Returns false (and drops the key) when 15 keys are already waiting.
  bool Push(KeyCode key) {
    const std::uint8_t write = write_.load(std::memory_order_relaxed);
    const std::uint8_t next = static_cast<std::uint8_t>((write + 1) % kSlots);
    if (next == read_.load(std::memory_order_acquire)) return false;
    slots_[write] = key;
    write_.store(next, std::memory_order_release);
    return true;
  }

  // Reader side. Takes the oldest key, if any.
  std::optional<KeyCode> Pop() {
    const std::uint8_t read = read_.load(std::memory_order_relaxed);
    if (read == write_.load(std::memory_order_acquire)) return std::nullopt;
    const KeyCode key = slots_[read];
    read_.store(static_cast<std::uint8_t>((read + 1) % kSlots), std::memory_order_release);
    return key;
  }

  bool Empty() const { return read_.load(std::memory_order_acquire) == write_.load(std::memory_order_acquire); }

 private:
  std::array<KeyCode, kSlots> slots_{};
  std::atomic<std::uint8_t> read_{0};
  std::atomic<std::uint8_t> write_{0};
};

}  // namespace console
