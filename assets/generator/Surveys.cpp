// The player survey: a gender question with two big picture buttons, and an age
// keypad in a pink and a green variant. Each is a JSON UI layout (a panel with
// pictures, buttons and one text label) beside the pictures it names.
#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cmath>
#include <string>

#include "assets/generator/Draw.h"
#include "assets/generator/Families.h"
#include "assets/generator/Icons.h"

namespace assets {

namespace {

constexpr double kPi = 3.14159265358979323846;

using rapidjson::Value;
using Alloc = rapidjson::Document::AllocatorType;

// Passes the length and the allocator, so the document keeps its own copy of the characters.
// Callers hand in temporaries such as folder + "bg.png", which are gone long before writeJson
// runs.
Value text(const std::string& s, Alloc& a) {
    return Value(s.c_str(), static_cast<rapidjson::SizeType>(s.size()), a);
}

Value pathObject(const std::string& path, Alloc& a) {
    Value o(rapidjson::kObjectType);
    o.AddMember("path", text(path, a), a);
    return o;
}

// A widget: its class, its options (which repeat the class name) and children.
Value widget(const char* classname, Value options, Alloc& a) {
    // The class name must go into the options before they are added to the node: AddMember moves
    // the value and leaves options null.
    options.AddMember("classname", text(classname, a), a);
    Value node(rapidjson::kObjectType);
    node.AddMember("classname", text(classname, a), a);
    node.AddMember("options", options, a);
    node.AddMember("children", Value(rapidjson::kArrayType), a);
    return node;
}

// The members shared by all widgets here, the root panel and the label included. Callers append
// their own members to the returned object before passing it to widget.
Value placed(const std::string& name, int x, int y, Alloc& a) {
    Value o(rapidjson::kObjectType);
    o.AddMember("name", text(name, a), a);
    o.AddMember("x", x, a);
    o.AddMember("y", y, a);
    return o;
}

Value image(const std::string& name, const std::string& path, int x, int y, Alloc& a) {
    Value o = placed(name, x, y, a);
    o.AddMember("fileNameData", pathObject(path, a), a);
    return widget("ImageView", std::move(o), a);
}

Value button(const std::string& name, const std::string& path, int x, int y, Alloc& a) {
    Value o = placed(name, x, y, a);
    o.AddMember("normalData", pathObject(path, a), a);
    return widget("Button", std::move(o), a);
}

// The root panel is the layer itself; children sit relative to its centre.
Value rootPanel(const char* name, int w, int h, Alloc& a) {
    Value o = placed(name, 0, 0, a);
    o.AddMember("width", w, a);
    o.AddMember("height", h, a);
    // With the anchor in the middle, positions are offsets from the centre, which is why the
    // layouts use negative x and y values.
    o.AddMember("anchorPointX", 0.5, a);
    o.AddMember("anchorPointY", 0.5, a);
    return widget("Panel", std::move(o), a);
}

// The parent must come from widget, which creates the "children" array this looks up. The child is
// moved in, so the order of calls is the order in the file.
void addChild(Value& parent, Value child, Alloc& a) {
    parent["children"].PushBack(child, a);
}

// Wraps a finished widget tree in the top-level object and prints it. The root must have been
// built with this document's allocator, since its nodes are moved in and not copied.
bool writeJson(rapidjson::Document& doc, Value root, Bytes& out) {
    doc.AddMember("textures", Value(rapidjson::kArrayType), doc.GetAllocator());
    doc.AddMember("texturesPng", Value(rapidjson::kArrayType), doc.GetAllocator());
    doc.AddMember("widgetTree", root, doc.GetAllocator());
    Value animation(rapidjson::kObjectType);
    animation.AddMember("actionlist", Value(rapidjson::kArrayType), doc.GetAllocator());
    doc.AddMember("animation", animation, doc.GetAllocator());
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent(' ', 2);
    // A failed write leaves out untouched, because the bytes are assigned only after the writer
    // has accepted the whole document.
    if (!doc.Accept(writer)) return false;
    const char* s = buffer.GetString();
    out.assign(s, s + buffer.GetSize());
    out.push_back('\n');
    return true;
}

// --- layouts ---------------------------------------------------------------

bool genderLayout(Bytes& out) {
    // Created as an object, because a default document is null and writeJson could not add members
    // to it.
    rapidjson::Document doc(rapidjson::kObjectType);
    Alloc& a = doc.GetAllocator();
    // The size repeats that of the background picture registered in addSurveys, 600 by 440. Change
    // both together.
    Value root = rootPanel("gender", 600, 440, a);
    addChild(root, image("bg", "playerSurvey/gender/bg.png", 0, 0, a), a);
    // The cards are 210 wide, so centres at -130 and 130 cover -235 to -25 and 25 to 235, leaving
    // a gap of 50 between them.
    addChild(root, button("btnGirl", "playerSurvey/gender/girl.png", -130, -40, a), a);
    addChild(root, button("btnBoy", "playerSurvey/gender/boy.png", 130, -40, a), a);
    return writeJson(doc, std::move(root), out);
}

// The folder must end in a slash, since file names are appended to it directly. Both colour
// variants share this layout and differ only in the paths.
bool ageLayout(const std::string& folder, Bytes& out) {
    rapidjson::Document doc(rapidjson::kObjectType);
    Alloc& a = doc.GetAllocator();
    Value root = rootPanel("age", 600, 620, a);
    addChild(root, image("bg", folder + "bg.png", 0, 0, a), a);
    addChild(root, image("display", folder + "display.png", -20, 170, a), a);
    {
        // The label has the same position as the display picture and follows it in the child list.
        // Its text starts empty.
        Value o = placed("textAge", -20, 170, a);
        o.AddMember("text", "", a);
        o.AddMember("fontName", "Arial", a);
        o.AddMember("fontSize", 48, a);
        o.AddMember("colorR", 107, a);
        o.AddMember("colorG", 69, a);
        o.AddMember("colorB", 51, a);
        o.AddMember("hAlignment", 1, a);
        o.AddMember("vAlignment", 1, a);
        addChild(root, widget("Label", std::move(o), a), a);
    }
    // The display is 250 wide around x -20 and so ends at 105. This 88 wide key starts at 126,
    // just to its right.
    addChild(root, button("btnCancel", folder + "cancel.png", 170, 170, a), a);
    for (int digit = 1; digit <= 9; ++digit) {
        // Digits fill the grid row by row from 1. For example, 6 gives column 2 and row 1, so x is
        // 100 and y is 65 - 95 = -30.
        const int col = (digit - 1) % 3, row = (digit - 1) / 3;
        addChild(root,
                 button("num" + std::to_string(digit), folder + "num" + std::to_string(digit) + ".png",
                        -100 + 100 * col, 65 - 95 * row, a),
                 a);
    }
    // Zero continues the grid by one more step of 95 below the last row: -125 - 95 = -220, in the
    // middle column.
    addChild(root, button("num0", folder + "num0.png", 0, -220, a), a);
    addChild(root, button("btnOK", folder + "ok.png", 150, -220, a), a);
    return writeJson(doc, std::move(root), out);
}

// --- pictures --------------------------------------------------------------

bool surveyPanel(Bytes& out, int w, int h, Rgb rim, const char* question) {
    Picture p(w, h);
    panel(p.cr(), 0, 0, w, h, rim);
    outlinedText(p.cr(), question, w / 2.0, 72, 38, darker(rim, 0.3), palette::kWhite, 3);
    return p.toPng(out);
}

// A child's face on a card: pigtails and a bow for the girl, a cap for the boy.
bool childCard(Bytes& out, bool girl) {
    Picture p(210, 240);
    cairo_t* cr = p.cr();
    const Rgb card = girl ? palette::kRose : palette::kSky;
    dropShadow(cr, 105, 128, 100, 112);
    // The card is painted first and everything after it goes on top, so the order of the steps
    // below decides what covers what.
    roundedRectPath(cr, 6, 6, 198, 226, 34);
    softFill(cr, lighter(card, 0.55), 6, 232, 5);
    const double cx = 105, cy = 100;
    const Rgb hair = girl ? Rgb{0.62, 0.36, 0.22} : Rgb{0.45, 0.28, 0.18};
    if (girl) {
        // The pigtails come before the face so that it hides their inner parts: centred 58 out
        // with radius 20, they reach in to 38, well inside the head's radius of 52.
        for (int side : {-1, 1}) {
            cairo_arc(cr, cx + side * 58, cy + 8, 20, 0, 2 * kPi);
            softFill(cr, hair, cy - 12, cy + 28, 3);
        }
    }
    cairo_arc(cr, cx, cy, 52, 0, 2 * kPi);
    softFill(cr, palette::kPeach, cy - 52, cy + 52, 4);
    // Hair or cap over the top of the head.
    cairo_arc(cr, cx, cy, 54, kPi * 1.05, kPi * 1.95);
    // Runs back from the right end of the arc to its left end, about 53 out and 8 above the
    // centre. The control points lie 22 above it, so the lower edge arches over the forehead.
    cairo_curve_to(cr, cx + 30, cy - 22, cx - 30, cy - 22, cx - 54 * std::cos(kPi * 0.05),
                   cy - 54 * std::sin(kPi * 0.05));
    cairo_close_path(cr);
    softFill(cr, girl ? hair : palette::kSky, cy - 54, cy - 10, 3);
    if (girl) {
        heartPath(cr, cx + 34, cy - 44, 30);
        softFill(cr, palette::kCoral, cy - 60, cy - 30, 2.5);
    } else {
        // Reaches from 4 left of the centre to 66 right of it, which is 14 beyond the head, so the
        // peak sticks out on one side.
        roundedRectPath(cr, cx - 4, cy - 27, 70, 13, 6.5);  // the cap's peak
        softFill(cr, darker(palette::kSky, 0.1), cy - 30, cy - 16, 2.5);
    }
    for (int side : {-1, 1}) {
        cairo_arc(cr, cx + side * 19, cy + 6, 6.5, 0, 2 * kPi);
        setColor(cr, palette::kCocoa);
        cairo_fill(cr);
        // The glint is shifted by +2 on both sides and not mirrored, so both eyes seem lit from
        // the same direction.
        cairo_arc(cr, cx + side * 19 + 2, cy + 3.5, 2.2, 0, 2 * kPi);
        setColor(cr, palette::kWhite);
        cairo_fill(cr);
        cairo_arc(cr, cx + side * 32, cy + 22, 7, 0, 2 * kPi);
        setColor(cr, palette::kRose, 0.55);
        cairo_fill(cr);
    }
    // Cairo's y axis points down, so angles between 0 and pi trace the lower part of the circle,
    // which makes the mouth a smile.
    cairo_arc(cr, cx, cy + 22, 14, 0.15 * kPi, 0.85 * kPi);
    setColor(cr, palette::kCocoa);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    outlinedText(cr, girl ? "Girl" : "Boy", cx, 198, 36, palette::kWhite, darker(card, 0.35), 3);
    return p.toPng(out);
}

// The label's centre, 44 and 43, is the middle of the 78 by 76 key that starts at 5, 5. Keep the
// two in step when resizing.
bool keyPicture(Bytes& out, Rgb colour, const std::string& label) {
    Picture p(88, 88);
    cairo_t* cr = p.cr();
    dropShadow(cr, 44, 48, 42, 40);
    roundedRectPath(cr, 5, 5, 78, 76, 20);
    softFill(cr, colour, 5, 81, 3.5);
    gloss(cr, 8, 2, 72, 70);
    outlinedText(cr, label, 44, 43, 44, palette::kWhite, darker(colour, 0.4), 2.5);
    return p.toPng(out);
}

// The same key body as keyPicture, with the face left to a drawing function that gets the centre
// and a size of 48.
bool iconKey(Bytes& out, Rgb colour, IconFn icon) {
    Picture p(88, 88);
    cairo_t* cr = p.cr();
    dropShadow(cr, 44, 48, 42, 40);
    roundedRectPath(cr, 5, 5, 78, 76, 20);
    softFill(cr, colour, 5, 81, 3.5);
    gloss(cr, 8, 2, 72, 70);
    icon(cr, 44, 43, 48);
    return p.toPng(out);
}

void tick(cairo_t* cr, double cx, double cy, double size) {
    // Offsets are fractions of half the size. At 48 the strokes run from 13.2 left of the centre,
    // down to 10.8 below it, then up to 14.4 right and 10.8 above.
    const double s = size / 2;
    cairo_move_to(cr, cx - s * 0.55, cy);
    cairo_line_to(cr, cx - s * 0.12, cy + s * 0.45);
    cairo_line_to(cr, cx + s * 0.6, cy - s * 0.45);
    // The path is not part of the state that cairo saves, so it survives this call, and the
    // restore only brings back the colour and line width.
    cairo_save(cr);
    setColor(cr, palette::kCocoa, 0.85);
    cairo_set_line_width(cr, size * 0.22);
    // Keeps the path for the thinner white stroke. At size 48 the widths are 10.56 and 6.72, which
    // leaves a dark edge of about 1.9 on each side.
    cairo_stroke_preserve(cr);
    setColor(cr, palette::kWhite);
    cairo_set_line_width(cr, size * 0.14);
    cairo_stroke(cr);
    cairo_restore(cr);
}

bool display(Bytes& out) {
    Picture p(250, 84);
    cairo_t* cr = p.cr();
    roundedRectPath(cr, 4, 4, 242, 76, 24);
    softFill(cr, palette::kWhite, 4, 80, 4);
    return p.toPng(out);
}

void addAgeVariant(Pack& pack, const std::string& variant, Rgb colour) {
    const std::string folder = "playerSurvey/" + variant + "/";
    // Captures the folder by value because it is a local variable, so the callback stays valid
    // after this function returns.
    pack.add(folder + variant + ".json", [folder](Bytes& out) { return ageLayout(folder, out); });
    // The size has to match the root panel in ageLayout, 600 by 620.
    pack.add(folder + "bg.png",
             [colour](Bytes& out) { return surveyPanel(out, 600, 620, colour, "How old are you?"); });
    pack.add(folder + "display.png", display);
    pack.add(folder + "cancel.png",
             [](Bytes& out) { return iconKey(out, palette::kCoral, icons::arrowLeft); });
    pack.add(folder + "ok.png", [](Bytes& out) { return iconKey(out, palette::kMint, tick); });
    // Covers 0 to 9, the ten key pictures that ageLayout names. A picture name changed here must
    // change there too.
    for (int digit = 0; digit <= 9; ++digit) {
        pack.add(folder + "num" + std::to_string(digit) + ".png",
                 [colour, digit](Bytes& out) { return keyPicture(out, colour, std::to_string(digit)); });
    }
}

}  // namespace

// The paths registered here must equal the ones written by genderLayout, as nothing checks one
// against the other.
void addSurveys(Pack& pack) {
    pack.add("playerSurvey/gender/gender.json", genderLayout);
    pack.add("playerSurvey/gender/bg.png", [](Bytes& out) {
        return surveyPanel(out, 600, 440, palette::kLilac, "Are you a girl or a boy?");
    });
    pack.add("playerSurvey/gender/girl.png", [](Bytes& out) { return childCard(out, true); });
    pack.add("playerSurvey/gender/boy.png", [](Bytes& out) { return childCard(out, false); });
    // The variant name serves as both folder and file name, giving
    // playerSurvey/age_pink/age_pink.json.
    addAgeVariant(pack, "age_pink", palette::kRose);
    addAgeVariant(pack, "age_green", palette::kMint);
}

}  // namespace assets
