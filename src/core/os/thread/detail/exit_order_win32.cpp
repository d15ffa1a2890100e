// MinGW-w64's emulated thread-local storage frees a thread's variables in a
// key destructor of its own, and the C++ destructors of those variables run
// in libstdc++'s, later when its key was made later, on freed memory. Making
// libstdc++'s key first, before any thread-local variable is touched, puts
// the destructors first. Linked into every program through the core library
// (src/core/CMakeLists.txt).

extern "C" int __cxa_thread_atexit(void (*destructor)(void*), void* object, void* dso);
extern "C" void* __dso_handle;

namespace {

void nothing(void*) {}

}  // namespace

// Before the static constructors of default priority, which may touch
// thread-local variables.
extern "C" __attribute__((constructor(101))) void tw_order_thread_exit() {
  __cxa_thread_atexit(nothing, nullptr, &__dso_handle);
}
