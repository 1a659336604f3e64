// The SMB reader and enumerator where no network is needed: refusals that
// never reach libsmbclient.
#include <gtest/gtest.h>

#include "platform/network/network_enumerator.h"
#include "platform/smb/smb_file_system.h"
#include "platform/smb/smb_network_enumerator.h"
#include "platform/smb/smb_session.h"
#include "tests/support/installed.h"

namespace outrig::platform {
namespace {

TEST(SmbFileSystem, EveryChangingCallFails) {
  SmbFileSystem files;
  // Each pair of backslashes in the literal is one character, so the path is \\PC7\ZEQ\Zeq.ini.
  const std::string p = "\\\\PC7\\ZEQ\\Zeq.ini";
  EXPECT_TRUE(files.IsReadOnly(p));
  EXPECT_FALSE(files.ClearReadOnly(p));
  EXPECT_FALSE(files.CopyFile(p, "\\\\PC7\\ZEQ\\Zeq.bak", true));
  EXPECT_FALSE(files.MakeFolder("\\\\PC7\\ZEQ\\New"));
  EXPECT_EQ(files.ReplaceFile(p, "x"), FileError::AccessDenied);
  // Failure here is a null lock, so a caller must test the pointer before it relies on holding the
  // file.
  EXPECT_EQ(files.LockForUpdate(p), nullptr);
  EXPECT_FALSE(files.SetCurrentFolder("\\\\PC7\\ZEQ"));
  EXPECT_EQ(files.CurrentFolder(), "");
  EXPECT_EQ(files.TemporaryFolder(), "");
}

TEST(SmbFileSystem, PathsThatNameNoFileAreNotFound) {
  SmbFileSystem files;
  // Each path fails on a different point: a server with no share, a climb through "..", an empty
  // server name, and a line break inside a name.
  for (const char* p : {"\\\\PC7", "\\\\PC7\\ZEQ\\..\\..\\etc\\passwd", "\\\\\\ZEQ\\Zeq.ini", "\\\\PC7\\ZEQ\\a\nb"}) {
    // Filled beforehand so that a read which clears or partly writes the buffer before it fails is
    // noticed.
    std::string bytes = "unchanged";
    EXPECT_EQ(files.ReadFile(p, bytes, nullptr), FileError::NotFound) << p;
    EXPECT_EQ(bytes, "unchanged") << p;
    EXPECT_FALSE(files.Stat(p).exists) << p;
    EXPECT_FALSE(files.CanOpenForReading(p)) << p;
  }
}

TEST(SmbFileSystem, InstallingRoutesNetworkPathsToIt) {
  // The guard's constructor runs InstallSmbFiles and its destructor calls SetRemoteFiles with an
  // empty value, so later tests don't inherit the SMB layer.
  const test::Installed<SetRemoteFiles> installed(test::Installer{InstallSmbFiles});
  EXPECT_EQ(RemoteFiles(), &SmbFiles());
}

TEST(SmbErrors, ErrnoReadsAsAFileError) {
  struct Case {
    int error;
    FileError expected;
  };
  const Case cases[] = {
      {ENOENT, FileError::NotFound},    {EACCES, FileError::AccessDenied},      {EPERM, FileError::AccessDenied},
      {ETIMEDOUT, FileError::TimedOut}, {ECONNREFUSED, FileError::Unreachable}, {EHOSTUNREACH, FileError::Unreachable},
      {EISDIR, FileError::IsFolder},    {ENAMETOOLONG, FileError::NameTooLong}, {EIO, FileError::Io},
      {ENOMEM, FileError::Io},
  };
  // Several errno values may share one result: EACCES and EPERM both give AccessDenied, EIO and
  // ENOMEM both give Io. The number is printed because the loop would otherwise hide which case
  // failed.
  for (const auto& c : cases) EXPECT_EQ(FileErrorFromErrno(c.error), c.expected) << "errno " << c.error;
}

TEST(SmbNetworkEnumerator, ContainersThatHoldNoListAreRefusedAtOnce) {
  SmbNetworkEnumerator network;
  CancelToken cancel;
  std::unique_ptr<NetworkEnumeration> out;
  const NetworkResource cases[] = {
      {DisplayType::Share, false, "\\\\PC7\\ZEQ", ""}, {DisplayType::Generic, true, "whatever", ""},
      {DisplayType::Server, true, "PC7", ""},  // not in network form
      {DisplayType::Server, true, "\\\\PC7\\ZEQ", ""}, {DisplayType::Domain, true, "", ""},
  };
  // The Server entries fail for opposite reasons: "PC7" lacks the leading backslashes, while
  // \\PC7\ZEQ goes one level too deep and names a share. The Domain entry has an empty name.
  for (const auto& c : cases) {
    EXPECT_EQ(network.Open(&c, cancel, out), EnumStatus::NotFound) << c.remoteName;
    EXPECT_EQ(out, nullptr) << c.remoteName;
  }
}

TEST(SmbNetworkEnumerator, ACancelledWalkOpensNothing) {
  SmbNetworkEnumerator network;
  CancelToken cancel;
  // Cancelled before Open is called, so the expected status can only come from the token being
  // checked, not from a walk that was interrupted midway.
  cancel.Cancel();
  std::unique_ptr<NetworkEnumeration> out;
  EXPECT_EQ(network.Open(nullptr, cancel, out), EnumStatus::Cancelled);
  EXPECT_EQ(out, nullptr);
}

TEST(Network, WithoutAnEnumeratorTheTopCannotBeOpened) {
  SetNetwork(nullptr);
  CancelToken cancel;
  std::unique_ptr<NetworkEnumeration> out;
  EXPECT_EQ(Network().Open(nullptr, cancel, out), EnumStatus::Failed);
  EXPECT_EQ(out, nullptr);
  const test::Installed<SetNetwork> installed(test::Installer{InstallSmbNetwork});
  EXPECT_EQ(&Network(), &SmbNetwork());
}

}  // namespace
}  // namespace outrig::platform
