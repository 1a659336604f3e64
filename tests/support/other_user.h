#pragma once
// Running a program of the build as another user. The build may lie in a
// folder only its owner may enter (a clone in a folder made by mktemp -d),
// so that user runs a copy of the program and of the build's libraries it
// loads, in a temporary folder every user may enter.

#include <string>
#include <vector>

namespace outrig::test {

// The words that run a copy of `program` as user nobody (setpriv, then env
// with LD_LIBRARY_PATH naming the copy's folder, then the copy); the
// arguments follow. The copy is made once per test program and removed when
// it ends.
std::vector<std::string> AsNobody(const std::string& program);

}  // namespace outrig::test
