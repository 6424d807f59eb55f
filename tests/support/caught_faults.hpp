// The faults of the program raised while it lives, kept to be looked at instead of failing
// the test (see support/faults.cpp); after it every fault fails the test again.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/faults.hpp"

namespace testing_support {

struct CaughtFaults {
  CaughtFaults() {
    engine::set_fault_handler([this](std::string_view what) { said.emplace_back(what); });
  }
  ~CaughtFaults() {
    engine::set_fault_handler([](std::string_view what) { ADD_FAILURE() << "fault: " << what; });
  }
  CaughtFaults(const CaughtFaults&) = delete;
  CaughtFaults& operator=(const CaughtFaults&) = delete;
  std::vector<std::string> said;
};

}  // namespace testing_support
