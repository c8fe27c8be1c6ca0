// Value formatting and link helpers.
#include "core/mod_basico.h"

#include <gtest/gtest.h>

namespace lumetra {
namespace {

TEST(FormataMoeda, BrazilianSeparators) {
  EXPECT_EQ(FormataMoeda(Variant(1234.5), 2), "R$ 1.234,50");
  EXPECT_EQ(FormataMoeda(Variant(-1234.5), 2), "R$ -1.234,50");
  EXPECT_EQ(FormataMoeda(Variant::null(), 4), "R$ 0,00");
}

}  // namespace
}  // namespace lumetra
