#pragma once

namespace umb {

/// The editor's tools, in the order of the tool segment.
enum class ActionType { Draw = 0, Erase = 1, Select = 2, Region = 3 };

}  // namespace umb
