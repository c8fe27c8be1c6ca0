// How the command-line host prints a result set.
#include "tools/lumetra/output.h"

#include <gtest/gtest.h>

#include "platform/db/recordset.h"

namespace lumetra {
namespace {

TEST(Output, ResultSetIsTabSeparatedUnderAHeaderWithNullEmpty) {
  auto rs = std::make_shared<db::Recordset>(
      std::vector<db::Column>{{"cd", VarType::Long}, {"nome", VarType::String}, {"vl", VarType::Currency}},
      std::vector<Variant>{Variant(int32_t{1}), Variant("Prefeitura"), Variant(Currency::from_scaled(12345)),
                           Variant(int32_t{2}), Variant::null(), Variant::null()});
  rs->MoveNext();  // printing does not depend on the cursor
  EXPECT_EQ(cli::format_result(Variant(ObjectRef(rs))), "cd\tnome\tvl\n1\tPrefeitura\t1,2345\n2\t\t");
  rs->Filter("cd = 2");
  EXPECT_EQ(cli::format_result(Variant(ObjectRef(rs))), "cd\tnome\tvl\n2\t\t");
  EXPECT_EQ(cli::format_result(Variant(ObjectRef(std::make_shared<db::Recordset>()))), "");
}

}  // namespace
}  // namespace lumetra

// The host's printer is not part of the library; its source is built here.
#include "tools/lumetra/output.cpp"
