#include "engine/platform/application_info.h"

// The game library always has at least this translation unit.
namespace game {
std::string gameVersion() { return engine::ApplicationInfo::version(); }
}  // namespace game
