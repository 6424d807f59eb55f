/*
 * Makes Apps built through make_test_platform run on the SDL platform.
 */
#include "engine/platform/sdl/sdl_platform.hpp"
#include "support/platform_choice.hpp"

namespace testing_support {

std::unique_ptr<engine::Platform> make_test_platform() { return engine::make_sdl_platform(); }

}  // namespace testing_support
