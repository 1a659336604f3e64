/*
 * Keeps one current cancel token per thread. Each scope remembers the token it replaced and puts
 * it back, so nested scopes must end in reverse order.
 */
#include "platform/network/network_cancel.h"

namespace outrig::platform {
namespace {

thread_local const CancelToken* t_current = nullptr;

}  // namespace

NetworkCancelScope::NetworkCancelScope(const CancelToken& token) : previous_(t_current) { t_current = &token; }

NetworkCancelScope::~NetworkCancelScope() { t_current = previous_; }

const CancelToken* CurrentNetworkCancel() { return t_current; }

}  // namespace outrig::platform
