#pragma once

#include <functional>
#include <map>
#include <string>

#include "harbor/app/Component.h"

namespace harbor {

// What a program's form class publishes by name for its window description
// to bind: the handlers of events, and the fields that get the controls and
// timers of their names.
class PublishedNames {
 public:
  void AddNotifyHandler(std::string name, TNotifyEvent handler) {
    notify_handlers_[std::move(name)] = std::move(handler);
  }
  void AddCloseHandler(std::string name, TCloseEvent handler) {
    close_handlers_[std::move(name)] = std::move(handler);
  }
  template <class C>
  void AddField(std::string name, C*& field) {
    fields_[std::move(name)] = [&field](TComponent& component) {
      auto* typed = dynamic_cast<C*>(&component);
      if (typed) field = typed;
      return typed != nullptr;
    };
  }

  // Null for a name nothing was published under.
  const TNotifyEvent* FindNotifyHandler(const std::string& name) const;
  const TCloseEvent* FindCloseHandler(const std::string& name) const;
  // Sets the field of the component's name, if one was published; false
  // when that field is for another class.
  bool BindField(TComponent& component) const;

 private:
  std::map<std::string, TNotifyEvent> notify_handlers_;
  std::map<std::string, TCloseEvent> close_handlers_;
  std::map<std::string, std::function<bool(TComponent&)>> fields_;
};

}  // namespace harbor
