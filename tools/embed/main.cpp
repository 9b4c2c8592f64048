#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>

#include "ResourceSource.h"

namespace {

std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path.string() + ": " + std::strerror(errno));
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  if (in.bad()) throw std::runtime_error("cannot read " + path.string());
  return bytes;
}

// Written beside the target and renamed over it, so a failed run never
// leaves a half-written source that looks up to date.
void WriteAtomically(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::path partial = path;
  partial += ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out) throw std::runtime_error("cannot write " + partial.string());
  }
  std::filesystem::rename(partial, path);
}

}  // namespace

// sea_embed FUNCTION SOURCE HEADER FILE...: writes to SOURCE the C++ source
// that stores the files in a program, reached through FUNCTION(), and to
// HEADER, which must lie beside SOURCE, the declaration of FUNCTION().
int main(int argc, char** argv) {
  if (argc < 5) {
    std::cerr << "usage: sea_embed FUNCTION SOURCE HEADER FILE...\n";
    return 2;
  }
  try {
    std::vector<embed::InputFile> files;
    for (int i = 4; i < argc; ++i) {
      const std::filesystem::path path(argv[i]);
      files.push_back({path.filename().string(), ReadAll(path)});
    }
    const std::filesystem::path header(argv[3]);
    WriteAtomically(header, embed::ResourceHeader(argv[1]));
    WriteAtomically(argv[2], embed::ResourceSource(argv[1], header.filename().string(), files));
  } catch (const std::exception& e) {
    std::cerr << "sea_embed: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
