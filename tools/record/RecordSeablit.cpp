// record_seablit --ticks N [--frame L,R,T,B] --pictures FOLDER OUTPUT: runs
// seablit on a headless display, started in FOLDER, and writes every frame
// of its window until tick N (Recording.h).

#include "Program.h"
#include "Recording.h"

int main(int argc, char** argv) {
  using namespace std::chrono_literals;
  return record::RecordMain(
      argc, argv,
      {"seablit", 50ms, record::PicturesOption::Required,
       [](harbor::Display& display, std::string_view path) { return RunSeablit(display, path); }});
}
