#include "console/Key.h"

namespace lifeexp {

std::span<const std::uint8_t> KeySource::takeCharacterRun(std::size_t /*most*/) { return {}; }

}  // namespace lifeexp
