/*
 * Opens a library with dlopen and looks up its functions, recording the first failure in why_,
 * from which ok() is derived.
 */
#include "host/dynamic_library.h"

#include <dlfcn.h>

#include <utility>

namespace korvanda::host {

DynamicLibrary::DynamicLibrary(std::string name) : name_(std::move(name)) {
  handle_ = dlopen(name_.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    const char* e = dlerror();
    why_ = e != nullptr ? e : name_ + " cannot be loaded";
  }
}

void* DynamicLibrary::Symbol(const char* symbol) {
  if (!ok()) return nullptr;
  dlerror();
  void* p = dlsym(handle_, symbol);
  // From here ok() is false, so later lookups return null.
  if (p == nullptr) why_ = name_ + " lacks " + symbol;
  return p;
}

}  // namespace korvanda::host
