#pragma once
#include <atomic>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

namespace umb {

/// Bounds of one run of the verifier program.
struct VerifierLimits {
  int cpuSeconds = 20;
  int wallSeconds = 40;
  /// Address space; not applied in sanitizer builds, whose shadow memory alone is larger.
  std::size_t memoryBytes = 768u << 20;
  std::size_t maxAnswerBytes = 4u << 20;
  /// Checks yield to the server's own threads: lists are answered at full speed while they run.
  int niceness = 10;
};

/// How one run of the verifier ended.
struct VerifierReply {
  enum class Status {
    Answered,   // `answer` holds the program's JSON answer
    TimedOut,   // past its CPU or wall-clock limit
    Crashed,    // killed by a signal, out of memory, a non-zero exit or an answer that is not JSON
    NoSandbox,  // neither a network namespace nor a socket filter could be set up here: nothing was run
    NotStarted,  // the program could not be started (missing, not executable)
    Cancelled    // stopped early because the server is stopping
  };
  Status status = Status::NotStarted;
  nlohmann::json answer;
  std::string detail;
  /// CPU seconds the child used (user and system).
  double cpuSeconds = 0;
};

/// Runs the verifier program once, as untrusted work: a child process with the limits above, a new network
/// namespace where the kernel allows one (unprivileged through a user namespace, or as root), and a seccomp
/// filter that refuses every new socket (io_uring too) where seccomp exists. Without either it runs nothing.
/// The request goes to its standard input; its standard output is the answer; standard error is dropped.
class VerifierProcess {
 public:
  static VerifierReply Run(const std::string& program, const VerifierLimits& limits, const std::string& request,
                           const std::atomic<bool>* cancel = nullptr);
  /// Which network isolation children get on this machine ("network namespace and socket filter", one of them,
  /// or "none"), found once by a trial child.
  static std::string Isolation();
};

}  // namespace umb
