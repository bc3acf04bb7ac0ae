// Preloaded into the program by failures.sh: operator new refuses every
// request whose size lies in the window CORVELANTH_REFUSE_NEW="LOW-HIGH"
// (bytes), so that an operation needing one large block runs out of memory
// while everything small still works.
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

struct Window {
  std::size_t low = 1;
  std::size_t high = 0;  // empty: low > high
};

Window ReadWindow() {
  Window w;
  const char* text = std::getenv("CORVELANTH_REFUSE_NEW");
  unsigned long long low = 0, high = 0;
  if (text != nullptr && std::sscanf(text, "%llu-%llu", &low, &high) == 2) {
    w.low = low;
    w.high = high;
  }
  return w;
}

void* Allocate(std::size_t size) {
  static const Window window = ReadWindow();
  if (size >= window.low && size <= window.high) throw std::bad_alloc();
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
