// Until the scene loader reports its errors without throwing, it is compiled
// with WebAssembly exceptions and these stand in for the unwinder the C++
// library here lacks: a throw stops the module (a refused scene traps).
#include <cstddef>
#include <cstdio>
#include <cstdlib>

extern "C" {
void* __cxa_allocate_exception(std::size_t size) { return std::malloc(size); }
void __cxa_free_exception(void* p) { std::free(p); }
[[noreturn]] void __cxa_throw(void*, void*, void (*)(void*)) {
  std::fputs("the scene loader threw, and this build cannot catch it\n", stderr);
  std::abort();
}
void* __cxa_begin_catch(void* p) { return p; }
void __cxa_end_catch() {}
[[noreturn]] void __cxa_rethrow() { std::abort(); }
int __gxx_wasm_personality_v0() { return 0; }
int _Unwind_CallPersonality(void*) { return 0; }
}

// The landing-pad context the compiler's exception code writes to.
extern "C" {
struct {
  int selector;
  void* lsda;
  int index;
} __wasm_lpad_context;
}
