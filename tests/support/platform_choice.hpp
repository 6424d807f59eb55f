// The platform a test program's Apps run on: the null platform for the unit tests, the SDL
// platform for the platform, end-to-end and storm tests (each program links one of
// null_platform_choice.cpp and sdl_platform_choice.cpp).
#pragma once
#include <memory>

#include "engine/platform/platform.hpp"

namespace testing_support {

std::unique_ptr<engine::Platform> make_test_platform();

}  // namespace testing_support
