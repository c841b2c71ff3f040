/*
 * Writes a snapshot of the character's recorded state as a single debug log line; of the scale, x
 * and y are printed.
 */
#include "play/player_data.h"

#include <sstream>

#include "platform/log/debug.h"

namespace umb {

void PlayerData::log() const {
  std::ostringstream s;
  s << "PlayerData pos=(" << position.x << ", " << position.y << ", " << position.z << ") scale=(" << scale.x << ", "
    << scale.y << ") right=" << isMoveRight << " gravity=" << gravityScale << " time=" << gameTime << " hash=" << hash;
  Debug::Log(s.str());
}

}  // namespace umb
