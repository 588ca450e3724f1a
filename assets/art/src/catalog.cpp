/*
 * Joins the family tables into one list, moving the entries over, and rasterises single entries.
 * Drawing runs between a save and a restore, and the context is destroyed before the flush, so the
 * returned surface holds finished pixels.
 */
#include "assets/art/src/catalog.h"

namespace art {

ArtList allArt() {
  ArtList all;
  for (auto family : {characterArt, planetArt, effectArt, uiArt, backgroundArt, titleArt, resultArt, continueArt,
                      runendArt, gimmickArt, menuArt, progressArt, juiceArt}) {
    ArtList part = family();
    for (auto& e : part) all.push_back(std::move(e));
  }
  return all;
}

cairo_surface_t* render(const ArtEntry& entry) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, entry.width, entry.height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_BEST);
  cairo_save(cr);
  entry.draw(cr, entry.width, entry.height);
  cairo_restore(cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  return surface;
}

}  // namespace art
