/*
 * Looks up published handlers and fields by exact name; a handler found is returned as a pointer
 * into this object's own map.
 */
#include "harbor/app/PublishedNames.h"

namespace harbor {

const TNotifyEvent* PublishedNames::FindNotifyHandler(const std::string& name) const {
  const auto found = notify_handlers_.find(name);
  return found == notify_handlers_.end() ? nullptr : &found->second;
}

const TCloseEvent* PublishedNames::FindCloseHandler(const std::string& name) const {
  const auto found = close_handlers_.find(name);
  return found == close_handlers_.end() ? nullptr : &found->second;
}

bool PublishedNames::BindField(TComponent& component) const {
  const auto found = fields_.find(component.Name());
  // A name without a field counts as success.
  return found == fields_.end() || found->second(component);
}

}  // namespace harbor
