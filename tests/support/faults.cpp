// Every fault of the program (see engine/core/faults.hpp) fails the test it happens in.
#include <gtest/gtest.h>

#include "engine/core/faults.hpp"

namespace {

class FaultsFailTests : public testing::Environment {
 public:
  void SetUp() override {
    engine::set_fault_handler([](std::string_view what) { ADD_FAILURE() << "fault: " << what; });
  }
  void TearDown() override { engine::set_fault_handler({}); }
};

[[maybe_unused]] testing::Environment* const kFaultsFailTests = testing::AddGlobalTestEnvironment(new FaultsFailTests);

}  // namespace
