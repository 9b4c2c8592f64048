#pragma once

#include <exception>
#include <string>

namespace harbor {

// Every failure a user can meet is one of these: the class names its kind,
// the message is the text the user is shown.
class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const std::string& Message() const { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

class EFOpenError : public Exception {
 public:
  using Exception::Exception;
};

class EReadError : public Exception {
 public:
  using Exception::Exception;
  EReadError() : Exception("Stream read error") {}
};

class EInvalidGraphic : public Exception {
 public:
  using Exception::Exception;
  EInvalidGraphic() : Exception("Bitmap image is not valid") {}
};

class EOSError : public Exception {
 public:
  EOSError(int code, const std::string& system_text);
};

class EOutOfMemory : public Exception {
 public:
  EOutOfMemory() : Exception("Out of memory") {}
};

// A window description that names something the program does not know.
class EDescriptionError : public Exception {
 public:
  using Exception::Exception;
};

}  // namespace harbor
