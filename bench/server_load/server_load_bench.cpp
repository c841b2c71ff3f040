// getNewReleaseLevels at 50 keep-alive connections against umbrafen-server (a process of its own, over SQLite and,
// with UMB_TEST_POSTGRES, over PostgreSQL) and against nginx serving the same bytes as a static file, in the same
// run with the same load client; then 10,000 idle keep-alive connections held by the server and its memory.
// Usage: umb_server_load_bench [--seconds S] [--connections N] [--io-threads N]   (figures: bench/README.md)
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <utility>  // before Asio: Boost 1.74's awaitable.hpp uses std::exchange without it
#include <boost/asio.hpp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "load_client.h"
#include <nlohmann/json.hpp>
#include "server/crypto_utils.h"
#include "server/level_validator.h"
#include "server/server_core.h"
#ifdef UMB_HAVE_POSTGRES
#include "server/postgres/any_store_opener.h"
#endif

// Passed to posix_spawn so that the children get this process's environment.
extern char** environ;

namespace umb::bench {
namespace {

namespace fs = std::filesystem;
namespace net = boost::asio;

constexpr int kLevels = 500;
constexpr int kVoters = 20;

// Binding to port 0 makes the kernel choose an unused port. The acceptor closes on return, which
// releases the port for the child process started next.
int FreePort() {
  net::io_context io;
  net::ip::tcp::acceptor a(io, net::ip::tcp::endpoint(net::ip::make_address("127.0.0.1"), 0));
  return a.local_endpoint().port();
}

// One row of 200 cells. For i = 0, 67 cells are "_" and 133 are eight-character words, 1131
// characters in all before encoding.
std::string LevelText(int i) {
  std::string data;
  for (int c = 0; c < 200; ++c) data += (c + i) % 3 ? "00000001" : "_";
  return EncodeLevelText(R"({"objects":[],"tilemaps":[{"x0":0,"x1":199,"y0":0,"y1":0,"data":")" + data + R"("}],"bg":)" +
                             std::to_string(i % 4) + R"(,"sub_bg":[]})",
                         DefaultLevelKeyText());
}

// Levels with downloads and votes, so that each list record costs what it costs in use.
void Seed(const std::string& dbUrl) {
  ServerSettings s;
  s.dbUrl = dbUrl;
  s.pbkdf2Iterations = 1000;
  s.verifierPath = UMB_VERIFIER_DOUBLE;
#ifdef UMB_HAVE_POSTGRES
  s.openStore = OpenAnyStore;
#endif
  // A core inside this process, filled by direct calls without HTTP. It is destroyed when Seed
  // returns, before a server process opens the same database.
  ServerCore core(s);
  Player author = core.Identity().CreateAccount("author", "password1").player;
  std::vector<Player> voters;
  for (int v = 0; v < kVoters; ++v) voters.push_back(core.Identity().CreateAccount("voter" + std::to_string(v), "password1").player);
  for (int i = 0; i < kLevels; ++i) {
    std::string name = RandomHex(16) + std::to_string(1700000000 + i), text = LevelText(i);
    core.Storage().Put(name, text, author);
    std::string id = core.Functions().Call("shareLevel", {{"level_name", "Level " + std::to_string(i)}, {"content", name},
                                                          {"user_name", "author"}, {"size", text.size()}, {"old_id", ""},
                                                          {"uid", author.uid}, {"frames", 60},
                                                          {"recording", "10 down\n"}},
                                           author);
    core.Verification().RunOne();  // the verifier double trusts the run: the level is public
    // Steps of 1 to 4 give a level 20, 10, 7 or 5 voters, which makes 5250 downloads over the 500
    // levels.
    for (int v = 0; v < kVoters; v += 1 + i % 4) {
      core.Functions().Call("downloadLevel", {{"level_id", id}}, voters[v]);
      // Even levels get a mix of 0 and 1. On odd levels the step is 2 or 4, so v is even, i + v is
      // odd and every vote is 1.
      core.Functions().Call("rateLevel", {{"level_id", id}, {"rate", (i + v) % 2}}, voters[v]);
      core.Functions().Call("rateDiff", {{"level_id", id}, {"index", (i + v) % 3 + 1}}, voters[v]);
    }
  }
}

// Ties a process to a scope: the constructor starts it, and the destructor asks it to end and
// waits until it has. Callers rely on this to have one server gone before the next opens the same
// database.
class Child {
 public:
  explicit Child(std::vector<std::string> args) {
    // posix_spawn wants a null-terminated array of pointers. They point into args, which outlives
    // the call. The first argument must be a path, as PATH is not searched.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&_pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) _pid = -1;
  }
  ~Child() {
    // This check matters beyond skipping a failed start: kill with a pid of -1 would signal every
    // process this user may signal.
    if (_pid <= 0) return;
    kill(_pid, SIGTERM);
    waitpid(_pid, nullptr, 0);
  }
  int Pid() const { return _pid; }

 private:
  pid_t _pid = -1;
};

// One blocking request on a new connection: the answer's body (empty on failure).
std::string Fetch(int port, const std::string& request) {
  try {
    net::io_context io;
    net::ip::tcp::socket s(io);
    s.connect({net::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)});
    net::write(s, net::buffer(request));
    net::streambuf in;
    boost::system::error_code ec;
    // Reads until the server closes, so the end-of-file error is the normal outcome and goes into
    // ec instead of being thrown.
    net::read(s, in, ec);  // requests sent here ask the server to close
    std::string all(net::buffers_begin(in.data()), net::buffers_end(in.data()));
    auto body = all.find("\r\n\r\n");
    // The status code follows the nine characters of "HTTP/1.1 ". An answer shorter than that
    // makes compare throw, which the handler below turns into an empty result.
    return all.compare(9, 3, "200") == 0 && body != std::string::npos ? all.substr(body + 4) : std::string();
  } catch (const std::exception&) {
    return {};
  }
}

// Polls until the health request returns a body. A refused connection makes Fetch return an empty
// string, so the 500 tries with 20 ms pauses give a server at least 10 s to start.
bool WaitUp(int port) {
  for (int i = 0; i < 500; ++i) {
    if (!Fetch(port, "GET /v1/health HTTP/1.1\r\nHost: b\r\nConnection: close\r\n\r\n").empty()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// Resident memory in kB as Linux reports it: a line "VmRSS:    51200 kB" gives 51200, since atol
// skips the blanks and stops at the unit. The result is -1 if the process has no such entry.
long RssKb(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

// Fetch needs the closing form, because it reads until the connection ends. RunLoad takes the
// other one, as HTTP/1.1 connections stay open by default. The length of 2 is that of "{}".
std::string ListRequest(bool close) {
  return std::string("POST /v1/functions/getNewReleaseLevels HTTP/1.1\r\nHost: b\r\nContent-Type: application/json\r\n") +
         (close ? "Connection: close\r\n" : "") + "Content-Length: 2\r\n\r\n{}";
}

void Print(const std::string& what, const LoadResult& r, double reference) {
  std::printf("%-44s %10.0f req/s  p50 %6.2f ms  p99 %6.2f ms  failures %ld", what.c_str(), r.requestsPerSecond, r.p50Ms,
              r.p99Ms, r.failures);
  // A reference of 0 means there is no nginx rate to compare with, so the ratio is left out.
  if (reference > 0) std::printf("  = %.2f x nginx", r.requestsPerSecond / reference);
  std::printf("\n");
  std::fflush(stdout);
}

struct Options {
  double seconds = 5;
  int connections = 50;
  // Also used as the number of nginx workers, so that both servers run with the same parallelism.
  int ioThreads = 4;
  int clientThreads = 4;
};

/// One kind of request: what the server is asked, and the same answer bytes as nginx serves them.
struct Case {
  std::string name;
  std::string request;  // to umbrafen-server, keep-alive
  std::string file;     // nginx's copy of the answer
  // The body the server gave: it becomes the content of nginx's file and is what nginx's answer is
  // compared with.
  std::string bytes;
  double nginxRate = 0;
};

void MeasureServer(const Options& o, const std::string& store, const std::string& dbUrl, const std::vector<Case>& cases,
                   bool idleTest) {
  int port = FreePort();
  Child server({UMB_SERVER_BIN, "--listen", "127.0.0.1:" + std::to_string(port), "--db", dbUrl, "--quiet", "--io-threads",
                std::to_string(o.ioThreads), "--threads", "8", "--idle-timeout", "300", "--max-connections-per-address",
                "20000"});
  if (!WaitUp(port)) {
    std::cerr << "umbrafen-server did not come up over " << store << "\n";
    return;
  }
  for (const Case& c : cases) {
    LoadResult r = RunLoad(port, c.request, o.connections, o.clientThreads, 1.0, o.seconds);
    Print("umbrafen-server (" + store + "), " + c.name, r, c.nginxRate);
  }
  if (!idleTest) return;

  // Idle keep-alive connections: each has had one answer and stays open.
  constexpr int kIdle = 10000;
  // Taken after the load runs above, so memory the server gained in them is not charged to the
  // idle connections.
  long before = RssKb(server.Pid());
  net::io_context io;
  std::vector<std::unique_ptr<net::ip::tcp::socket>> idle;
  const std::string health = "GET /v1/health HTTP/1.1\r\nHost: b\r\n\r\n";
  int held = 0;
  for (int i = 0; i < kIdle; ++i) {
    auto s = std::make_unique<net::ip::tcp::socket>(io);
    boost::system::error_code ec;
    s->connect({net::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)}, ec);
    if (!ec) net::write(*s, net::buffer(health), ec);
    char buf[512];
    // Waits for an answer, so a connection counts as held once the server has served a request on
    // it.
    if (!ec) s->read_some(net::buffer(buf), ec);
    // The first error ends the loop, for instance when this process runs out of file descriptors;
    // the figures then refer to the number reached.
    if (ec) break;
    idle.push_back(std::move(s));
    ++held;
  }
  long heldKb = RssKb(server.Pid());
  std::this_thread::sleep_for(std::chrono::seconds(3));
  long laterKb = RssKb(server.Pid());
  LoadResult busy = RunLoad(port, cases[0].request, o.connections, o.clientThreads, 1.0, o.seconds);
  long afterLoadKb = RssKb(server.Pid());
  int alive = 0, sampled = 0;
  // Samples about a hundred connections spread over the whole range: 10,000 held give a step of
  // 101 and 100 samples, while 50 held give a step of 1 and are all tried. Adding 1 keeps the step
  // from being zero.
  for (int i = 0; i < held; i += held / 100 + 1, ++sampled) {
    boost::system::error_code ec;
    net::write(*idle[i], net::buffer(health), ec);
    char buf[512];
    if (!ec && idle[i]->read_some(net::buffer(buf), ec) > 0 && !ec) ++alive;
  }
  std::printf("idle keep-alive connections held: %d; server memory %ld kB before, %ld kB holding them "
              "(%.1f kB each), %ld kB 3 s later, %ld kB after a load run beside them; %d of %d sampled still answer\n",
              held, before, heldKb, held ? double(heldKb - before) / held : 0.0, laterKb, afterLoadKb, alive, sampled);
  Print("umbrafen-server (" + store + "), " + cases[0].name + ", beside them", busy, cases[0].nginxRate);
}

// Writes each case's bytes to a file, serves them with an nginx of its own and stores the rate in
// the case. It has to run before MeasureServer, which prints its ratios from those rates.
void MeasureNginx(const Options& o, std::vector<Case>& cases, const fs::path& dir) {
  const char* nginx = "/usr/sbin/nginx";
  if (access(nginx, X_OK) != 0) {
    std::printf("nginx not installed (scripts/install-deps.sh --bench): no reference run\n");
    return;
  }
  fs::create_directories(dir / "www");
  // The temporary stream closes at the end of the statement, so each file is complete before nginx
  // starts.
  for (const Case& c : cases) std::ofstream(dir / "www" / c.file, std::ios::binary) << c.bytes;
  int port = FreePort();
  std::string tmp = (dir / "tmp").string();
  std::ofstream conf(dir / "nginx.conf");
  // With "daemon off" nginx stays the process that Child started; otherwise that process would
  // exit and the destructor's signal would miss the real master. The pid file, logs and temporary
  // paths lie in the run's own directory, so no system directories need to be writable.
  conf << "daemon off; master_process on; worker_processes " << o.ioThreads << "; pid " << (dir / "nginx.pid").string()
       << "; error_log " << (dir / "error.log").string() << ";\n"
       << "events { worker_connections 4096; }\n"
       << "http { access_log off; keepalive_timeout 300s; tcp_nodelay on; sendfile on;\n"
       << "  client_body_temp_path " << tmp << "; proxy_temp_path " << tmp << "; fastcgi_temp_path " << tmp
       << "; uwsgi_temp_path " << tmp << "; scgi_temp_path " << tmp << ";\n"
       << "  server { listen 127.0.0.1:" << port << "; root " << (dir / "www").string() << ";\n"
       << "    location / { default_type application/json; } } }\n";
  // Closing writes out the buffered text; nginx reads the file as soon as it starts.
  conf.close();
  Child server({nginx, "-c", (dir / "nginx.conf").string(), "-p", dir.string(), "-e", (dir / "error.log").string()});
  for (Case& c : cases) {
    std::string get = "GET /" + c.file + " HTTP/1.1\r\nHost: b\r\n";
    // Stands in for WaitUp, and is stricter: it polls until nginx returns exactly the expected
    // bytes, with up to 250 pauses of 20 ms, or 5 s.
    for (int i = 0; i < 250 && Fetch(port, get + "Connection: close\r\n\r\n") != c.bytes; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    LoadResult r = RunLoad(port, get + "\r\n", o.connections, o.clientThreads, 1.0, o.seconds);
    Print("nginx 1.22, static file, " + c.name, r, 0);
    c.nginxRate = r.requestsPerSecond;
  }
}

}  // namespace
}  // namespace umb::bench

int main(int argc, char** argv) {
  using namespace umb::bench;
  // Writing to a socket whose other end has closed can raise SIGPIPE, which by default ends the
  // process. When it is ignored, the write reports an error that the code can handle. Child
  // processes inherit this setting.
  signal(SIGPIPE, SIG_IGN);
  Options o;
  // Arguments are taken in pairs of name and value. The bound i + 1 < argc skips a last name that
  // has no value, and unknown pairs are passed over.
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--seconds") o.seconds = std::atof(argv[i + 1]);
    else if (a == "--connections") o.connections = std::atoi(argv[i + 1]);
    else if (a == "--io-threads") o.ioThreads = std::atoi(argv[i + 1]);
  }
  fs::path dir = fs::temp_directory_path() / ("umb-load-" + umb::RandomHex(6));
  // Creates the run's directory too. It must exist before SQLite opens its file there, and nginx's
  // temporary paths point to the inner one.
  fs::create_directories(dir / "tmp");
  std::printf("%d connections, %d client loops, %d server event loops / nginx workers, %.0f s measured after 1 s\n",
              o.connections, o.clientThreads, o.ioThreads, o.seconds);
  std::string sqlite = "sqlite:" + (dir / "bench.sqlite").string();
  Seed(sqlite);
  // The reference needs the exact bytes: the server's own answers.
  std::vector<Case> cases = {{"getNewReleaseLevels", ListRequest(false), "new_levels.json", "", 0},
                             {"level file download", "", "level.bin", "", 0}};
  {
    int port = FreePort();
    // This server runs just to deliver the reference bytes. It ends with the enclosing block,
    // before MeasureServer starts another on the same database.
    Child server({UMB_SERVER_BIN, "--listen", "127.0.0.1:" + std::to_string(port), "--db", sqlite, "--quiet"});
    if (WaitUp(port)) cases[0].bytes = Fetch(port, ListRequest(true));
    // With exceptions turned off, an empty or malformed answer gives a discarded value. The case's
    // bytes then stay empty, and the check after this block reports it.
    auto list = nlohmann::json::parse(cases[0].bytes, nullptr, false);
    if (!list.is_discarded() && list.contains("result") && !list["result"].empty()) {
      std::string path = "/v1/storage/levels/" + list["result"][0]["data"].get<std::string>();
      // The same request in two forms: keep-alive for the load client, and closing for the single
      // Fetch that records the bytes.
      cases[1].request = "GET " + path + " HTTP/1.1\r\nHost: b\r\n\r\n";
      cases[1].bytes = Fetch(port, "GET " + path + " HTTP/1.1\r\nHost: b\r\nConnection: close\r\n\r\n");
    }
  }
  if (cases[0].bytes.empty() || cases[1].bytes.empty()) {
    std::cerr << "no answers from umbrafen-server\n";
    return 1;
  }
  std::printf("answers: list %zu bytes, level file %zu bytes\n", cases[0].bytes.size(), cases[1].bytes.size());
  MeasureNginx(o, cases, dir);
  MeasureServer(o, "SQLite", sqlite, cases, true);
#ifdef UMB_HAVE_POSTGRES
  // A variable that is set but empty counts as not set.
  if (const char* pg = std::getenv("UMB_TEST_POSTGRES"); pg && *pg) {
    std::string schema = "umb_load_" + umb::RandomHex(6);
    std::string url = std::string(pg) + (std::string(pg).find('?') == std::string::npos ? "?" : "&") +
                      "options=-csearch_path%3D" + schema;
    // The schema must exist before Seed connects, since the search_path in the URL (%3D is an
    // encoded "=") selects a schema without creating it.
    std::system(("psql '" + std::string(pg) + "' -qc 'CREATE SCHEMA " + schema + "' >/dev/null 2>&1").c_str());
    Seed(url);
    // The seeded file names differ per store: ask this store for its own first level file.
    std::vector<Case> pgCases = cases;
    {
      int port = FreePort();
      Child server({UMB_SERVER_BIN, "--listen", "127.0.0.1:" + std::to_string(port), "--db", url, "--quiet"});
      if (WaitUp(port)) {
        auto list = nlohmann::json::parse(Fetch(port, ListRequest(true)), nullptr, false);
        if (!list.is_discarded() && list.contains("result") && !list["result"].empty())
          pgCases[1].request = "GET /v1/storage/levels/" + list["result"][0]["data"].get<std::string>() +
                               " HTTP/1.1\r\nHost: b\r\n\r\n";
      }
    }
    // The copied cases keep their nginx rates, so these ratios refer to the same reference run as
    // those for SQLite.
    MeasureServer(o, "PostgreSQL", url, pgCases, false);
    // MeasureServer has ended its server by now, so the schema is no longer in use; CASCADE
    // removes the tables with it.
    std::system(("psql '" + std::string(pg) + "' -qc 'DROP SCHEMA " + schema + " CASCADE' >/dev/null 2>&1").c_str());
  }
#endif
  fs::remove_all(dir);
  return 0;
}
