#pragma once
#include <cstddef>
#include <cstdint>

namespace umb {

/// One fuzz input through the level decoding path. The first byte picks the route: even bytes feed the rest as
/// a stored level text; odd bytes feed it as map JSON that is signed first, so the checks past the digest run too.
/// Returns 1 when the input was accepted as a level, 0 otherwise; it must never crash or hang.
int FuzzLevelDecode(const std::uint8_t* data, std::size_t size);

}  // namespace umb
