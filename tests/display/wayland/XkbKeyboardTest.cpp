// The keys of a Wayland seat: through the keymap the compositor sends, and
// by their place on the keyboard where that keymap cannot be read.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "harbor/display/wayland/XkbKeyboard.h"

namespace harbor {
namespace {

// A keymap as wl_keyboard.keymap hands it over: text, counted with its zero
// byte, in memory behind a descriptor.
int KeymapDescriptor(const std::string& text) {
  const int fd = memfd_create("keymap", MFD_CLOEXEC);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(::write(fd, text.c_str(), text.size() + 1), ssize_t(text.size() + 1));
  return fd;
}

// The system's US keymap, as a compositor would send it.
std::string UsKeymap() {
  xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  const xkb_rule_names names{nullptr, nullptr, "us", nullptr, nullptr};
  xkb_keymap* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
  char* text = keymap ? xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1) : nullptr;
  std::string copy = text ? text : "";
  std::free(text);
  xkb_keymap_unref(keymap);
  xkb_context_unref(context);
  return copy;
}

struct Typed {
  Key key;
  bool alt;
};

Typed Type(XkbKeyboard& keys, std::uint32_t code) {
  const DisplayEvent event = keys.Pressed(code, 1);
  keys.Released(code);
  return {event.KeyCode, event.Alt};
}

// The keys that close the failure box, whichever way they are read.
void ExpectTheBoxesKeys(XkbKeyboard& keys) {
  EXPECT_EQ(Type(keys, KEY_ENTER).key, Key::Enter);
  EXPECT_EQ(Type(keys, KEY_KPENTER).key, Key::Enter);
  EXPECT_EQ(Type(keys, KEY_SPACE).key, Key::Space);
  EXPECT_EQ(Type(keys, KEY_ESC).key, Key::Escape);
  EXPECT_EQ(Type(keys, KEY_A).key, Key::Other);
  EXPECT_FALSE(Type(keys, KEY_F4).alt);
}

TEST(XkbKeyboard, ReadsKeysThroughTheCompositorsKeymap) {
  const std::string us = UsKeymap();
  ASSERT_FALSE(us.empty()) << "the system has no US keymap (xkb-data)";
  XkbKeyboard keys("seablit");
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(keys.TakeKeymap(KeymapDescriptor(us), std::uint32_t(us.size() + 1)));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  ExpectTheBoxesKeys(keys);
}

// Only Alt held with F4 is Alt+F4: without a keymap the keyboard keeps
// the modifier keys' state itself.
TEST(XkbKeyboard, AKeymapThatCannotBeReadIsToldOnceAndKeysGoByTheirPlace) {
  XkbKeyboard keys("seablit");
  const std::string broken = "xkb_keymap { this is not a keymap };";
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(keys.TakeKeymap(KeymapDescriptor(broken), std::uint32_t(broken.size() + 1)));
  EXPECT_FALSE(keys.TakeKeymap(KeymapDescriptor(broken), std::uint32_t(broken.size() + 1)));
  EXPECT_FALSE(keys.TakeKeymap(KeymapDescriptor(""), 0));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "seablit: the keymap the compositor sent cannot be read ((input string):1:14: "
            "syntax error); keys are read by their place on the keyboard\n");
  ExpectTheBoxesKeys(keys);

  keys.Pressed(KEY_LEFTALT, 1);
  const DisplayEvent alt_f4 = keys.Pressed(KEY_F4, 1);
  EXPECT_EQ(alt_f4.KeyCode, Key::F4);
  EXPECT_TRUE(alt_f4.Alt);
  keys.Released(KEY_F4);
  keys.Released(KEY_LEFTALT);
  EXPECT_FALSE(keys.Alt());
  keys.Pressed(KEY_RIGHTSHIFT, 1);
  EXPECT_TRUE(keys.Shift());
}

}  // namespace
}  // namespace harbor
