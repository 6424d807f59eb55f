// Named platform plugins (the ad service asks for "AdMob"). The desktop build registers
// none; tests register stand-ins.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

struct Plugin {
  virtual ~Plugin() = default;
};

class PluginRegistry {
 public:
  Plugin* add(std::string name, std::unique_ptr<Plugin> plugin) {
    Plugin* raw = plugin.get();
    plugins_[std::move(name)] = std::move(plugin);
    return raw;
  }
  Plugin* find(std::string_view name) const {
    auto it = plugins_.find(std::string(name));
    return it == plugins_.end() ? nullptr : it->second.get();
  }
  template <class T>
  T* find_as(std::string_view name) const { return dynamic_cast<T*>(find(name)); }

 private:
  std::map<std::string, std::unique_ptr<Plugin>> plugins_;
};

}  // namespace engine
