/*
 * Reads the network time-out from the environment on each call and falls back to the default when
 * the text is missing or refused.
 */
#include "platform/network/network_timeout.h"

#include <cstdlib>

namespace outrig::platform {

std::optional<std::chrono::milliseconds> ParseNetworkTimeout(const std::string& text) {
  constexpr long kMin = 100, kMax = 60000;
  // Six digits at most keep value from overflowing: "003000" gives 3000, while "100000" passes
  // here but fails the range check.
  if (text.empty() || text.size() > 6) return std::nullopt;
  long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < kMin || value > kMax) return std::nullopt;
  return std::chrono::milliseconds(value);
}

std::chrono::milliseconds NetworkTimeout() {
  const char* text = std::getenv(kNetworkTimeoutVariable);
  if (!text) return kDefaultNetworkTimeout;
  return ParseNetworkTimeout(text).value_or(kDefaultNetworkTimeout);
}

}  // namespace outrig::platform
