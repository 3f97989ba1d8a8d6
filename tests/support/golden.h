// Golden files: a text a test makes (a screen dump, a printout), compared
// with a copy kept under the source tree. The whole program's screens are
// kept once, by the replay's screens test (tests/app/screens.sh, the same
// rules in the shell); the screens kept here are those only a unit test can
// set up.
//
// After a change that alters such a text on purpose, run the tests with
// KORVANDA_UPDATE_GOLDEN=1 set, for example
//     KORVANDA_UPDATE_GOLDEN=1 ctest --test-dir build-asan -R 'Golden|replay.screens'
// which writes each text over its kept copy instead of comparing; review
// `git diff` of the kept copies and commit them with the change. A kept copy
// that is missing fails the test, naming the file, until it is written so.
#pragma once

#include <filesystem>
#include <string_view>

namespace korvanda::testing {

// Expects text to equal the kept file at path (a test failure otherwise);
// in update mode writes text there instead.
void ExpectGolden(const std::filesystem::path& path, std::string_view text);

}  // namespace korvanda::testing
