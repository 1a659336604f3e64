#pragma once
// The answers of SMB calls made in a child process (child_call.h), as bytes:
// numbers as 8 bytes, texts behind their length. Only ever read by the
// process that forked the writer, so the layout is the machine's own.

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

namespace outrig::platform::wire {

class Writer {
 public:
  Writer& Number(std::int64_t value) {
    char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    out_.append(bytes, sizeof bytes);
    return *this;
  }
  Writer& Text(const std::string& text) {
    Number(static_cast<std::int64_t>(text.size()));
    out_ += text;
    return *this;
  }
  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
};

// Every read fails once the bytes run out or do not fit; callers check ok().
class Reader {
 public:
  explicit Reader(const std::string& in) : in_(in) {}
  std::int64_t Number() {
    std::int64_t value = 0;
    if (!ok_ || in_.size() - pos_ < sizeof value) {
      ok_ = false;
      return 0;
    }
    std::memcpy(&value, in_.data() + pos_, sizeof value);
    pos_ += sizeof value;
    return value;
  }
  std::string Text() {
    const std::int64_t size = Number();
    if (!ok_ || size < 0 || static_cast<std::uint64_t>(size) > in_.size() - pos_) {
      ok_ = false;
      return {};
    }
    std::string text = in_.substr(pos_, static_cast<std::size_t>(size));
    pos_ += static_cast<std::size_t>(size);
    return text;
  }
  bool failed() const { return !ok_; }
  // Everything read, and all of it fitted.
  bool ok() const { return ok_ && pos_ == in_.size(); }

 private:
  const std::string& in_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

}  // namespace outrig::platform::wire
