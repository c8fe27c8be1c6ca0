// Golden pages: a test compares the whole HTML a member rendered with the
// file tests/FOLDER/golden/NAME.html, byte for byte; with LUMETRA_UPDATE_GOLDEN
// set it writes that file from the current output instead, for review.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "support/test_warehouse.h"

namespace lumetra::testing {

// The golden file `name` of tests/`folder`/golden.
inline std::string golden_file(const std::string& folder, const std::string& name) {
  return std::string(LUMETRA_SOURCE_DIR) + "/tests/" + folder + "/golden/" + name + ".html";
}

// Compares `html` with the golden file `name` of tests/`folder`/golden, or
// rewrites it when LUMETRA_UPDATE_GOLDEN is set.
inline void expect_golden_in(const std::string& folder, const std::string& name, const std::string& html) {
  const std::string path = golden_file(folder, name);
  if (std::getenv("LUMETRA_UPDATE_GOLDEN")) {
    std::ofstream(path, std::ios::binary) << html;
    return;
  }
  std::string expected = read_file(path);
  ASSERT_FALSE(expected.empty()) << "no golden file " << path;
  EXPECT_EQ(expected, html) << "golden " << name;
}

}  // namespace lumetra::testing
