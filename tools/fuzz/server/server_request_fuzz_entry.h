#pragma once
#include <cstddef>
#include <cstdint>

namespace umb {

/// One fuzz input through the server's request router with its real handlers, over a SQLite store in a
/// temporary folder, with a signed-in player whose token the input may use. The first byte picks the form:
/// even: raw HTTP/1.1 bytes, parsed with the server's header bounds and then routed; odd: a structured request
/// (route, token choice, path tail up to a line break, then the body). Returns the answer's status (0 when the
/// bytes were not a request); it never crashes, hangs or answers 500.
int FuzzServerRequest(const std::uint8_t* data, std::size_t size);

}  // namespace umb
