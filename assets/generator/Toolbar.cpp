// The salon's toolbar: ten page layouts of tools (each over a soft shadow), dye
// bottles, accessories, face stickers and clothes, with the list of dye colours.
// Keys follow what the salon looks for: "tool_<nnn>", "<key>_shadow", "shower_…",
// "topper_…", "paster_…" and "clothes…".
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "assets/generator/Draw.h"
#include "assets/generator/Families.h"
#include "assets/generator/HairColors.h"
#include "assets/generator/Layout.h"
#include "assets/generator/ToolArt.h"
#include "platform/data/PlistWriter.h"

namespace assets {

namespace {

// Builds the toolbar from one table: each page holds a list of items, and each item carries its
// layout key, picture path, drawing function and size. The table is made once and then read by two
// kinds of callback, one writing a page's layout and one drawing an item's picture, so paths and
// sizes agree between them. Registration only hands the callbacks to the pack; each one fills a
// byte buffer and returns whether that worked. The dye colours come from the shared hair colour
// list, which feeds both the bottles and the written colour list.
constexpr int kPageWidth = 768;
const char* const kShadow = "haircut/toolbar/shadow.png";
const char* const kSmallShadow = "haircut/toolbar/shadowSmall.png";  // under the narrow dye bottles

using Art = std::function<void(cairo_t*, double)>;

// One tool or decoration. The size is the side of its square picture and also sets how far below
// it the shadow sits; an item with a shadow takes two entries in the layout.
struct Item {
    std::string key;
    std::string file;
    Art art;
    int size;
    bool shadow;
};

struct Page {
    int height;  // of the strip's window: 140, or 190 for the tall pages
    std::vector<Item> items;
};

// Scales channels from 0–255 to 0–1, so 51 becomes 0.2. The divisor is a double, which keeps
// whole-number channels from being rounded down to 0.
Rgb rgbOf(const HairColor& c) {
    return {c.r / 255.0, c.g / 255.0, c.b / 255.0};
}

// Pads to at least three digits: 7 gives "tool_007".
std::string toolKey(int n) {
    char key[16];
    std::snprintf(key, sizeof(key), "tool_%03d", n);
    return key;
}

// The buffer holds 23 characters and the terminator; a longer prefix and number would be cut short
// silently.
std::string numberedKey(const char* prefix, int n) {
    char key[24];
    std::snprintf(key, sizeof(key), "%s%03d", prefix, n);
    return key;
}

std::vector<Page> pages() {
    using namespace tools;
    using namespace decorations;
    const std::string dir = "haircut/toolbar/";
    std::vector<Page> list(10);
    // Page numbers count from 1, the vector from 0. The function pointer is captured by value
    // because the stored drawing function outlives this call.
    auto tool = [&](int page, int number, const char* name, ArtFn fn) {
        list[page - 1].items.push_back({toolKey(number),
                                        dir + "page" + std::to_string(page) + "/" + name + ".png",
                                        [fn](cairo_t* cr, double s) { fn(cr, s); }, 120, true});
    };
    for (auto& p : list)
        p.height = 140;

    tool(1, 1, "comb", comb);
    tool(1, 2, "drier", drier);
    // The order of these calls sets the left-to-right order on the page; the number only goes into
    // the key, so towel 32 stands before shampoo 30.
    tool(1, 32, "towel", towel);
    tool(1, 30, "shampoo", shampoo);
    // Added directly because the helper above would give it a "tool_" key.
    list[0].items.push_back(
        {"shower_001", dir + "page1/shower.png", [](cairo_t* cr, double s) { shower(cr, s); }, 120, true});

    tool(2, 3, "scissors", scissors);
    tool(2, 4, "clipper", clipper);
    tool(2, 5, "razor", razor);
    tool(2, 6, "restorer", restorer);

    tool(3, 7, "perm", perm);
    tool(3, 8, "curlers", curlers);
    tool(3, 9, "straightener", straightener);

    // Dye keys continue after tool 9: colour 1 becomes tool_010 with picture dye01.png. More than
    // 20 colours would run into tool_030, the shampoo's key.
    for (int c = 1; c <= kHairColorCount; ++c) {
        const Rgb colour = rgbOf(kHairColors[c - 1]);
        char name[16];
        std::snprintf(name, sizeof(name), "dye%02d", c);
        list[3].items.push_back({toolKey(9 + c), dir + "page4/" + name + ".png",
                                 [colour](cairo_t* cr, double s) { dyeBottle(cr, s, colour); }, 100, true});
    }

    struct Deco {
        int page;
        const char* name;
        Art art;
    };
    // Keys are numbered by position in this table, straight across pages: bowPink is topper_001
    // and crown topper_019. Inserting a row renumbers all those after it, so new rows belong at
    // the end if existing keys must hold.
    const std::vector<Deco> toppers = {
        {5, "bowPink", [](cairo_t* cr, double s) { bow(cr, s, palette::kRose); }},
        {5, "bowBlue", [](cairo_t* cr, double s) { bow(cr, s, palette::kSky); }},
        {5, "bowYellow", [](cairo_t* cr, double s) { bow(cr, s, palette::kHoney); }},
        {5, "daisy", [](cairo_t* cr, double s) { flower(cr, s, palette::kWhite, 8); }},
        {5, "rose", [](cairo_t* cr, double s) { flower(cr, s, palette::kCoral, 5); }},
        {5, "violet", [](cairo_t* cr, double s) { flower(cr, s, palette::kLilac, 6); }},
        {6, "starGold", [](cairo_t* cr, double s) { starClip(cr, s, palette::kHoney); }},
        {6, "starMint", [](cairo_t* cr, double s) { starClip(cr, s, palette::kMint); }},
        {6, "heartRed", [](cairo_t* cr, double s) { heartClip(cr, s, palette::kCoral); }},
        {6, "heartPink", [](cairo_t* cr, double s) { heartClip(cr, s, palette::kRose); }},
        {6, "butterflyBlue", [](cairo_t* cr, double s) { butterfly(cr, s, palette::kSky); }},
        {6, "butterflyLilac", [](cairo_t* cr, double s) { butterfly(cr, s, palette::kLilac); }},
        {8, "glassesRed", [](cairo_t* cr, double s) { glasses(cr, s, palette::kCoral); }},
        {8, "glassesBlue", [](cairo_t* cr, double s) { glasses(cr, s, palette::kSky); }},
        {8, "bowMint", [](cairo_t* cr, double s) { bow(cr, s, palette::kMint); }},
        {8, "sunflower", [](cairo_t* cr, double s) { flower(cr, s, palette::kHoney, 10); }},
        {8, "butterflyPink", [](cairo_t* cr, double s) { butterfly(cr, s, palette::kRose); }},
        {8, "starLilac", [](cairo_t* cr, double s) { starClip(cr, s, palette::kLilac); }},
        {9, "crown", [](cairo_t* cr, double s) { crown(cr, s, palette::kHoney); }},
        {9, "partyHat", [](cairo_t* cr, double s) { partyHat(cr, s, palette::kSky); }},
        {9, "tiara", [](cairo_t* cr, double s) { tiara(cr, s, palette::kLilac); }},
        {9, "sunHat", [](cairo_t* cr, double s) { sunHat(cr, s, palette::kPeach); }},
        {9, "beanie", [](cairo_t* cr, double s) { beanie(cr, s, palette::kCoral); }},
        {9, "wreath", [](cairo_t* cr, double s) { wreath(cr, s, palette::kRose); }},
    };
    int n = 0;
    for (const Deco& d : toppers) {
        const bool tall = d.page == 9;
        list[d.page - 1].items.push_back({numberedKey("topper_", ++n),
                                          dir + "page" + std::to_string(d.page) + "/" + d.name + ".png",
                                          d.art, tall ? 140 : 96, tall});
    }
    // Keys and file names count from 1, the sticker kind from 0: paster_001 draws kind 0.
    for (int k = 0; k < 6; ++k) {
        list[6].items.push_back({numberedKey("paster_", k + 1),
                                 dir + "page7/sticker" + std::to_string(k + 1) + ".png",
                                 [k](cairo_t* cr, double s) { sticker(cr, s, k); }, 96, false});
    }
    // Paired with the garment kind by index, so kind 2 is coral and becomes clothes3. The list
    // needs as many colours as the loop has rounds.
    const Rgb clothes[] = {palette::kSky,  palette::kRose,  palette::kCoral,
                           palette::kMint, palette::kLilac, palette::kHoney};
    for (int k = 0; k < 6; ++k) {
        const Rgb c = clothes[k];
        list[9].items.push_back({"clothes" + std::to_string(k + 1),
                                 dir + "page10/clothes" + std::to_string(k + 1) + ".png",
                                 [k, c](cairo_t* cr, double s) { garment(cr, s, k, c); }, 140, false});
    }
    // Replaces the 140 given to all pages above. The layout tests for exactly 190, so any other
    // height would get the short page's vertical position.
    list[8].height = 190;
    list[9].height = 190;
    return list;
}

bool drawItem(const Item& item, Bytes& out) {
    Picture p(item.size, item.size);
    item.art(p.cr(), item.size);
    return p.toPng(out);
}

bool drawShadow(int w, int h, Bytes& out) {
    Picture p(w, h);
    itemShadow(p.cr(), w, h);
    return p.toPng(out);
}

// Items spread evenly across the page, each shadow just below its item and one
// index before it, so it is drawn underneath.
bool pageLayout(const Page& page, Bytes& out) {
    platform::ValueDict subs;
    const int count = static_cast<int>(page.items.size());
    // Five items get slots of 153.6, with centres from 76.8 to 691.2. On an empty page this value
    // is never used, as the loop doesn't run.
    const double spacing = static_cast<double>(kPageWidth) / count;
    int index = 0;
    for (int i = 0; i < count; ++i) {
        const Item& item = page.items[i];
        const double x = spacing * (i + 0.5);
        const double y = page.height == 190 ? 95 : 72;
        // The shadow must take its index before the item does, or it would cover it. Y grows
        // upwards: a 120 item at 72 has its shadow at 21.6.
        if (item.shadow)
            subs.set(item.key + "_shadow", spriteEntry(kShadow, index++, x, y - item.size * 0.42));
        subs.set(item.key, spriteEntry(item.file, index++, x, y));
    }
    platform::ValueDict root;
    root.set("contentSize", pairText(kPageWidth, page.height));
    root.set("subSprite", subs);
    return writePlist(root, out);
}

// One "r|g|b" text per colour, in the order of the dye bottles, so the first entry belongs to
// tool_010.
bool colorList(Bytes& out) {
    platform::ValueArray colors;
    for (const HairColor& c : kHairColors) {
        colors.push_back(std::to_string(c.r) + "|" + std::to_string(c.g) + "|" + std::to_string(c.b));
    }
    return platform::PlistWriter::writeToBytes(platform::Value(colors), platform::PlistWriter::Format::Xml,
                                               out);
}

}  // namespace

void addToolbar(Pack& pack) {
    // Static because the callbacks below keep plain pointers to these pages and items, which must
    // stay valid after this function returns. Being const, the vectors never move their elements.
    static const std::vector<Page> all = pages();
    pack.add(kShadow, [](Bytes& out) { return drawShadow(110, 36, out); });
    pack.add(kSmallShadow, [](Bytes& out) { return drawShadow(56, 24, out); });
    pack.add("haircut/toolbar/page4/colors.plist", colorList);
    // Registered by hand since no page lists it; it has the same 120 size as the shower on page 1.
    pack.add("haircut/toolbar/page1/shower_back.png", [](Bytes& out) {
        Picture p(120, 120);
        tools::showerBack(p.cr(), 120);
        return p.toPng(out);
    });
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Page* page = &all[i];
        pack.add("haircut/toolbar/page" + std::to_string(i + 1) + ".plist",
                 [page](Bytes& out) { return pageLayout(*page, out); });
        for (const Item& item : page->items) {
            const Item* it = &item;
            pack.add(item.file, [it](Bytes& out) { return drawItem(*it, out); });
        }
    }
}

}  // namespace assets
