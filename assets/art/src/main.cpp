// artgen: draws every game image into <out-dir>/<path>.png.
//
//   artgen <out-dir> [--manifest FILE] [--only PREFIX]...
//
// The manifest (one "path width height" line per image) is written last, so the
// build can use it as the stamp of a complete run.
#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "assets/art/src/catalog.h"

namespace fs = std::filesystem;

// Runs in three steps: read the arguments, check the whole catalogue for repeated paths, then
// render the entries one by one while collecting manifest lines. Bad arguments return 2, a
// repeated path or a failed write returns 1. The first image that can't be written ends the run,
// so the manifest step is not reached.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <out-dir> [--manifest FILE] [--only PREFIX]...\n", argv[0]);
    return 2;
  }
  const fs::path outDir = argv[1];
  std::string manifest;
  std::vector<std::string> only;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--manifest" && i + 1 < argc) {
      manifest = argv[++i];
    } else if (arg == "--only" && i + 1 < argc) {
      only.emplace_back(argv[++i]);
    } else {
      std::fprintf(stderr, "artgen: unknown argument '%s'\n", arg.c_str());
      return 2;
    }
  }

  const art::ArtList list = art::allArt();
  // The check covers the full list even under --only, and it runs before any drawing, since two
  // entries with one path would write to the same PNG.
  std::set<std::string> seen;
  for (const auto& e : list) {
    if (!seen.insert(e.path).second) {
      std::fprintf(stderr, "artgen: '%s' is listed twice\n", e.path.c_str());
      return 1;
    }
  }

  std::string lines;
  int written = 0;
  for (const auto& e : list) {
    if (!only.empty()) {
      bool match = false;
      // rfind with start 0 can match only at the very beginning, so this is a prefix test:
      // "ui/hint_" picks both "ui/hint_plate" and "ui/hint_page_1".
      for (const auto& p : only) match = match || e.path.rfind(p, 0) == 0;
      if (!match) continue;
    }
    const fs::path file = outDir / (e.path + ".png");
    std::error_code ec;
    // The error_code overload does not throw; a folder that could not be made shows up as a failed
    // PNG write below.
    fs::create_directories(file.parent_path(), ec);
    cairo_surface_t* s = art::render(e);
    const cairo_status_t st = cairo_surface_write_to_png(s, file.c_str());
    cairo_surface_destroy(s);
    if (st != CAIRO_STATUS_SUCCESS) {
      std::fprintf(stderr, "artgen: cannot write %s: %s\n", file.c_str(), cairo_status_to_string(st));
      return 1;
    }
    lines += e.path + " " + std::to_string(e.width) + " " + std::to_string(e.height);
    if (!e.note.empty()) lines += "  # " + e.note;
    lines += "\n";
    ++written;
  }

  if (!manifest.empty()) {
    std::ofstream m(manifest, std::ios::trunc);
    m << lines;
    if (!m) {
      std::fprintf(stderr, "artgen: cannot write %s\n", manifest.c_str());
      return 1;
    }
  }
  std::printf("artgen: %d images in %s\n", written, outDir.c_str());
  return 0;
}
