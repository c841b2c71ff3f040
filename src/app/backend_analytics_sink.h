/*
 * Forwards events and screen changes directly to the backend, holding nothing back here. The
 * shared pointer keeps the backend alive as long as the sink, and it must not be null because both
 * methods call through it.
 */
#pragma once
#include <memory>
#include <string>

#include "platform/backend/backend.h"
#include "services/analytics/analytics_sink.h"

namespace umb {

/// Sends the game's analytics events to the backend's analytics stream.
class BackendAnalyticsSink : public IAnalyticsSink {
 public:
  explicit BackendAnalyticsSink(std::shared_ptr<Backend> backend) : _backend(std::move(backend)) {}
  void LogEvent(const std::string& name, const nlohmann::ordered_json& params) override {
    _backend->LogEvent(name, params);
  }
  void SetCurrentScreen(const std::string& screenName, const std::string& screenClass) override {
    _backend->SetCurrentScreen(screenName, screenClass);
  }

 private:
  std::shared_ptr<Backend> _backend;
};

}  // namespace umb
