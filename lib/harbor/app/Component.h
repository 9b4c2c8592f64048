#pragma once

#include <functional>
#include <string>

namespace harbor {

class TObject {
 public:
  virtual ~TObject() = default;
};

// Anything a window description can name.
class TComponent : public TObject {
 public:
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

 private:
  std::string name_;
};

using TNotifyEvent = std::function<void(TObject& Sender)>;

// What becomes of a window its user closes.
enum class TCloseAction { caNone, caHide, caFree, caMinimize };
using TCloseEvent = std::function<void(TObject& Sender, TCloseAction& Action)>;

}  // namespace harbor
