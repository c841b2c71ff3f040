/*
 * Puts a steady HTTP load on a local port and condenses the answer times into a rate and two
 * percentiles. RunLoad deals the connections out over one event loop per thread; each connection
 * then cycles through write, head, body and timing until the stop flag is seen or an error ends
 * it. Pending handlers hold a shared_ptr to their connection, which is what keeps it alive.
 * Latencies and failures are collected per loop without a lock, since one thread runs each loop
 * and RunLoad reads the results after joining.
 */
#include "load_client.h"

#include <algorithm>
#include <atomic>
#include <utility>  // before Asio: Boost 1.74's awaitable.hpp uses std::exchange without it
#include <boost/asio.hpp>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace umb::bench {
namespace {

namespace net = boost::asio;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;

// The request and the time window are set before the threads start and are then just read. The
// stop flag changes while they run, so it is atomic.
struct Shared {
  std::string request;
  Clock::time_point measureFrom, measureTo;
  std::atomic<bool> stop{false};
};

class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(net::io_context& io, Shared& shared, std::vector<float>& latencies, long& failures)
      : _socket(io), _shared(shared), _latencies(latencies), _failures(failures) {}

  void Start(const tcp::endpoint& at) {
    _at = at;
    _socket.async_connect(at, [self = shared_from_this()](boost::system::error_code ec) {
      if (ec) return self->Fail();
      self->_socket.set_option(tcp::no_delay(true));
      self->Send();
    });
  }

 private:
  void Send() {
    if (_shared.stop) return;
    _sent = Clock::now();
    net::async_write(_socket, net::buffer(_shared.request), [self = shared_from_this()](boost::system::error_code ec, std::size_t) {
      if (ec) return self->Fail();
      self->ReadHead();
    });
  }

  void ReadHead() {
    // The read may take in part or all of the body as well; n counts up to and including the blank
    // line, and the rest stays in _in.
    net::async_read_until(_socket, _in, "\r\n\r\n", [self = shared_from_this()](boost::system::error_code ec, std::size_t n) {
      if (ec) return self->Fail();
      std::string head(net::buffers_begin(self->_in.data()), net::buffers_begin(self->_in.data()) + static_cast<long>(n));
      self->_in.consume(n);
      std::size_t length = 0;
      std::string lower = head;
      std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      // The number starts after the 15 characters of "content-length:", and stoul skips the space.
      // Without the header the length stays 0.
      if (auto at = lower.find("content-length:"); at != std::string::npos) length = std::stoul(lower.substr(at + 15));
      bool ok = head.compare(9, 3, "200") == 0;
      bool close = lower.find("connection: close") != std::string::npos;
      std::size_t have = self->_in.size();
      if (have >= length) return self->Done(length, ok, close);
      // Asks for just the missing part: with 300 of 1000 body bytes already buffered, 700 more.
      net::async_read(self->_socket, self->_in, net::transfer_exactly(length - have),
                      [self, length, ok, close](boost::system::error_code e, std::size_t) {
                        if (e) return self->Fail();
                        self->Done(length, ok, close);
                      });
    });
  }

  void Done(std::size_t length, bool ok, bool close) {
    _in.consume(length);
    auto now = Clock::now();
    // A request sent during warm-up or answered after the window counts neither as an answer nor
    // as a failure.
    if (_sent >= _shared.measureFrom && now <= _shared.measureTo) {
      if (ok) _latencies.push_back(std::chrono::duration<float, std::micro>(now - _sent).count());
      else ++_failures;
    }
    if (close) return Reconnect();
    Send();
  }

  // Starts no new operation, so the connection drops out for the rest of the run.
  void Fail() {
    if (!_shared.stop) ++_failures;
  }

  // Servers end a kept-alive connection after so many requests (nginx and umbrafen-server after 1000, by
  // default): a client connects again, and so does this one.
  void Reconnect() {
    boost::system::error_code ec;
    _socket.close(ec);
    // Bytes left from the old connection would otherwise be parsed as the start of the next
    // answer.
    _in.consume(_in.size());
    Start(_at);
  }

  tcp::socket _socket;
  Shared& _shared;
  std::vector<float>& _latencies;
  long& _failures;
  net::streambuf _in;
  Clock::time_point _sent;
  tcp::endpoint _at;
};

}  // namespace

LoadResult RunLoad(int port, const std::string& request, int connections, int threads, double warmup, double seconds) {
  Shared shared;
  shared.request = request;
  auto start = Clock::now();
  shared.measureFrom = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(warmup));
  shared.measureTo = shared.measureFrom + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  std::vector<std::unique_ptr<net::io_context>> loops;
  std::vector<std::vector<float>> latencies(threads);
  std::vector<long> failures(threads, 0);
  tcp::endpoint at(net::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port));
  for (int t = 0; t < threads; ++t) loops.push_back(std::make_unique<net::io_context>(1));
  for (int c = 0; c < connections; ++c) {
    int t = c % threads;
    std::make_shared<Connection>(*loops[t], shared, latencies[t], failures[t])->Start(at);
  }
  std::vector<std::thread> runners;
  // The extra 200 ms let requests in flight finish, while the deadline keeps an unanswered one
  // from blocking the join.
  for (int t = 0; t < threads; ++t) runners.emplace_back([&, t] { loops[t]->run_until(shared.measureTo + std::chrono::milliseconds(200)); });
  std::this_thread::sleep_until(shared.measureTo);
  shared.stop = true;
  for (auto& r : runners) r.join();

  std::vector<float> all;
  LoadResult out;
  for (int t = 0; t < threads; ++t) {
    all.insert(all.end(), latencies[t].begin(), latencies[t].end());
    out.failures += failures[t];
  }
  std::sort(all.begin(), all.end());
  out.answers = static_cast<long>(all.size());
  out.requestsPerSecond = static_cast<double>(all.size()) / seconds;
  if (!all.empty()) {
    out.p50Ms = all[all.size() / 2] / 1000.0;
    // Latencies are in microseconds, hence the division. With 1000 sorted samples this picks index
    // 990.
    out.p99Ms = all[std::min(all.size() - 1, all.size() * 99 / 100)] / 1000.0;
  }
  return out;
}

}  // namespace umb::bench
