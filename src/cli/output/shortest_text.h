// A number as the shortest text that reads back to the same value (std::to_chars): doubles as
// doubles, singles as singles. "10", "14.2", "0.1".
#pragma once

#include <charconv>
#include <string>

namespace cli {

template <typename T>
void AppendShortest(std::string& out, T value) {
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, error == std::errc{} ? end : buffer);
}

template <typename T>
std::string ShortestText(T value) {
  std::string text;
  AppendShortest(text, value);
  return text;
}

}  // namespace cli
