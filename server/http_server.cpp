/*
 * Accepts TCP connections, spreads them over several single-threaded event loops and hands each to
 * an HTTP session, plain or TLS. Accepting runs on the first loop alone: it checks the connection
 * limits, posts the socket to the loop that will own it, and arms the next accept. The per-address
 * count is taken on admission and given back by a callback when the session ends. Stop keeps an
 * order: close the acceptor and the idle sessions, wait for the open count to reach zero, stop the
 * workers, then stop and join the loops.
 */
#include "server/http_server.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <unordered_map>

#include "server/http_session.h"

namespace umb {
namespace {
namespace net = boost::asio;
namespace beast = boost::beast;
using tcp = net::ip::tcp;
}  // namespace

struct HttpServer::Impl {
  // One event loop with its own thread. Handlers of one loop never overlap, so what belongs to a
  // single loop needs no lock.
  struct Loop {
    net::io_context context{1};
    std::optional<net::executor_work_guard<net::io_context::executor_type>> guard;
    std::thread thread;
  };

  const ServerSettings& settings;
  FairWorkQueue workers;
  HttpSessionHost host;
  std::optional<net::ssl::context> tls;
  std::mutex peersMutex;
  std::unordered_map<std::string, int> peers;  // open connections by address
  // Loops last among the members: they go first, and sessions they still hold find everything above alive.
  std::vector<std::unique_ptr<Loop>> loops;
  // The acceptor and the timer use the first loop's context, so they are declared after the loops
  // and destroyed before them.
  std::optional<tcp::acceptor> acceptor;
  std::optional<net::steady_timer> acceptPause;
  std::size_t nextLoop = 0;
  bool running = false;
  std::optional<net::ip::address> proxy;

  Impl(const Router& router, const ServerSettings& s, std::function<void(const std::string&)> log)
      : settings(s),
        workers(s.threads, static_cast<std::size_t>(std::max(1, s.maxQueued)),
                static_cast<std::size_t>(std::max(1, s.maxQueuedPerAddress))),
        host(router, s, workers, std::move(log)) {
    // A setting of zero or less means one loop per hardware thread, within 1 to 8: 16 threads give
    // 8 loops, and an unknown count, reported as 0, gives 1.
    int n = s.ioThreads > 0 ? s.ioThreads : static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    for (int i = 0; i < n; ++i) loops.push_back(std::make_unique<Loop>());
    // Sessions index this by their loop's number, so there must be one set per loop before the
    // first connection arrives.
    host.perLoop.resize(loops.size());
    if (!s.trustedProxy.empty()) {
      beast::error_code ec;
      proxy = net::ip::make_address(s.trustedProxy, ec);
      if (ec) throw std::runtime_error("--trusted-proxy needs an IP address: " + s.trustedProxy);
    }
    // Undoes one Admit. A session may end on a worker thread as well as on a loop, hence the
    // mutex; an address that falls to zero is erased, so the map does not grow with past visitors.
    host.onEnded = [this](const std::string& peer) {
      std::lock_guard lock(peersMutex);
      auto it = peers.find(peer);
      if (it != peers.end() && --it->second <= 0) peers.erase(it);
    };
    if (!s.certFile.empty() || !s.keyFile.empty()) {
      if (s.certFile.empty() || s.keyFile.empty()) throw std::runtime_error("TLS needs both --cert and --key");
      tls.emplace(net::ssl::context::tls_server);
      tls->set_options(net::ssl::context::default_workarounds | net::ssl::context::no_sslv2 |
                       net::ssl::context::no_sslv3 | net::ssl::context::no_tlsv1 | net::ssl::context::no_tlsv1_1);
      beast::error_code ec;
      tls->use_certificate_chain_file(s.certFile, ec);
      if (!ec) tls->use_private_key_file(s.keyFile, net::ssl::context::pem, ec);
      if (ec) throw std::runtime_error("cannot load TLS certificate or key: " + ec.message());
    }
  }

  // A trusted load balancer carries many clients: it counts but is not held to the per-address bound.
  bool Admit(const std::string& peer, bool unbounded = false) {
    if (host.open.load() >= settings.maxConnections) return false;
    std::lock_guard lock(peersMutex);
    // Looking up a new address inserts it with 0, so a refusal at 0 (a limit of 0) has to take the
    // entry out again.
    int& n = peers[peer];
    if (!unbounded && n >= settings.maxConnectionsPerAddress) {
      if (n == 0) peers.erase(peer);
      return false;
    }
    ++n;
    return true;
  }

  // Waits for one connection and calls itself again from the handler. Loops take turns: with 3 of
  // them the accepts go to 0, 1, 2, 0. The socket belongs to the target's context but the handler
  // runs on the acceptor's, so nextLoop and the acceptor stay on one thread.
  void Accept() {
    int index = static_cast<int>(nextLoop++ % loops.size());
    Loop& target = *loops[index];
    acceptor->async_accept(target.context, [this, &target, index](beast::error_code ec, tcp::socket socket) {
      if (ec == net::error::operation_aborted || !acceptor->is_open()) return;
      if (ec) {
        // Out of descriptors or a similar pressure: wait a little instead of spinning on the error.
        acceptPause->expires_after(std::chrono::milliseconds(50));
        acceptPause->async_wait([this](beast::error_code e) {
          if (!e && acceptor->is_open()) Accept();
        });
        return;
      }
      beast::error_code e;
      auto remote = socket.remote_endpoint(e);
      std::string peer = e ? std::string("?") : AddressKey(remote.address().to_string());
      bool fromProxy = !e && proxy && remote.address() == *proxy;
      if (host.stopping || !Admit(peer, fromProxy)) {
        socket.close(e);
      } else {
        socket.set_option(tcp::no_delay(true), e);
        // The session is built on the loop that owns it, since its Start adds it to that loop's
        // set without a lock.
        net::post(target.context, [this, index, peer, fromProxy, s = std::move(socket)]() mutable {
          if (tls)
            std::make_shared<TlsHttpSession>(beast::ssl_stream<beast::tcp_stream>(std::move(s), *tls), host, index, peer,
                                             fromProxy)
                ->Start();
          else
            std::make_shared<PlainHttpSession>(beast::tcp_stream(std::move(s)), host, index, peer, fromProxy)->Start();
        });
      }
      Accept();
    });
  }
};

HttpServer::HttpServer(const Router& router, const ServerSettings& settings, std::function<void(const std::string&)> log)
    : _impl(std::make_unique<Impl>(router, settings, std::move(log))) {}

HttpServer::~HttpServer() { Stop(); }

bool HttpServer::Tls() const { return _impl->tls.has_value(); }

int HttpServer::OpenConnections() const { return _impl->host.open.load(); }

int HttpServer::Start() {
  Impl& m = *_impl;
  const ServerSettings& s = m.settings;
  net::io_context& first = m.loops.front()->context;
  beast::error_code ec;
  tcp::resolver resolver(first);
  auto found = resolver.resolve(s.listenHost, std::to_string(s.port), tcp::resolver::passive, ec);
  std::string where = s.listenHost + ":" + std::to_string(s.port);
  if (ec || found.empty()) throw std::runtime_error("cannot listen on " + where + ": " + ec.message());
  tcp::endpoint endpoint = found.begin()->endpoint();
  m.acceptor.emplace(first);
  m.acceptPause.emplace(first);
  // SO_REUSEADDR only: a second server must not share the port silently.
  m.acceptor->open(endpoint.protocol(), ec);
  if (!ec) m.acceptor->set_option(net::socket_base::reuse_address(true), ec);
  if (!ec) m.acceptor->bind(endpoint, ec);
  if (!ec) m.acceptor->listen(net::socket_base::max_listen_connections, ec);
  if (ec) {
    m.acceptor.reset();
    throw std::runtime_error("cannot listen on " + where + ": " + ec.message());
  }
  // With port 0 the system picks one, so the real port is read back from the socket.
  int port = m.acceptor->local_endpoint().port();
  for (auto& loop : m.loops) {
    loop->guard.emplace(loop->context.get_executor());
    loop->thread = std::thread([l = loop.get()] { l->context.run(); });
  }
  net::post(first, [&m] { m.Accept(); });
  m.running = true;
  return port;
}

void HttpServer::Stop() {
  Impl& m = *_impl;
  // The destructor calls Stop again after an explicit one, and a server that never started has no
  // acceptor to close; both return here.
  if (!m.running) return;
  m.running = false;
  m.host.stopping = true;
  net::post(m.loops.front()->context, [&m] {
    beast::error_code ec;
    m.acceptor->close(ec);
    m.acceptPause->cancel();
  });
  for (std::size_t i = 0; i < m.loops.size(); ++i) {
    net::post(m.loops[i]->context, [&m, i] {
      auto sessions = m.host.perLoop[i];  // a copy: closing edits the set
      for (HttpSessionBase* s : sessions) s->CloseIfIdle();
    });
  }
  // Requests read in full finish and are answered; a bound keeps a stuck peer from holding the stop forever.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(m.settings.writeTimeoutSeconds + 5);
  while (m.host.open.load() > 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  m.workers.Stop();
  for (auto& loop : m.loops) {
    // Dropping the guard alone would leave run() waiting for sessions that outlasted the deadline;
    // stop() makes it return regardless.
    loop->guard.reset();
    loop->context.stop();
  }
  for (auto& loop : m.loops)
    if (loop->thread.joinable()) loop->thread.join();
}

}  // namespace umb
