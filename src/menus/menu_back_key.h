#pragma once

namespace umb {

/// True when the back key went down this frame and no dialog or loading window takes it.
bool MenuBackKeyFree();

}  // namespace umb
