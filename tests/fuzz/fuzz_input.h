// The fuzz targets' reader of their input bytes.
#ifndef CORVELANTH_TESTS_FUZZ_FUZZ_INPUT_H_
#define CORVELANTH_TESTS_FUZZ_FUZZ_INPUT_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace corvelanth::fuzz {

// Reads the input from the front; past its end every byte reads as 0, so
// that any input, however short, drives a whole run.
struct Input {
  std::string_view rest;

  unsigned Byte() {
    if (rest.empty()) return 0;
    unsigned c = static_cast<unsigned char>(rest.front());
    rest.remove_prefix(1);
    return c;
  }

  // n bytes as a big-endian number, n <= 8.
  std::uint64_t Bytes(int n) {
    std::uint64_t v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | Byte();
    return v;
  }

  // The next n bytes, or what is left when fewer.
  std::string_view Take(std::size_t n) {
    n = std::min(n, rest.size());
    std::string_view part = rest.substr(0, n);
    rest.remove_prefix(n);
    return part;
  }
};

}  // namespace corvelanth::fuzz

#endif  // CORVELANTH_TESTS_FUZZ_FUZZ_INPUT_H_
