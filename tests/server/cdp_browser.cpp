/*
 * Starts a headless Chromium as a child process and exchanges JSON messages with it over one
 * WebSocket. The constructor goes through stages (launch, port file, connection, page session),
 * and a stage that fails leaves its reason in _error and returns early, so Error() has to be
 * checked before use. Command sends a message and reads until the answer with the same id comes;
 * events that arrive meanwhile go to OnEvent, which fills the set Navigate waits on. There is no
 * reader thread, so events are noticed only while a call is reading.
 */
#include "cdp_browser.h"

#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace umb::test {
namespace {

namespace fs = std::filesystem;
namespace beast = boost::beast;
namespace net = boost::asio;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr auto kStartLimit = std::chrono::seconds(30);
constexpr auto kCommandLimit = std::chrono::seconds(30);

// Gathers six bits per character and emits a byte once eight are there. Characters outside the
// alphabet, '=' included, are skipped, and fewer than eight bits left at the end are dropped. For
// "TQ==", 19 and 16 give 1232 in 12 bits; shifted right by 4 that is 77, 'M', and four bits
// remain.
std::string Base64Decode(const std::string& in) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  std::string out;
  int bits = 0, acc = 0;
  for (char c : in) {
    int v = value(c);
    if (v < 0) continue;
    acc = (acc << 6) | v;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((acc >> bits) & 0xFF));
    }
  }
  return out;
}

}  // namespace

// The stream is built on io, so io has to be declared first and destroyed last. The calls are all
// synchronous, so nothing runs the io_context.
struct CdpBrowser::Socket {
  net::io_context io;
  beast::websocket::stream<net::ip::tcp::socket> ws{io};
};

std::string CdpBrowser::FindChromium() {
  if (const char* env = std::getenv("UMB_CHROMIUM"); env && *env) return env;
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin";
  for (const char* name : {"chromium", "chromium-browser"}) {
    std::size_t pos = 0;
    // The <= lets an empty last entry be tried too; after the last one, pos is size + 1 and the
    // loop ends. For "/a:/b" pos goes 0, 3, 6. An empty entry leaves the bare name, which means
    // the current directory.
    while (pos <= dirs.size()) {
      std::size_t colon = dirs.find(':', pos);
      if (colon == std::string::npos) colon = dirs.size();
      fs::path candidate = fs::path(dirs.substr(pos, colon - pos)) / name;
      if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
      pos = colon + 1;
    }
  }
  return {};
}

CdpBrowser::CdpBrowser(const std::string& executable) {
  // The process id separates test processes running at once, and the clock value separates
  // browsers started by the same process.
  _profileDir = (fs::temp_directory_path() / ("umb-chromium-" + std::to_string(getpid()) + "-" +
                                              std::to_string(Clock::now().time_since_epoch().count())))
                    .string();
  fs::create_directories(_profileDir);
  std::vector<std::string> args = {executable,
                                   "--headless",
                                   "--disable-gpu",
                                   "--disable-quic",
                                   "--no-first-run",
                                   "--disable-background-networking",
                                   "--disable-component-update",
                                   "--disable-sync",
                                   "--user-data-dir=" + _profileDir,
                                   "--remote-debugging-port=0",
                                   "about:blank"};
  // Chromium will not start as root with its sandbox; as any other user it keeps it.
  if (geteuid() == 0) args.insert(args.end() - 1, "--no-sandbox");
  _pid = fork();
  if (_pid == 0) {
    std::string log = _profileDir + "/chromium.log";
    FILE* f = std::fopen(log.c_str(), "w");
    if (f) {
      // Standard output and error go to the log in the profile folder, which the start error below
      // points to.
      dup2(fileno(f), 1);
      dup2(fileno(f), 2);
    }
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only when execv fails. _exit ends the child without running the exit handlers or
    // flushing the stdio buffers it copied from the test process.
    _exit(127);
  }
  if (_pid < 0) {
    _error = "cannot start " + executable;
    return;
  }

  // The browser writes its port and path here once it listens.
  std::string port, path;
  auto deadline = Clock::now() + kStartLimit;
  while (Clock::now() < deadline) {
    std::ifstream in(_profileDir + "/DevToolsActivePort");
    if (in && std::getline(in, port) && std::getline(in, path) && !port.empty() && !path.empty()) break;
    // A file caught half written can give a port without a path. Clearing it makes an empty port
    // after the loop mean that the time ran out.
    port.clear();
    int status = 0;
    if (waitpid(_pid, &status, WNOHANG) == _pid) {
      // waitpid has already reaped the child, so the destructor must not signal this number, which
      // the system may give to another process.
      _pid = -1;
      _error = "chromium exited at start (see " + _profileDir + "/chromium.log)";
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (port.empty()) {
    _error = "chromium did not open its debugging port";
    return;
  }
  try {
    _socket = std::make_unique<Socket>();
    net::ip::tcp::endpoint ep(net::ip::make_address("127.0.0.1"), static_cast<unsigned short>(std::stoi(port)));
    _socket->ws.next_layer().connect(ep);
    // A browser that stops answering fails the read instead of hanging the test.
    timeval tv{static_cast<time_t>(kCommandLimit.count()), 0};
    setsockopt(_socket->ws.next_layer().native_handle(), SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    // A screenshot arrives as base64 inside a single message, which can exceed Beast's default
    // limit.
    _socket->ws.read_message_max(64 * 1024 * 1024);
    _socket->ws.handshake("127.0.0.1:" + port, path);
  } catch (const std::exception& e) {
    _error = std::string("cannot reach chromium: ") + e.what();
    return;
  }
  // While _session is empty, Command addresses the browser itself, which is where targets are
  // created and attached. With "flatten", the page's messages share this socket and are told apart
  // by their sessionId.
  json target = Command("Target.createTarget", {{"url", "about:blank"}});
  if (!target.contains("targetId")) {
    _error = "no page: " + target.dump();
    return;
  }
  json attached = Command("Target.attachToTarget", {{"targetId", target["targetId"]}, {"flatten", true}});
  if (!attached.contains("sessionId")) {
    _error = "cannot attach: " + attached.dump();
    return;
  }
  // From here on Command adds the session, so the two enables reach the page. Without Page.enable,
  // neither the load event nor the dialog event would be sent.
  _session = attached["sessionId"];
  Command("Page.enable");
  Command("Runtime.enable");
}

CdpBrowser::~CdpBrowser() {
  if (_socket) {
    beast::error_code ec;
    _socket->ws.next_layer().close(ec);
  }
  if (_pid > 0) {
    kill(_pid, SIGTERM);
    int status = 0;
    // Gives the browser up to 100 waits of 50 ms, about five seconds, to end by itself. If this
    // loop reaps it, the next waitpid returns -1, not 0, and SIGKILL is left out.
    for (int i = 0; i < 100 && waitpid(_pid, &status, WNOHANG) == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (waitpid(_pid, &status, WNOHANG) == 0) {
      kill(_pid, SIGKILL);
      waitpid(_pid, &status, 0);
    }
  }
  std::error_code ec;
  // Comes after the browser has ended, since it writes to this folder. The error_code form keeps a
  // failed removal from throwing out of the destructor.
  fs::remove_all(_profileDir, ec);
}

bool CdpBrowser::ReadMessage(json* message) {
  beast::flat_buffer buffer;
  beast::error_code ec;
  _socket->ws.read(buffer, ec);
  if (ec) {
    _error = "chromium connection: " + ec.message();
    return false;
  }
  *message = json::parse(beast::buffers_to_string(buffer.data()), nullptr, false);
  return true;
}

// Writes its dialog reply directly instead of through Command, whose nested read loop could
// swallow the answer an outer Command is waiting for. The reply takes an id of its own, so the
// outer loop passes over the browser's answer to it.
void CdpBrowser::OnEvent(const json& m) {
  std::string method = m.value("method", "");
  _events.insert(method);
  if (method == "Page.javascriptDialogOpening") {
    ++_dialogs;
    // Answered at once, or the page would wait for it.
    json reply = {{"id", _nextId++}, {"method", "Page.handleJavaScriptDialog"}, {"params", {{"accept", true}}},
                  {"sessionId", _session}};
    beast::error_code ec;
    _socket->ws.write(net::buffer(reply.dump()), ec);
  }
}

// Returns the "result" object, {"error": ...} when the browser refuses, or an empty object when
// there is no connection or no answer in time. Callers therefore test for the member they need.
json CdpBrowser::Command(const std::string& method, const json& params) {
  if (!_socket) return json::object();
  int id = _nextId++;
  json msg = {{"id", id}, {"method", method}, {"params", params}};
  if (!_session.empty()) msg["sessionId"] = _session;
  beast::error_code ec;
  _socket->ws.write(net::buffer(msg.dump()), ec);
  if (ec) return json::object();
  auto deadline = Clock::now() + kCommandLimit;
  json m;
  while (Clock::now() < deadline && ReadMessage(&m)) {
    if (m.contains("method")) {
      OnEvent(m);
      continue;
    }
    if (m.value("id", -1) != id) continue;
    if (m.contains("error")) return json{{"error", m["error"]}};
    return m.value("result", json::object());
  }
  return json::object();
}

bool CdpBrowser::Navigate(const std::string& url) {
  // Has to come before the command: the load event may arrive while Command is still reading for
  // its answer, and erasing later would lose it. In that case the loop below has nothing to wait
  // for.
  _events.erase("Page.loadEventFired");
  json r = Command("Page.navigate", {{"url", url}});
  // A failed load can still carry a frameId, with errorText beside it, so both are checked.
  if (!r.contains("frameId") || r.contains("errorText")) return false;
  auto deadline = Clock::now() + kCommandLimit;
  json m;
  while (!_events.count("Page.loadEventFired") && Clock::now() < deadline && ReadMessage(&m))
    if (m.contains("method")) OnEvent(m);
  return _events.count("Page.loadEventFired") != 0;
}

json CdpBrowser::Evaluate(const std::string& expression) {
  // returnByValue asks for the value itself as JSON rather than a handle to an object in the page.
  // An undefined result has no "value" member and also comes back as null.
  json r = Command("Runtime.evaluate", {{"expression", expression}, {"returnByValue", true}});
  if (r.contains("exceptionDetails") || !r.contains("result")) return nullptr;
  return r["result"].value("value", json());
}

bool CdpBrowser::SetViewport(int width, int height, bool mobile) {
  json r = Command("Emulation.setDeviceMetricsOverride",
                   {{"width", width}, {"height", height}, {"deviceScaleFactor", 1}, {"mobile", mobile}});
  return !r.contains("error");
}

bool CdpBrowser::Screenshot(const std::string& pngPath) {
  json metrics = Command("Page.getLayoutMetrics");
  json params = {{"format", "png"}, {"captureBeyondViewport", true}};
  // The clip covers the full content in CSS pixels. Without these metrics the screenshot is
  // requested with no clip.
  if (metrics.contains("cssContentSize")) {
    const json& size = metrics["cssContentSize"];
    params["clip"] = {{"x", 0}, {"y", 0}, {"width", size.value("width", 0.0)}, {"height", size.value("height", 0.0)},
                      {"scale", 1}};
  }
  json r = Command("Page.captureScreenshot", params);
  if (!r.contains("data")) return false;
  std::ofstream out(pngPath, std::ios::binary);
  out << Base64Decode(r["data"].get<std::string>());
  return static_cast<bool>(out);
}

}  // namespace umb::test
