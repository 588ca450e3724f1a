// The list of every image the art generator produces.
//
// Each family file (character, planets, effects, ui, backgrounds) owns a table of
// entries; adding an image means adding one row to the right family.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace art {

// Draws one image onto a cleared, transparent canvas of the entry's size.
using DrawFn = std::function<void(cairo_t* cr, double w, double h)>;

enum ArtFlags : unsigned {
  kNone = 0,
  kTileX = 1u << 0,   // must wrap seamlessly left to right
  kTileY = 1u << 1,   // must wrap seamlessly top to bottom
  kOpaque = 1u << 2,  // every pixel fully opaque (sky gradients)
};

struct ArtEntry {
  ArtEntry(std::string p, int w, int h, DrawFn d, unsigned f = kNone, std::string n = {})
      : path(std::move(p)), width(w), height(h), draw(std::move(d)), flags(f), note(std::move(n)) {}

  std::string path;  // resource path without ".png", e.g. "sprite/Coin"
  int width = 0;
  int height = 0;
  DrawFn draw;
  unsigned flags = kNone;
  std::string note;  // anchor or centre notes worth knowing when placing the sprite
};

using ArtList = std::vector<ArtEntry>;

ArtList characterArt();
ArtList planetArt();
ArtList effectArt();
ArtList uiArt();
ArtList backgroundArt();
ArtList titleArt();
ArtList resultArt();
ArtList continueArt();
ArtList runendArt();
ArtList gimmickArt();
ArtList menuArt();
ArtList progressArt();
ArtList juiceArt();

// Every family in a fixed order.
ArtList allArt();

// Renders one entry into a new ARGB32 surface (caller destroys it).
cairo_surface_t* render(const ArtEntry& entry);

}  // namespace art
