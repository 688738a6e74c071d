/*
 * Checks SemVer parsing, printing and comparison against tables of version strings. An accepted
 * text is parsed, compared field by field and printed again, so parse and to_string have to be
 * exact inverses for these inputs. A rejected text has to throw std::invalid_argument. Ordering is
 * checked on every pair of an ascending list, not only on neighbours, so less-than and equality
 * must also agree with each other.
 */
#include <gtest/gtest.h>

#include <vector>

#include "context/app_context.hpp"

using tessarune::context::SemVer;

namespace {

struct Valid {
  const char* text;
  std::uint64_t major, minor, patch;
  const char* pre;
  const char* build;
};

TEST(SemVer, ParsesValidVersions) {
  const Valid cases[] = {
      {"3.1.56", 3, 1, 56, "", ""},
      {"0.0.0", 0, 0, 0, "", ""},
      {"1.2.3-alpha.1", 1, 2, 3, "alpha.1", ""},
      {"1.2.3-0.3.7", 1, 2, 3, "0.3.7", ""},
      {"1.2.3-x-y-z.--", 1, 2, 3, "x-y-z.--", ""},
      {"1.0.0+20130313144700", 1, 0, 0, "", "20130313144700"},
      {"1.0.0-beta+exp.sha.5114f85", 1, 0, 0, "beta", "exp.sha.5114f85"},
      {"1.0.0+001", 1, 0, 0, "", "001"},  // build identifiers may have leading zeros
      {"18446744073709551615.0.0", 18446744073709551615ull, 0, 0, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    SemVer v = SemVer::parse(c.text);
    EXPECT_EQ(v.major, c.major);
    EXPECT_EQ(v.minor, c.minor);
    EXPECT_EQ(v.patch, c.patch);
    EXPECT_EQ(v.pre, c.pre);
    EXPECT_EQ(v.build, c.build);
    EXPECT_EQ(v.to_string(), c.text);
  }
}

TEST(SemVer, RejectsInvalidText) {
  // The last entry is 2^64, one above the largest major number accepted in the table above, so an
  // overflowing number must throw and not wrap round to 0.
  for (const char* text : {"", "1", "1.2", "1.2.3.4", "01.2.3", "1.02.3", "1.2.03", "v1.2.3", " 1.2.3",
                           "1.2.3 ", "1.2.3-", "1.2.3+", "1.2.3-01", "1.2.3-a..b", "1.2.3-a_b", "1.2.3+a..b",
                           "1.2.3+a b", "-1.2.3", "1.-2.3", "1..3", "a.b.c", "1.2.3-\xc3\xa9",
                           "18446744073709551616.0.0"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(SemVer::parse(text), std::invalid_argument);
  }
  // The length 6 keeps the trailing NUL in the view. Without it the view would end at the NUL and
  // hold the valid text 1.2.3.
  EXPECT_THROW(SemVer::parse(std::string_view("1.2.3\0", 6)), std::invalid_argument);
}

TEST(SemVer, OrdersByPrecedence) {
  // The precedence chain of Semantic Versioning 2.0.0, each lower than the next.
  std::vector<SemVer> chain;
  for (const char* t : {"1.0.0-alpha", "1.0.0-alpha.1", "1.0.0-alpha.beta", "1.0.0-beta", "1.0.0-beta.2",
                        "1.0.0-beta.11", "1.0.0-rc.1", "1.0.0", "1.0.1", "1.1.0", "2.0.0", "3.1.56", "10.0.0"})
    chain.push_back(SemVer::parse(t));
  for (std::size_t i = 0; i < chain.size(); ++i)
    for (std::size_t j = 0; j < chain.size(); ++j) {
      SCOPED_TRACE(chain[i].to_string() + " vs " + chain[j].to_string());
      // Position in the list is the expected order. At i=4 and j=5, beta.2 must come before
      // beta.11, which holds only when numeric identifiers are compared as numbers.
      EXPECT_EQ(chain[i] < chain[j], i < j);
      EXPECT_EQ(chain[i] == chain[j], i == j);
    }
  EXPECT_TRUE(SemVer::parse("1.0.0+a") == SemVer::parse("1.0.0+b"));  // build metadata is ignored
  EXPECT_FALSE(SemVer::parse("1.0.0+a") < SemVer::parse("1.0.0+b"));
}

}  // namespace
