/*
 * Lets a test build a form from a description text and see which of its handlers ran. The
 * constructor publishes component fields and handlers by name, adds the text to the resources as
 * Test.form and loads the form from there. From then on the handlers count their calls or note the
 * time, and two of them go on to run a function the test has set.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "harbor/core/Exceptions.h"
#include "harbor/core/Resources.h"
#include "harbor/display/headless/HeadlessDisplay.h"
#include "harbor/app/Application.h"
#include "harbor/app/Form.h"
#include "harbor/description/FormReader.h"
#include "harbor/app/Image.h"
#include "harbor/app/Timer.h"
#include "support/TestDisplay.h"

namespace harbor::testing {

inline Resource TextResource(std::string_view name, std::string_view text) {
  return {name, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}};
}

// A form made from a description given by the test, with handlers that
// record their calls and run what the test hands them.
class TTestForm : public TForm {
 public:
  TTestForm(TApplication& application, std::string description,
            std::vector<Resource> extra = {})
      : TForm(application, "TTestForm"), description_(std::move(description)) {
    // Published before LoadForm below, so that the names are known when the description refers to
    // them.
    Publish("Image1", Image1);
    Publish("Image2", Image2);
    Publish("Timer1", Timer1);
    Publish("Tick", &TTestForm::Tick);
    Publish("Activate", &TTestForm::Activate);
    Publish("Create", &TTestForm::Create);
    Publish("Closing", &TTestForm::Closing);
    // Reads the member, because the parameter has already been moved from.
    extra.push_back(TextResource("Test.form", description_));
    LoadForm(*this, extra, "Test.form");
  }

  TImage* Image1 = nullptr;
  TImage* Image2 = nullptr;
  TTimer* Timer1 = nullptr;

  std::vector<Milliseconds> TickTimes;
  int Activations = 0;
  int Creations = 0;
  int Closes = 0;
  std::function<void()> OnTick;
  std::function<void()> OnActivated;

  void Tick(TObject&) {
    // Noted before OnTick runs, so the entry is there even if the test's function throws.
    TickTimes.push_back(Elapsed());
    if (OnTick) OnTick();
  }
  void Activate(TObject&) {
    ++Activations;
    if (OnActivated) OnActivated();
  }
  void Create(TObject&) { ++Creations; }
  void Closing(TObject&, TCloseAction&) { ++Closes; }

 private:
  Milliseconds Elapsed() {
    // The cast is unchecked: the application must run on a HeadlessDisplay.
    auto& display = static_cast<HeadlessDisplay&>(Application().GetDisplay());
    return display.Elapsed();
  }

  std::string description_;
};

}  // namespace harbor::testing
