#pragma once
// How long any one network operation may take before the system gives up on
// it: reading another computer's file, opening a network container. Set with
// the environment variable OUTRIG_NETWORK_TIMEOUT_MS (milliseconds, 100 to
// 60000); 3000 when it is unset or not a number in that range.

#include <chrono>
#include <optional>
#include <string>

namespace outrig::platform {

inline constexpr std::chrono::milliseconds kDefaultNetworkTimeout{3000};
inline constexpr const char* kNetworkTimeoutVariable = "OUTRIG_NETWORK_TIMEOUT_MS";

std::chrono::milliseconds NetworkTimeout();
// The value of a setting text, or nullopt when it is not a valid one.
std::optional<std::chrono::milliseconds> ParseNetworkTimeout(const std::string& text);

}  // namespace outrig::platform
