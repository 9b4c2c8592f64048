#include "harbor/app/Application.h"

#include <algorithm>
#include <cwctype>
#include <filesystem>
#include <iostream>

#include "harbor/text/UserLanguage.h"
#include "harbor/widgets/MessageText.h"
#include "harbor/app/MessageBoxWindow.h"

namespace harbor {

namespace {

// Lower-cases one UTF-8 encoded character where the C library knows how.
std::string LowerUtf8(std::string_view text) {
  std::string result;
  std::mbstate_t state{};
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end) {
    wchar_t wide = 0;
    const std::size_t used = std::mbrtowc(&wide, p, std::size_t(end - p), &state);
    if (used == 0 || used > std::size_t(end - p)) {
      // Not a character the locale can read: keep the byte as it is.
      result += *p++;
      state = {};
      continue;
    }
    char out[MB_LEN_MAX];
    std::mbstate_t out_state{};
    const std::size_t written = std::wcrtomb(out, wchar_t(std::towlower(wint_t(wide))), &out_state);
    if (written == std::size_t(-1))
      result.append(p, used);
    else
      result.append(out, written);
    p += used;
  }
  return result;
}

std::size_t FirstCharacterLength(std::string_view text) {
  if (text.empty()) return 0;
  const unsigned char lead = static_cast<unsigned char>(text[0]);
  const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  return std::min(length, text.size());
}

}  // namespace

std::string ProgramFilePath(const char* argv0) {
  std::error_code error;
  const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string(argv0 ? argv0 : "") : path.string();
}

std::string ApplicationTitle(std::string_view program_path) {
  std::string_view name = program_path;
  if (const auto slash = name.rfind('/'); slash != std::string_view::npos)
    name.remove_prefix(slash + 1);
  if (const auto dot = name.find('.'); dot != std::string_view::npos) name = name.substr(0, dot);
  const std::size_t first = FirstCharacterLength(name);
  return std::string(name.substr(0, first)) + LowerUtf8(name.substr(first));
}

TApplication::TApplication(Display& display, std::string_view program_path)
    : display_(display),
      title_(ApplicationTitle(program_path)),
      fallback_(MessagesLanguage()),
      loop_(display) {
  loop_.SetExceptionReporter([this](const std::exception& error) { ShowException(error); });
}

TApplication::~TApplication() {
  // Forms are destroyed in the reverse of their making, with their timers.
  while (!forms_.empty()) forms_.pop_back();
}

int TApplication::Run(ShowState start) {
  // The main window becomes the active window when it comes onto the
  // screen, whether or not the window manager gives it the focus: at once
  // as a rule, before the first tick is due; when the user restores it
  // after a minimised start, or after a window manager's rule kept it as
  // an icon or on another workspace. The ticks run meanwhile.
  if (main_form_) main_form_->Show(start);
  loop_.RunUntil([this] { return terminated_; });
  // The display has told the user why.
  return loop_.Session() == MessageLoop::SessionState::DisplayLost ? 1 : 0;
}

void TApplication::FormActivated(TForm& form) {
  if (active_form_ == &form) return;
  active_form_ = &form;
  if (form.OnActivate) loop_.Guarded([&form] { form.OnActivate(form); });
}

void TApplication::ShowException(const std::exception& error) {
  const std::string text = MessageBoxText(error.what());
  // For a user who started the program from a terminal, and one whose box
  // never came up because the display is gone: one line, the box's text.
  std::string line = text;
  std::replace_if(line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  std::cerr << title_ << ": " << line << '\n';
  MessageBox(text);
}

void TApplication::MessageBox(const std::string& text) {
  if (loop_.Session() != MessageLoop::SessionState::Running) return;
  const WindowHandle owner = main_form_ ? main_form_->Handle() : 0;
  MessageBoxWindow box(loop_, title_, text, owner, title_, icon_, fallback_);
  if (OnMessageShown) OnMessageShown(text);
  box.RunModal();
}

}  // namespace harbor
