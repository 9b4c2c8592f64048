// floor_xcb_ship: seablit's animation written by hand on xcb with MIT-SHM,
// the floor of what a tick can cost on X11. The window's pixels live in
// memory shared with the X server, with the picture area at (8, 8); a tick
// puts the sea back where the ship's drawn rows were, draws the ship's
// opaque runs one pixel further on and puts the rows that changed, nothing
// else. It wakes once a tick, reading what the server sent meanwhile (the
// put's completion) then. Reads sea.bmp and ship.bmp from the current
// folder; ends on closing the window or a signal.

#include <sys/mman.h>
#include <time.h>
#include <unistd.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "harbor/bmp/LoadPicture.h"
#include "harbor/graphics/Bitmap.h"
#include "floor_ship.h"

namespace {

using namespace floor_ship;

// The X server takes the pixels' top byte for nothing at depth 24, so the
// pictures' pixels are copied as they are.
constexpr std::uint32_t kFace = 0x00D4D0C8;
constexpr std::uint32_t kWhite = 0x00FFFFFF;

class Window {
 public:
  Window(xcb_connection_t* c, const harbor::TBitmap& sea, const Ship& ship)
      : c_(c), sea_(sea), ship_(ship), x_(-ship.Width) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    window_ = xcb_generate_id(c);
    const std::uint32_t events = XCB_EVENT_MASK_EXPOSURE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window_, screen->root, 241, 190, kWidth, kHeight,
                      0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK,
                      &events);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        14, "floor_xcb_ship");
    // The measurements find the window by its process.
    xcb_intern_atom_reply_t* pid_atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 11, "_NET_WM_PID"), nullptr);
    if (pid_atom) {
      const std::uint32_t pid = std::uint32_t(getpid());
      xcb_change_property(c, XCB_PROP_MODE_REPLACE, window_, pid_atom->atom, XCB_ATOM_CARDINAL,
                          32, 1, &pid);
      std::free(pid_atom);
    }
    gc_ = xcb_generate_id(c);
    xcb_create_gc(c, gc_, window_, 0, nullptr);
    const int fd = memfd_create("floor", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, kWidth * kHeight * 4) != 0) std::exit(1);
    pixels_ = static_cast<std::uint32_t*>(
        mmap(nullptr, kWidth * kHeight * 4, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
    segment_ = xcb_generate_id(c);
    xcb_shm_attach_fd(c, segment_, fd, 0);
    DrawAll();
    xcb_map_window(c, window_);
    xcb_flush(c);
  }

  void PutAll() { Put(0, kHeight); }

  // The sea back under the old place's drawn rows, the ship a pixel on.
  // Kept a function of its own, so that a profile counts the ticks.
  __attribute__((noinline)) void StepShip() {
    const int old_x = x_;
    RestoreSea(old_x);
    if (++x_ > kAreaWidth) x_ = -ship_.Width;
    DrawShip(x_);
    const int top = std::clamp(kShipY + ship_.InkTop, 0, kAreaHeight);
    const int bottom = std::clamp(kShipY + ship_.InkBottom, 0, kAreaHeight);
    if (bottom > top) Put(kAreaY + top, kAreaY + bottom);
  }

 private:
  std::uint32_t* Row(int area_y) { return pixels_ + std::ptrdiff_t(kAreaY + area_y) * kWidth + kAreaX; }

  void DrawAll() {
    std::fill_n(pixels_, kWidth * kHeight, kFace);
    for (int y = 0; y < kAreaHeight; ++y) {
      std::uint32_t* row = Row(y);
      std::fill_n(row, kAreaWidth, kWhite);
      if (y < sea_.Height())
        std::memcpy(row, sea_.ScanLine(y), std::size_t(std::min(kAreaWidth, sea_.Width())) * 4);
    }
  }

  void RestoreSea(int at) {
    const int left = std::max(0, at);
    const int right = std::min(kAreaWidth, at + ship_.Width);
    for (int y = kShipY + ship_.InkTop; y < kShipY + ship_.InkBottom && y < kAreaHeight; ++y) {
      std::uint32_t* row = Row(y);
      const int sea_right = y < sea_.Height() ? std::max(left, std::min(right, sea_.Width())) : left;
      if (sea_right > left)
        std::memcpy(row + left, sea_.ScanLine(y) + left, std::size_t(sea_right - left) * 4);
      if (right > sea_right) std::fill(row + sea_right, row + right, kWhite);
    }
  }

  void DrawShip(int at) {
    for (int sy = ship_.InkTop; sy < ship_.InkBottom && kShipY + sy < kAreaHeight; ++sy) {
      std::uint32_t* row = Row(kShipY + sy);
      const harbor::Pixel* ship_row = ship_.Picture->ScanLine(sy);
      for (const Run& run : ship_.Rows[std::size_t(sy)]) {
        const int from = std::max(run.Start, -at);
        const int to = std::min(run.Start + run.Length, kAreaWidth - at);
        if (to > from) std::memcpy(row + at + from, ship_row + from, std::size_t(to - from) * 4);
      }
    }
  }

  void Put(int top, int bottom) {
    xcb_shm_put_image(c_, window_, gc_, kWidth, kHeight, 0, std::uint16_t(top), kWidth,
                      std::uint16_t(bottom - top), 0, std::int16_t(top), 24,
                      XCB_IMAGE_FORMAT_Z_PIXMAP, 1, segment_, 0);
    xcb_flush(c_);
  }

  xcb_connection_t* c_;
  const harbor::TBitmap& sea_;
  const Ship& ship_;
  int x_;
  xcb_window_t window_ = 0;
  xcb_gcontext_t gc_ = 0;
  xcb_shm_seg_t segment_ = 0;
  std::uint32_t* pixels_ = nullptr;
};

}  // namespace

int main() {
  harbor::TBitmap sea;
  harbor::TBitmap ship_picture;
  harbor::LoadFromFile(sea, "sea.bmp");
  harbor::LoadFromFile(ship_picture, "ship.bmp");
  const Ship ship = KeyedShip(ship_picture);
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "floor_xcb_ship: cannot connect to the X server\n");
    return 1;
  }
  Window window(c, sea, ship);
  timespec due{};
  clock_gettime(CLOCK_MONOTONIC, &due);
  for (;;) {
    due.tv_nsec += kStepNs;
    if (due.tv_nsec >= 1'000'000'000) {
      due.tv_nsec -= 1'000'000'000;
      ++due.tv_sec;
    }
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, nullptr);
    while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
      if ((event->response_type & 0x7F) == XCB_EXPOSE) window.PutAll();
      std::free(event);
    }
    if (xcb_connection_has_error(c)) return 1;
    window.StepShip();
  }
}
