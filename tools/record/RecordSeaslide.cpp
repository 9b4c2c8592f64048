// record_seaslide --ticks N [--frame L,R,T,B] OUTPUT: runs seaslide on a
// headless display and writes every frame of its window until tick N
// (Recording.h).

#include "Program.h"
#include "Recording.h"

int main(int argc, char** argv) {
  using namespace std::chrono_literals;
  return record::RecordMain(
      argc, argv,
      {"seaslide", 300ms, record::PicturesOption::Refused,
       [](harbor::Display& display, std::string_view path) { return RunSeaslide(display, path); }});
}
