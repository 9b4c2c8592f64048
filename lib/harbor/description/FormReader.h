#pragma once

#include <set>
#include <span>
#include <string>
#include <string_view>

#include "harbor/core/Resources.h"
#include "harbor/app/Component.h"

namespace harbor {

class TForm;
struct Description;
struct DescriptionObject;

// Makes form from the window description description_name in resources
// (pictures it names come from there too): reads it into the form, scales
// the controls to the display's font, makes the window and runs OnCreate.
// Throws EDescriptionError naming the file and line of anything unknown.
void LoadForm(TForm& form, std::span<const Resource> resources,
              std::string_view description_name);

// Reads a window description into form: its own settings, its controls and
// timers in the order given, each bound to the form's published field of
// its name as it is made, and events bound to the form's published
// handlers. The one class the form lets build it.
class FormReader {
 public:
  FormReader(TForm& form, std::span<const Resource> resources, const Description& description);

  void Read();
  // Makes the form's window once it is read and scaled.
  void CreateWindow();

  TNotifyEvent NotifyHandler(const std::string& name) const;
  TCloseEvent CloseHandler(const std::string& name) const;
  std::span<const Resource> Resources() const { return resources_; }

 private:
  void ReadChild(const DescriptionObject& object);
  template <class C, class Setting>
  void ReadObject(const DescriptionObject& object, C& component,
                  void (*apply)(C&, const Setting&));

  TForm& form_;
  std::span<const Resource> resources_;
  const Description& description_;
  std::set<std::string> names_;
};

}  // namespace harbor
