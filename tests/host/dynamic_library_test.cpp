/*
 * Opens shared libraries by name and looks up functions in them, checking that ok(), why() and the
 * function pointer agree. Failure is kept in the object instead of being thrown: Resolve may be
 * called after a failed open or lookup, and it then leaves the pointer null.
 */
#include "host/dynamic_library.h"

#include <gtest/gtest.h>

#include <string>

namespace korvanda::host {
namespace {

using StrlenFn = std::size_t (*)(const char*);

TEST(DynamicLibrary, ResolvesFunctionsOrSaysWhyNot) {
  const struct {
    const char* library;
    const char* symbol;
    bool ok;
    const char* why_holds;  // part of the reason
  } cases[] = {
      {"libc.so.6", "strlen", true, ""},
      {"libc.so.6", "korvanda_no_such_function", false, "libc.so.6 lacks korvanda_no_such_function"},
      {"libkorvanda-absent.so.0", "strlen", false, "libkorvanda-absent.so.0: cannot open shared object file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.library) + " " + c.symbol);
    DynamicLibrary lib(c.library);
    StrlenFn fn = nullptr;
    lib.Resolve(fn, c.symbol);
    EXPECT_EQ(lib.ok(), c.ok);
    EXPECT_EQ(fn != nullptr, c.ok);
    EXPECT_NE(lib.why().find(c.why_holds), std::string::npos) << lib.why();
    if (c.ok) {
      // Calling through the pointer shows that it is the real strlen and not merely non-null.
      EXPECT_EQ(fn("five!"), 5u);
    }
  }
}

// The first missing function is the one named, and later lookups give nothing.
TEST(DynamicLibrary, AMissingFunctionStopsTheLookups) {
  DynamicLibrary lib("libc.so.6");
  StrlenFn a = nullptr, b = nullptr;
  lib.Resolve(a, "korvanda_first_missing");
  // libc does have strlen, so a null b can only come from the earlier failure.
  lib.Resolve(b, "strlen");
  EXPECT_EQ(b, nullptr);
  EXPECT_EQ(lib.why(), "libc.so.6 lacks korvanda_first_missing");
}

}  // namespace
}  // namespace korvanda::host
