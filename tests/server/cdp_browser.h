#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace umb::test {

/// Headless Chromium driven over its DevTools protocol (JSON over a WebSocket): pages loaded to their load
/// event, script dialogs (alert) counted and dismissed, expressions evaluated and screenshots written.
class CdpBrowser {
 public:
  /// UMB_CHROMIUM, else chromium or chromium-browser on PATH; empty when there is none.
  static std::string FindChromium();

  explicit CdpBrowser(const std::string& executable);
  ~CdpBrowser();
  CdpBrowser(const CdpBrowser&) = delete;
  CdpBrowser& operator=(const CdpBrowser&) = delete;

  /// Empty when the browser runs and a page is attached; else why not.
  const std::string& Error() const { return _error; }

  bool Navigate(const std::string& url);
  /// The value of a JavaScript expression in the page (null when it throws).
  nlohmann::json Evaluate(const std::string& expression);
  /// A phone (`mobile`: touch, its viewport rules) or a desktop window of this size in CSS pixels.
  bool SetViewport(int width, int height, bool mobile);
  /// The whole page, not only what fits the viewport.
  bool Screenshot(const std::string& pngPath);
  int DialogsOpened() const { return _dialogs; }

 private:
  struct Socket;
  nlohmann::json Command(const std::string& method, const nlohmann::json& params = nlohmann::json::object());
  bool ReadMessage(nlohmann::json* message);
  void OnEvent(const nlohmann::json& message);

  int _pid = -1;
  std::string _profileDir;
  std::unique_ptr<Socket> _socket;
  std::string _session;
  int _nextId = 1;
  int _dialogs = 0;
  std::set<std::string> _events;
  std::string _error;
};

}  // namespace umb::test
