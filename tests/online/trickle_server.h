#pragma once
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace umb::test {

/// A loopback HTTP server that answers every request with 200 and the length of `body`, sends only the first
/// `sent` bytes of it, and then either closes the connection (a server lost mid-transfer) or holds it open until
/// Release() or the end (a transfer stalled part-way).
class TrickleServer {
 public:
  TrickleServer(std::string body, std::size_t sent, bool closeAfterSending)
      : _body(std::move(body)), _sent(std::min(sent, _body.size())), _close(closeAfterSending) {
    _listen = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(_listen, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(_listen, 8);
    socklen_t n = sizeof a;
    ::getsockname(_listen, reinterpret_cast<sockaddr*>(&a), &n);
    _port = ntohs(a.sin_port);
    _thread = std::thread([this] { Serve(); });
  }
  ~TrickleServer() {
    _stop = true;
    _thread.join();
    Release();
    ::close(_listen);
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port); }
  /// Closes the held connections: their transfers end at once.
  void Release() {
    std::lock_guard lock(_mutex);
    for (int fd : _held) ::close(fd);
    _held.clear();
  }

 private:
  void Serve() {
    while (!_stop) {
      pollfd p{_listen, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      int fd = ::accept(_listen, nullptr, nullptr);
      if (fd < 0) continue;
      // The request's head; its content does not matter.
      std::string head;
      char buf[1024];
      while (head.find("\r\n\r\n") == std::string::npos && !_stop) {
        pollfd q{fd, POLLIN, 0};
        if (::poll(&q, 1, 20) <= 0) continue;
        ssize_t got = ::recv(fd, buf, sizeof buf, 0);
        if (got <= 0) break;
        head.append(buf, static_cast<std::size_t>(got));
      }
      std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                          std::to_string(_body.size()) + "\r\n\r\n" + _body.substr(0, _sent);
      ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
      if (_close) {
        ::close(fd);
      } else {
        std::lock_guard lock(_mutex);
        _held.push_back(fd);
      }
    }
  }

  std::string _body;
  std::size_t _sent;
  bool _close;
  int _listen = -1;
  int _port = 0;
  std::atomic<bool> _stop{false};
  std::mutex _mutex;
  std::vector<int> _held;
  std::thread _thread;
};

}  // namespace umb::test
