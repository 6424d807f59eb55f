// The per-user data folder, as SDL finds it.
#pragma once
#include <filesystem>
#include <string>

#include "engine/platform/platform.hpp"

namespace engine::sdl {

class SdlUserData final : public UserData {
 public:
  std::filesystem::path folder(const std::string& org, const std::string& app) override;
};

}  // namespace engine::sdl
