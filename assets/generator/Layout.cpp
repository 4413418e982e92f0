/*
 * Turns coordinates and sizes into "{x,y}" text, gathers them in the dictionaries that make up a
 * layout, and serialises a finished dictionary as XML into a byte buffer. In both entry builders
 * the index is stored as text too, not as a number.
 */
#include "assets/generator/Layout.h"

#include <cstdio>

#include "platform/data/PlistWriter.h"

namespace assets {

namespace {

// "%g" keeps six significant digits and drops trailing zeros: 12.50 gives "12.5", 1234567 gives
// "1.23457e+06".
std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof(text), "%g", v);
    return text;
}

}  // namespace

std::string pairText(double x, double y) {
    return "{" + number(x) + "," + number(y) + "}";
}

platform::ValueDict spriteEntry(const std::string& file, int index, double x, double y) {
    platform::ValueDict d;
    d.set("filename", file);
    d.set("index", std::to_string(index));
    d.set("position", pairText(x, y));
    return d;
}

platform::ValueDict rectEntry(int index, double x, double y, double w, double h) {
    platform::ValueDict d;
    d.set("index", std::to_string(index));
    d.set("position", pairText(x, y));
    d.set("size", pairText(w, h));
    return d;
}

bool writePlist(const platform::ValueDict& root, Bytes& out) {
    return platform::PlistWriter::writeToBytes(platform::Value(root), platform::PlistWriter::Format::Xml,
                                               out);
}

}  // namespace assets
