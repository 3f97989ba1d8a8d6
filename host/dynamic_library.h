// Libraries loaded at run time instead of linked (libpng, libcups, libchafa,
// SDL2), so a run pays for loading only what it uses. A library once opened
// stays loaded for the life of the process: each of them keeps process-wide
// or per-thread state whose clean-up may outlive its last user.
#pragma once

#include <string>

namespace korvanda::host {

class DynamicLibrary {
 public:
  // Opens the library of that name; ok() tells whether it could be.
  explicit DynamicLibrary(std::string name);

  // Looks up a function by its name into fn. Once a lookup has failed, or
  // the library could not be opened, lookups do nothing.
  template <typename F>
  void Resolve(F& fn, const char* symbol) {
    fn = reinterpret_cast<F>(Symbol(symbol));
  }

  // False once the library could not be opened or a function is missing.
  bool ok() const { return why_.empty(); }
  // Why not, in the loader's words: "libX.so.1: cannot open shared object
  // file: ...", or "libX.so.1 lacks name".
  const std::string& why() const { return why_; }

 private:
  void* Symbol(const char* symbol);

  std::string name_;
  void* handle_ = nullptr;
  std::string why_;
};

}  // namespace korvanda::host
