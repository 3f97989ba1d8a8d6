#include <gtest/gtest.h>

#include "tests/data/random_inputs.h"

namespace korvanda {
namespace {

TEST(RandomInputs, ProgramAndReferenceAgreeOnTheCorpusAndOnRandomFiles) {
  for (std::uint64_t seed : {1u, 2u}) {
    const testing::RandomRun r = testing::RunRandomInputs(KORVANDA_CORPUS, seed, 1000, 0);
    EXPECT_EQ(r.failure, "") << "seed " << seed;
    EXPECT_GE(r.runs, 1000);
  }
}

}  // namespace
}  // namespace korvanda
