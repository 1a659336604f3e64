#pragma once
// The network neighbourhood through libsmbclient: smb:// lists the
// workgroups and domains, smb://WORKGROUP its servers, smb://SERVER its
// disk shares. Opening a container fetches its whole listing in a child
// process (libsmbclient fetches it in one go anyway); the caller waits for
// it at most NetworkTimeout() and, when its token is cancelled, kills the
// child and returns at once. The batches are then served from memory.

#include "platform/network/network_enumerator.h"

namespace outrig::platform {

class SmbNetworkEnumerator final : public NetworkEnumerator {
 public:
  EnumStatus Open(const NetworkResource* container, const CancelToken& cancel,
                  std::unique_ptr<NetworkEnumeration>& out) override;
};

NetworkEnumerator& SmbNetwork();
// Makes SmbNetwork() the process's Network(); called once at start.
void InstallSmbNetwork();

}  // namespace outrig::platform
