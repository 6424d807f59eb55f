/*
 * Makes Apps built through make_test_platform run on the null platform.
 */
#include "engine/platform/null/null_platform.hpp"
#include "support/platform_choice.hpp"

namespace testing_support {

std::unique_ptr<engine::Platform> make_test_platform() { return engine::make_null_platform(); }

}  // namespace testing_support
