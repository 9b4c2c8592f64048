#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "harbor/display/Display.h"
#include "harbor/app/Form.h"
#include "harbor/app/MessageLoop.h"
#include "harbor/text/FontFallback.h"

namespace harbor {

// The title an application takes from its program file's name: the name
// without its folder, cut at its first full stop, every character after the
// first in lower case.
std::string ApplicationTitle(std::string_view program_path);

// The program's own file, as the system started it; argv0 where the system
// can't tell.
std::string ProgramFilePath(const char* argv0);

// The application object: it makes the forms, runs the message loop until
// the main form is closed, and reports every exception that escapes a
// handler in the failure message box.
class TApplication {
 public:
  TApplication(Display& display, std::string_view program_path);
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  const std::string& Title() const { return title_; }
  // The icon of the application's windows, in title bars and task lists;
  // the program gives it before it makes its forms. None while empty.
  TBitmap& Icon() { return icon_; }
  const TBitmap& Icon() const { return icon_; }
  Display& GetDisplay() { return display_; }
  MessageLoop& Loop() { return loop_; }

  // Makes a form of class F; the first one made is the main form.
  template <class F, class... Args>
  F& CreateForm(Args&&... args) {
    auto form = std::make_unique<F>(*this, std::forward<Args>(args)...);
    F& ref = *form;
    forms_.push_back(std::move(form));
    if (!main_form_) main_form_ = &ref;
    return ref;
  }
  TForm* MainForm() const { return main_form_; }

  // Shows the main form in the start state and runs the loop until the
  // application is told to end. Returns the exit code: 0, or 1 when the
  // display went away. The forms, their windows and timers go with the
  // application object.
  int Run(ShowState start = ShowState::Normal);
  // Tells the loop to end when it next looks.
  void Terminate() { terminated_ = true; }

  // The failure message box: a modal box over the main form that the loop
  // keeps ticking behind. Returns when the user has dismissed it. Its text
  // also goes to standard error as one line, after the title.
  void ShowException(const std::exception& error);
  void MessageBox(const std::string& text);

  // A form's window got the focus.
  void FormActivated(TForm& form);

  // Told the text of every message box as it comes up, before it runs.
  std::function<void(const std::string& text)> OnMessageShown;

 private:
  Display& display_;
  std::string title_;
  TBitmap icon_;
  // The faces the failure box's text falls back on, kept as long as the
  // program runs: looked up for the first box that needs them.
  FontFallback fallback_;
  MessageLoop loop_;
  std::vector<std::unique_ptr<TForm>> forms_;
  TForm* main_form_ = nullptr;
  TForm* active_form_ = nullptr;
  bool terminated_ = false;
};

}  // namespace harbor
