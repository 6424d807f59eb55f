#include "game/assets.hpp"
