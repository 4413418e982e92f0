/*
 * Draws the manifest's PNG entries in manifest order, ten to a row, on one cairo surface and saves
 * it as a PNG. A picture that fails to load keeps its checkerboard and label, so it shows as a gap
 * and the rest still appear. The result is false when the manifest cannot be opened, lists no
 * pictures, or the sheet cannot be written.
 */
#include "assets/generator/ContactSheet.h"

#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace assets {

namespace {

constexpr int kCell = 150;
constexpr int kLabel = 16;
constexpr int kColumns = 10;

void checkerboard(cairo_t* cr, double x, double y, double w, double h) {
    constexpr double kSquare = 8;
    for (double yy = 0; yy < h; yy += kSquare) {
        for (double xx = 0; xx < w; xx += kSquare) {
            // Column plus row number decides the shade: square (1, 0) is odd and dark, (1, 1) is
            // even and light.
            const bool dark = static_cast<int>(xx / kSquare + yy / kSquare) % 2;
            cairo_set_source_rgb(cr, dark ? 0.80 : 0.92, dark ? 0.80 : 0.92, dark ? 0.84 : 0.95);
            // Squares at the edge are cut to fit: a 146-pixel side holds 18 whole squares and a
            // 2-pixel strip.
            cairo_rectangle(cr, x + xx, y + yy, std::min(kSquare, w - xx), std::min(kSquare, h - yy));
            cairo_fill(cr);
        }
    }
}

}  // namespace

bool writeContactSheet(const std::string& packDir, const std::string& sheetPath) {
    std::ifstream manifest(packDir + "/manifest.txt");
    if (!manifest) {
        std::fprintf(stderr, "velmora_assets: no manifest in %s\n", packDir.c_str());
        return false;
    }
    std::vector<std::string> pictures;
    for (std::string line; std::getline(manifest, line);) {
        // The length test keeps size() - 4 from wrapping below zero and drops a bare ".png".
        if (line.size() > 4 && line.compare(line.size() - 4, 4, ".png") == 0) pictures.push_back(line);
    }
    if (pictures.empty()) return false;

    // Rounds up, so 23 pictures take 3 rows.
    const int rows = static_cast<int>((pictures.size() + kColumns - 1) / kColumns);
    cairo_surface_t* sheet =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, kColumns * kCell, rows * (kCell + kLabel));
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 9);

    for (std::size_t i = 0; i < pictures.size(); ++i) {
        // Picture 12 lands in column 2 of row 1, at x 300 and y 166.
        const double x = static_cast<double>(i % kColumns) * kCell;
        const double y = static_cast<double>(i / kColumns) * (kCell + kLabel);
        checkerboard(cr, x + 2, y + 2, kCell - 4, kCell - 4);
        cairo_surface_t* img = cairo_image_surface_create_from_png((packDir + "/" + pictures[i]).c_str());
        if (cairo_surface_status(img) == CAIRO_STATUS_SUCCESS) {
            const double w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
            // Shrinks to fit 142 pixels but never enlarges: 768 × 1024 is scaled by about 0.139,
            // while 64 × 64 keeps its size.
            const double k = std::min(1.0, std::min((kCell - 8) / w, (kCell - 8) / h));
            // Without the save and restore, this picture's shift and scale would also apply to its
            // label and the cells after it.
            cairo_save(cr);
            cairo_translate(cr, x + (kCell - w * k) / 2, y + (kCell - h * k) / 2);
            cairo_scale(cr, k, k);
            cairo_set_source_surface(cr, img, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        // Needed after a failed load too, since cairo then returns an error surface, not null.
        cairo_surface_destroy(img);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        cairo_move_to(cr, x + 3, y + kCell + 11);
        cairo_show_text(cr, pictures[i].c_str());
    }
    cairo_destroy(cr);
    const bool ok = cairo_surface_write_to_png(sheet, sheetPath.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(sheet);
    return ok;
}

}  // namespace assets
