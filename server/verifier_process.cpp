/*
 * Runs a program once in a forked child, sending the request down one pipe and collecting the
 * answer from another. Child sets limits and isolation before the exec and reports an early
 * failure by a reserved exit code. The parent polls both pipes until the output closes or a bound
 * is hit, kills if needed, reaps the child and turns its end into a status. Isolation tries the
 * same network steps in a trial child.
 */
#include "server/verifier_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <algorithm>
#include <cstddef>
#include <mutex>
#include <vector>

namespace umb {
namespace {

// Reserved exit codes: Run reads 121 and 127 as "the program never ran", so the program itself
// must not exit with them.
constexpr int kExitNoSandbox = 121;
constexpr int kExitNotStarted = 127;
// Separate bits, so both together make 3 and fit in an exit status.
constexpr int kIsolationNamespace = 1, kIsolationSeccomp = 2;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

#if defined(__x86_64__)
constexpr unsigned kAuditArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned kAuditArch = AUDIT_ARCH_AARCH64;
#else
// Zero switches the socket filter off: IsolateNetwork then has only the namespace to rely on.
constexpr unsigned kAuditArch = 0;
#endif

// socket(2) and io_uring (which can open sockets past a filter) fail with EACCES; another architecture's calls
// (and x32's) end the process. Built before fork: the child only hands it to the kernel.
struct SocketFilter {
  // `program` points into this vector's storage, so the code must not change once the constructor
  // is done.
  std::vector<sock_filter> code;
  sock_fprog program{};
  SocketFilter() {
    // The last two numbers of a jump are the instructions to skip on a match and on no match.
    // SYS_socket skips 2, past the io_uring test and ALLOW, and lands on ERRNO; a line added in
    // between shifts these counts. The architecture comes first because call numbers differ
    // between architectures.
    code = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kAuditArch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, 0x40000000u, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_socket, 2, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_io_uring_setup, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EACCES & SECCOMP_RET_DATA)),
    };
    program.len = static_cast<unsigned short>(code.size());
    program.filter = code.data();
  }
};

// Built on the first call, which has to happen before fork: the vector allocates, and in the child
// the allocator's lock may be held by a thread that no longer exists.
const SocketFilter& Filter() {
  static const SocketFilter filter;
  return filter;
}

// Between fork and exec only plain system calls: the parent has other threads whose locks the child inherits.
int IsolateNetwork(const sock_fprog* filter) {
  int got = 0;
  // The second try serves a process that has the privilege where user namespaces are refused.
  if (syscall(SYS_unshare, CLONE_NEWUSER | CLONE_NEWNET) == 0 || syscall(SYS_unshare, CLONE_NEWNET) == 0)
    got |= kIsolationNamespace;
  // Without privileges the kernel accepts a filter only after no_new_privs is set. The filter
  // stays in force across execv.
  if (kAuditArch != 0 && prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
      syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, filter) == 0)
    got |= kIsolationSeccomp;
  return got;
}

void Limit(int resource, rlim_t value) {
  rlimit r{value, value};
  if (resource == RLIMIT_CPU) r.rlim_max = value + 1;  // SIGXCPU first, then SIGKILL a second later
  setrlimit(resource, &r);
}

// Never returns: it leaves by execv or by _exit, which skips the exit handlers and stream buffers
// copied from the server.
[[noreturn]] void Child(const char* program, int in, int out, const VerifierLimits& limits) {
  dup2(in, STDIN_FILENO);
  dup2(out, STDOUT_FILENO);
  int null = open("/dev/null", O_WRONLY);
  if (null >= 0) dup2(null, STDERR_FILENO);
  // Closes everything from descriptor 3 up, including the server's sockets. It follows the dup2
  // calls because the pipe ends are needed until then.
  syscall(SYS_close_range, 3u, ~0u, 0u);
  Limit(RLIMIT_CPU, static_cast<rlim_t>(limits.cpuSeconds));
  if (!kSanitized) Limit(RLIMIT_AS, static_cast<rlim_t>(limits.memoryBytes));
  Limit(RLIMIT_CORE, 0);
  Limit(RLIMIT_NOFILE, 64);
  Limit(RLIMIT_FSIZE, 64u << 20);
  setpriority(PRIO_PROCESS, 0, limits.niceness);
  // Zero means that neither isolation took hold, so the program is not started.
  if (IsolateNetwork(&Filter().program) == 0) _exit(kExitNoSandbox);
  char* const argv[] = {const_cast<char*>(program), nullptr};
  execv(program, argv);
  _exit(kExitNotStarted);
}

// Writes to a child that has gone must not raise SIGPIPE in the server: blocked in this thread and a pending
// one taken back.
class NoSigpipe {
 public:
  NoSigpipe() {
    sigemptyset(&_set);
    sigaddset(&_set, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &_set, &_old);
  }
  ~NoSigpipe() {
    timespec zero{0, 0};
    // Takes a pending SIGPIPE while it is still blocked; restoring the mask first would deliver it
    // at once.
    while (sigtimedwait(&_set, nullptr, &zero) > 0) {
    }
    pthread_sigmask(SIG_SETMASK, &_old, nullptr);
  }

 private:
  sigset_t _set, _old;
};

}  // namespace

VerifierReply VerifierProcess::Run(const std::string& program, const VerifierLimits& limits,
                                   const std::string& request, const std::atomic<bool>* cancel) {
  VerifierReply reply;
  int toChild[2], fromChild[2];
  // Close-on-exec keeps these ends out of programs started by other threads, where a stray write
  // end would hold back the end of file.
  if (pipe2(toChild, O_CLOEXEC) != 0) {
    reply.detail = "no pipe";
    return reply;
  }
  if (pipe2(fromChild, O_CLOEXEC) != 0) {
    close(toChild[0]);
    close(toChild[1]);
    reply.detail = "no pipe";
    return reply;
  }
  Filter();
  NoSigpipe guard;
  pid_t pid = fork();
  if (pid == 0) Child(program.c_str(), toChild[0], fromChild[1], limits);
  // The parent drops the child's ends. With its own copy of the write end open, the read below
  // would never see the end of the answer.
  close(toChild[0]);
  close(fromChild[1]);
  if (pid < 0) {
    close(toChild[1]);
    close(fromChild[0]);
    reply.detail = "fork failed";
    return reply;
  }
  // A request larger than the pipe's buffer must not block here while the child waits for its
  // answer to be read.
  fcntl(toChild[1], F_SETFL, O_NONBLOCK);

  using Clock = std::chrono::steady_clock;
  auto deadline = Clock::now() + std::chrono::seconds(limits.wallSeconds);
  std::string answer;
  std::size_t written = 0;
  int in = toChild[1], out = fromChild[0];
  bool timedOut = false, tooLong = false, cancelled = false;
  while (out >= 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
      timedOut = true;
      break;
    }
    if (cancel && cancel->load()) {
      cancelled = true;
      break;
    }
    left = std::min<long long>(left, 100);  // looks at `cancel` ten times a second
    pollfd fds[2];
    int n = 0;
    // Output is slot 0 and input, while open, slot 1, so fds[1] is looked at only when `in` is
    // valid.
    fds[n++] = {out, POLLIN, 0};
    if (in >= 0) fds[n++] = {in, POLLOUT, 0};
    // After EINTR the revents are still zero, so both blocks are skipped and the loop goes round
    // again.
    if (poll(fds, n, static_cast<int>(left)) < 0 && errno != EINTR) break;
    if (in >= 0 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
      ssize_t w = write(in, request.data() + written, request.size() - written);
      if (w > 0) written += static_cast<std::size_t>(w);
      // A broken pipe counts as all written: the child may answer without reading the whole
      // request.
      if (w < 0 && errno != EAGAIN && errno != EINTR) written = request.size();
      if (written >= request.size()) {
        // Closing is what tells the child that the request has ended; an empty request gets here
        // on the first write of 0 bytes.
        close(in);
        in = -1;
      }
    }
    if (fds[0].revents & (POLLIN | POLLERR | POLLHUP)) {
      char buffer[65536];
      ssize_t r = read(out, buffer, sizeof buffer);
      if (r > 0) {
        answer.append(buffer, static_cast<std::size_t>(r));
        // Tested after the append, so the answer may pass the limit by up to one buffer before the
        // run is stopped.
        if (answer.size() > limits.maxAnswerBytes) {
          tooLong = true;
          break;
        }
      } else if (r == 0 || (errno != EAGAIN && errno != EINTR)) {
        close(out);
        out = -1;
      }
    }
  }
  if (in >= 0) close(in);
  if (out >= 0) close(out);
  // The kill comes before wait4, which would otherwise wait for a child that is still running.
  if (timedOut || tooLong || cancelled) kill(pid, SIGKILL);
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
               static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  reply.cpuSeconds = cpu;
  // Checked first, because the kill above would otherwise read as a crash.
  if (cancelled) {
    reply.status = VerifierReply::Status::Cancelled;
    reply.detail = "the server is stopping";
    return reply;
  }
  // SIGXCPU at the soft limit, or SIGKILL at the hard one for a child that ignores it.
  bool cpuLimit = WIFSIGNALED(status) && (WTERMSIG(status) == SIGXCPU ||
                                          (WTERMSIG(status) == SIGKILL && cpu >= limits.cpuSeconds));
  // A SIGKILL after 3 of 20 CPU seconds is not the CPU limit (the kernel's out-of-memory killer
  // sends one too) and falls through to Crashed.
  if (timedOut || cpuLimit) {
    reply.status = VerifierReply::Status::TimedOut;
    reply.detail = timedOut ? "wall-clock limit" : "CPU limit";
    return reply;
  }
  if (WIFSIGNALED(status)) {
    reply.status = VerifierReply::Status::Crashed;
    reply.detail = tooLong ? "answer too long" : "signal " + std::to_string(WTERMSIG(status));
    return reply;
  }
  int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (code == kExitNoSandbox) {
    reply.status = VerifierReply::Status::NoSandbox;
    reply.detail = "no network isolation available";
    return reply;
  }
  if (code == kExitNotStarted) {
    reply.status = VerifierReply::Status::NotStarted;
    reply.detail = "cannot start " + program;
    return reply;
  }
  // With exceptions off, bad JSON gives a discarded value, which the next test catches.
  reply.answer = nlohmann::json::parse(answer, nullptr, false);
  if (code != 0 || reply.answer.is_discarded() || !reply.answer.is_object()) {
    reply.status = VerifierReply::Status::Crashed;
    reply.detail = code != 0 ? "exit status " + std::to_string(code) : "answer is not a JSON object";
    // Clears the discarded or unwanted value, so an answer is present only with status Answered.
    reply.answer = nullptr;
    return reply;
  }
  reply.status = VerifierReply::Status::Answered;
  return reply;
}

std::string VerifierProcess::Isolation() {
  static std::once_flag once;
  static std::string found;
  std::call_once(once, [] {
    Filter();
    pid_t pid = fork();
    // The exit status carries the isolation bits back; if the fork fails, `got` stays 0 and the
    // result is "none".
    if (pid == 0) _exit(IsolateNetwork(&Filter().program));
    int status = 0, got = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) got = WEXITSTATUS(status);
    if (got == (kIsolationNamespace | kIsolationSeccomp)) found = "network namespace and socket filter";
    else if (got == kIsolationNamespace) found = "network namespace";
    else if (got == kIsolationSeccomp) found = "socket filter";
    else found = "none";
  });
  return found;
}

}  // namespace umb
