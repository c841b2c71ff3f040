// umbrafen-server: the game's backend. See docs/server.md.
#include <csignal>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "server/api_error.h"
#include "server/umb_server.h"
#include "server/verifier_locator.h"
#ifdef UMB_HAVE_POSTGRES
#include "server/postgres/any_store_opener.h"
#endif

namespace {

const char* const kUsage =
    "usage:\n"
    "  umbrafen-server [serve] [--listen ADDR:PORT] [--db sqlite:PATH|postgresql://...] [--cert FILE --key FILE]\n"
    "                  [--threads N] [--io-threads N] [--pbkdf2-iterations N] [--max-body BYTES] [--max-cloud-copy BYTES]\n"
    "                  [--request-timeout S] [--idle-timeout S] [--max-connections N] [--max-connections-per-address N]\n"
    "                  [--trusted-proxy ADDR] [--limit NAME=COUNT/SECONDS[/BURST]|NAME=off]... [--level-keys-file FILE]\n"
    "                  [--verifier PROGRAM] [--verifier-processes N] [--quiet]\n"
    "  umbrafen-server config set KEY VALUE [--db URL]\n"
    "  umbrafen-server config unset KEY [--db URL]\n"
    "  umbrafen-server config list [--db URL]\n"
    "  umbrafen-server analytics [--db URL]\n"
    "  umbrafen-server reports [--db URL]\n"
    "  umbrafen-server hide LEVEL_ID [--db URL]\n"
    "  umbrafen-server unhide LEVEL_ID [--db URL]\n";

// Returns 2, so a script can tell a wrong command line from a command that failed, which gives 1.
// An empty error prints the usage text alone, as --help does.
int Usage(const std::string& error) {
  if (!error.empty()) std::cerr << "umbrafen-server: " << error << "\n";
  std::cerr << kUsage;
  return 2;
}

// Accepts the text only if the whole of it is a number within lo..hi. For "80x" stoll reads 80 but
// used is 2 of 3 characters, so it is refused. Empty or overflowing text makes stoll throw, which
// also ends as false, and *out is written on success only.
bool ParseInt(const std::string& text, long long lo, long long hi, long long* out) {
  try {
    std::size_t used = 0;
    long long v = std::stoll(text, &used);
    if (used != text.size() || v < lo || v > hi) return false;
    *out = v;
    return true;
  } catch (...) {
    return false;
  }
}

// Runs the server until SIGTERM or SIGINT arrives. The main thread does nothing but wait, so the
// shutdown below is ordinary code and not a signal handler with its restrictions.
int Serve(umb::ServerSettings settings) {
  // Block the stop signals before any thread starts so that only sigwait below receives them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  // New threads inherit this mask. If it were set after Start, a worker could receive SIGTERM and
  // the default action would end the process without Stop.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // Writing to a connection the client has closed then fails with an error instead of ending the
  // process.
  std::signal(SIGPIPE, SIG_IGN);

  umb::UmbServer server(std::move(settings));
  server.Start();
  // Prints only the part of the database URL before the first colon, such as "postgresql", because
  // the rest may hold a password. The settings are read back from the core since the local copy
  // was moved from.
  std::cerr << "umbrafen-server: listening on " << server.Url() << " (store: " << server.Core().Settings().dbUrl.substr(0, server.Core().Settings().dbUrl.find(':')) << ")\n";
  int sig = 0;
  sigwait(&stopSignals, &sig);
  std::cerr << "umbrafen-server: stopping (signal " << sig << ")\n";
  server.Stop();
  std::cerr << "umbrafen-server: stopped\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> positional;
  umb::ServerSettings settings;
  // Loopback by default: other machines can connect only once --listen names another address.
  settings.listenHost = "127.0.0.1";
  settings.port = 8080;
#ifdef UMB_HAVE_POSTGRES
  settings.openStore = umb::OpenAnyStore;
#endif
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the argument after the current option and moves i onto it, so the loop does not read
    // the value as an option again. At the end of the list it returns false and leaves the output
    // unchanged.
    auto next = [&](std::string* out) {
      if (i + 1 >= argc) return false;
      *out = argv[++i];
      return true;
    };
    std::string v;
    long long n = 0;
    if (a == "--listen") {
      if (!next(&v)) return Usage("--listen needs ADDR:PORT");
      // Splits at the last colon, because an IPv6 host contains colons itself: "[::1]:8080" gives
      // host "[::1]" and port 8080.
      auto colon = v.rfind(':');
      if (colon == std::string::npos || !ParseInt(v.substr(colon + 1), 0, 65535, &n)) return Usage("bad --listen " + v);
      settings.listenHost = v.substr(0, colon);
      settings.port = static_cast<int>(n);
    } else if (a == "--db") {
      if (!next(&settings.dbUrl)) return Usage("--db needs a URL");
    } else if (a == "--cert") {
      if (!next(&settings.certFile)) return Usage("--cert needs a file");
    } else if (a == "--key") {
      if (!next(&settings.keyFile)) return Usage("--key needs a file");
    } else if (a == "--threads") {
      // ParseInt runs only if next found a value, so a missing number and a bad one end in the
      // same message. The options below with numbers follow this pattern.
      if (!next(&v) || !ParseInt(v, 1, 256, &n)) return Usage("--threads needs 1..256");
      settings.threads = static_cast<int>(n);
    } else if (a == "--io-threads") {
      if (!next(&v) || !ParseInt(v, 1, 64, &n)) return Usage("--io-threads needs 1..64");
      settings.ioThreads = static_cast<int>(n);
    } else if (a == "--request-timeout") {
      if (!next(&v) || !ParseInt(v, 1, 3600, &n)) return Usage("--request-timeout needs 1..3600 seconds");
      // One option sets both directions, so reading a request and writing its answer get the same
      // time.
      settings.readTimeoutSeconds = settings.writeTimeoutSeconds = static_cast<int>(n);
    } else if (a == "--idle-timeout") {
      if (!next(&v) || !ParseInt(v, 1, 3600, &n)) return Usage("--idle-timeout needs 1..3600 seconds");
      settings.idleTimeoutSeconds = static_cast<int>(n);
    } else if (a == "--max-connections") {
      if (!next(&v) || !ParseInt(v, 1, 10000000, &n)) return Usage("--max-connections needs 1..10000000");
      settings.maxConnections = static_cast<int>(n);
    } else if (a == "--max-connections-per-address") {
      if (!next(&v) || !ParseInt(v, 1, 10000000, &n)) return Usage("--max-connections-per-address needs 1..10000000");
      settings.maxConnectionsPerAddress = static_cast<int>(n);
    } else if (a == "--trusted-proxy") {
      if (!next(&settings.trustedProxy)) return Usage("--trusted-proxy needs an address");
    } else if (a == "--limit") {
      std::string error;
      // Apply explains a bad limit through error. If the value is missing altogether, Apply never
      // runs, error stays empty and the general text is shown. The option may be repeated, each
      // time changing the same limits.
      if (!next(&v) || !settings.limits.Apply(v, &error)) return Usage(error.empty() ? "--limit needs NAME=..." : error);
    } else if (a == "--pbkdf2-iterations") {
      if (!next(&v) || !ParseInt(v, 1000, 10000000, &n)) return Usage("--pbkdf2-iterations needs 1000..10000000");
      settings.pbkdf2Iterations = static_cast<int>(n);
    } else if (a == "--max-body") {
      // 64ll << 20 is 67108864, the upper end named in the message. The lower end, 4096, equals
      // the bound of the small-body API routes, so the smallest setting does not shrink them.
      if (!next(&v) || !ParseInt(v, 4096, 64ll << 20, &n)) return Usage("--max-body needs 4096..67108864");
      settings.maxBodyBytes = static_cast<std::size_t>(n);
    } else if (a == "--max-cloud-copy") {
      if (!next(&v) || !ParseInt(v, 4096, 64ll << 20, &n)) return Usage("--max-cloud-copy needs 4096..67108864");
      settings.maxCloudCopyBytes = static_cast<std::size_t>(n);
    } else if (a == "--level-keys-file") {
      // A file rather than an argument, so that the list does not show in the process table.
      if (!next(&v)) return Usage("--level-keys-file needs a file");
      std::ifstream in(v);
      std::stringstream ss;
      ss << in.rdbuf();
      std::string list = ss.str();
      while (!list.empty() && (list.back() == '\n' || list.back() == '\r' || list.back() == ' ')) list.pop_back();
      // The stream is bad here if the file could not be opened, and that is refused like a
      // malformed list. Trailing line ends and spaces were removed above, so a file saved by an
      // editor still parses.
      if (!in || !umb::ParseLevelKeyList(list, &settings.levelKeyText))
        return Usage("--level-keys-file must hold 30 numbers separated by commas: " + v);
    } else if (a == "--verifier") {
      if (!next(&settings.verifierPath)) return Usage("--verifier needs a program");
    } else if (a == "--verifier-processes") {
      if (!next(&v) || !ParseInt(v, 1, 64, &n)) return Usage("--verifier-processes needs 1..64");
      settings.verifierProcesses = static_cast<int>(n);
    } else if (a == "--quiet") {
      settings.logRequests = false;
    } else if (a == "--help" || a == "-h") {
      return Usage("");
    } else if (a.rfind("--", 0) == 0) {
      return Usage("unknown option " + a);
    } else {
      // Command words are collected apart from the options, so "--db URL config list" and "config
      // list --db URL" mean the same.
      positional.push_back(a);
    }
  }

  // Searches for the verifier only if --verifier did not name one; a path given by hand is not
  // replaced.
  if (settings.verifierPath.empty()) {
#ifdef UMB_VERIFIER_BUILD_PATH
    settings.verifierPath = umb::VerifierLocator::Find(umb::VerifierLocator::ProgramFolder(), {UMB_VERIFIER_BUILD_PATH});
#else
    settings.verifierPath = umb::VerifierLocator::Find(umb::VerifierLocator::ProgramFolder());
#endif
  }

  try {
    // No command at all means serve, so the program starts the server with options alone.
    if (positional.empty() || positional[0] == "serve") {
      if (positional.size() > 1) return Usage("serve takes no arguments");
      return Serve(settings);
    }
    if (positional[0] == "config") {
      // The maintenance commands build a ServerCore on the chosen store without an UmbServer, so
      // they open no listening port of their own.
      umb::ServerCore core(settings);
      // The count includes the word "config" itself: config, set, KEY and VALUE make 4. A value
      // with spaces must therefore be quoted in the shell to arrive as one argument.
      if (positional.size() == 4 && positional[1] == "set") {
        core.Config().Set(positional[2], positional[3]);
        std::cout << positional[2] << " set\n";
        return 0;
      }
      if (positional.size() == 3 && positional[1] == "unset") {
        core.Config().Unset(positional[2]);
        std::cout << positional[2] << " unset\n";
        return 0;
      }
      if (positional.size() == 2 && positional[1] == "list") {
        for (const auto& [k, val] : core.Config().All()) std::cout << k << " = " << val << "\n";
        return 0;
      }
      return Usage("config set KEY VALUE | config unset KEY | config list");
    }
    if (positional[0] == "analytics" && positional.size() == 1) {
      umb::ServerCore core(settings);
      std::cout << "day         count  event\n";
      std::int64_t total = 0;
      for (const auto& row : core.Analytics().Summary()) {
        // Event names are stored with at most 40 characters and days with 10, so a row fits well
        // within the buffer.
        char line[256];
        std::snprintf(line, sizeof line, "%-10s %6lld  %s\n", row.day.c_str(), static_cast<long long>(row.count), row.name.c_str());
        std::cout << line;
        total += row.count;
      }
      std::cout << "total " << total << "\n";
      return 0;
    }
    if (positional[0] == "reports" && positional.size() == 1) {
      umb::ServerCore core(settings);
      auto levels = core.Moderation().Reports();
      std::cout << "level                 open  answered  hidden  name (author): reasons\n";
      for (const auto& l : levels) {
        std::string reasons;
        for (const auto& [reason, count] : l.reasons)
          reasons += (reasons.empty() ? "" : ", ") + reason + " " + std::to_string(count);
        char line[128];
        // Only the fixed columns go through the buffer. Name, author and reasons are free text and
        // are streamed below, where their length cannot cut the line short.
        std::snprintf(line, sizeof line, "%-20s %5lld %9lld  %-6s  ", l.id.c_str(), static_cast<long long>(l.open),
                      static_cast<long long>(l.answered), l.hidden ? "yes" : "no");
        std::cout << line << l.name << " (" << l.author << "): " << (reasons.empty() ? "-" : reasons) << "\n";
        // 22 spaces place the reason to the right of the 20 characters wide id column.
        if (l.hidden) std::cout << std::string(22, ' ') << l.hiddenReason << "\n";
      }
      std::cout << levels.size() << " reported level" << (levels.size() == 1 ? "" : "s") << "\n";
      return 0;
    }
    if ((positional[0] == "hide" || positional[0] == "unhide") && positional.size() == 2) {
      umb::ServerCore core(settings);
      bool hide = positional[0] == "hide";
      // Both calls return false when the level does not exist, which gives exit status 1 and no
      // output on stdout.
      if (!(hide ? core.Moderation().Hide(positional[1]) : core.Moderation().Unhide(positional[1]))) {
        std::cerr << "umbrafen-server: no level " << positional[1] << "\n";
        return 1;
      }
      std::cout << positional[1] << (hide ? " hidden\n" : " shown again; its open reports are answered\n");
      return 0;
    }
    // Also reached by analytics, reports, hide and unhide with a wrong number of arguments, since
    // the count is part of their conditions.
    return Usage("unknown command " + positional[0]);
  } catch (const umb::ApiError& e) {
    // Failures while opening the store or starting the server end up here or in the next handler,
    // as one line on stderr and not as an abort. ApiError derives from std::exception, so it has
    // to be caught first.
    std::cerr << "umbrafen-server: " << e.what() << "\n";
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "umbrafen-server: " << e.what() << "\n";
    return 1;
  }
}
