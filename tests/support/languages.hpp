// Tests that run once for every language the game speaks: the languages' codes, and a
// test name for each ("pt-BR" is "pt_BR").
#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/language/language.hpp"

namespace testing_support {

inline std::vector<std::string> language_codes() {
  std::vector<std::string> out;
  for (const engine::Translation& t : game::languages()) out.emplace_back(t.code);
  return out;
}

inline std::string language_test_name(const testing::TestParamInfo<std::string>& info) {
  std::string n = info.param;
  for (char& c : n)
    if (c == '-') c = '_';
  return n;
}

}  // namespace testing_support
