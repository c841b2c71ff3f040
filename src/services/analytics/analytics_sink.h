#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace umb {

/// Where analytics events go: the backend's analytics stream once connected.
class IAnalyticsSink {
 public:
  virtual ~IAnalyticsSink() = default;
  virtual void LogEvent(const std::string& name, const nlohmann::ordered_json& params) = 0;
  virtual void SetCurrentScreen(const std::string& screenName, const std::string& screenClass) = 0;
};

}  // namespace umb
