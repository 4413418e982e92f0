/*
 * Builds each pet out of flat cairo shapes, with lengths and positions fixed in the y-down box of
 * the picture being drawn. Small helpers lay down a path or stroke it, and the public functions
 * stack fills from back to front, so later shapes hide earlier ones. Eyes are not painted on the
 * head: head, ears and faceMask erase round holes with the CLEAR operator, and whatever lies
 * behind shows through. That erasing hits everything already on the target, so these three need a
 * surface or group of their own; portrait shows how to combine them using a group.
 */
#include "assets/generator/PetArt.h"

#include <cmath>

#include "assets/generator/Draw.h"

namespace assets {
namespace pet {

namespace {

constexpr double kPi = 3.14159265358979323846;

Rgb fur(PetKind k) {
    switch (k) {
        case PetKind::Dog:
            return {0.89, 0.68, 0.44};
        case PetKind::Cat:
            return {0.97, 0.80, 0.58};
        case PetKind::Rabbit:
            return {0.98, 0.95, 0.91};
        case PetKind::Monkey:
            return {0.66, 0.44, 0.31};
    }
    // An enum class can hold a number outside its named values, and callers cast loop numbers to
    // PetKind, so the switch needs a result after it.
    return palette::kPeach;
}

// The monkey's pale parts are a separate peach, not a tint of its brown fur; the other kinds
// derive theirs from fur, so changing a fur colour carries over to muzzle and belly.
Rgb light(PetKind k) {
    return k == PetKind::Monkey ? Rgb{0.99, 0.82, 0.68} : lighter(fur(k), 0.6);
}
const Rgb kPink{0.96, 0.56, 0.62};
const Rgb kNose{0.30, 0.18, 0.14};

// Only adds a path; the caller fills or strokes it. The unit circle is scaled while the path is
// built, and restoring keeps the path but drops the scale, so a later stroke has an even width.
// Both radii must be non-zero, because cairo rejects a scale that can't be inverted.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
}

// The head's outline; rabbits have a slightly taller head, cats wider cheeks.
void headShape(cairo_t* cr, PetKind k) {
    // With a radius of 122 the cat's half width is about 129 and the rabbit's half height about
    // 124, against 116 for the others. All fit the 320 by 300 box around (160, 160). The face mask
    // uses the same outline, so a change here moves both.
    const double rx = k == PetKind::Cat ? kHeadR * 1.06 : kHeadR;
    const double ry = k == PetKind::Rabbit ? kHeadR * 1.02 : kHeadR * 0.95;
    ellipse(cr, kHeadCx, kHeadCy, rx, ry);
}

// Leaves two separate circles of radius 25 at (110, 150) and (210, 150) as the current path, for
// the caller to clear or outline. Without the new sub-path, a line would join one circle to the
// next.
void eyeHoles(cairo_t* cr) {
    for (int side : {-1, 1}) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, kHeadCx + side * kEyeDx, kEyeY, kEyeHole, 0, 2 * kPi);
    }
}

// Stroking uses up the path, so a shape that needs two strokes has to be laid down again before
// the second.
void stroke(cairo_t* cr, Rgb c, double w) {
    setColor(cr, c);
    cairo_set_line_width(cr, w);
    cairo_stroke(cr);
}

void muzzle(cairo_t* cr, PetKind k, FaceLook look) {
    // The middle line of the snout; nose and mouth are placed relative to it. The dog's extras in
    // portrait repeat this number and must change along with it.
    const double my = 212;
    if (k == PetKind::Monkey) {
        // A peach face around the eyes and mouth.
        ellipse(cr, kHeadCx, 192, 96, 80);
        softFill(cr, light(k), 112, 272, 0);
    } else {
        ellipse(cr, kHeadCx, my, k == PetKind::Dog ? 62 : 50, k == PetKind::Dog ? 44 : 36);
        softFill(cr, light(k), my - 44, my + 44, 0);
    }
    // Nose.
    if (k == PetKind::Dog) {
        ellipse(cr, kHeadCx, my - 16, 20, 13);
        softFill(cr, kNose, my - 29, my - 3, 0);
        ellipse(cr, kHeadCx - 6, my - 20, 6, 3);
        setColor(cr, palette::kWhite, 0.7);
        cairo_fill(cr);
    } else if (k == PetKind::Monkey) {
        for (int side : {-1, 1}) {
            ellipse(cr, kHeadCx + side * 7, my - 14, 3.5, 5);
            setColor(cr, darker(light(k), 0.5));
            cairo_fill(cr);
        }
    } else {
        cairo_move_to(cr, kHeadCx - 11, my - 20);
        cairo_line_to(cr, kHeadCx + 11, my - 20);
        cairo_line_to(cr, kHeadCx, my - 8);
        cairo_close_path(cr);
        softFill(cr, kPink, my - 20, my - 8, 2);
    }
    // Mouth.
    const Rgb line = darker(light(k), 0.6);
    switch (look) {
        case FaceLook::Calm:
        case FaceLook::Wince:
            if (look == FaceLook::Wince) {
                // A zigzag of four steps, 11 wide each: from (138, 224) up to (149, 218), down to
                // (160, 224), up again and ending low at (182, 224).
                cairo_move_to(cr, kHeadCx - 22, my + 12);
                for (int i = 1; i <= 4; ++i)
                    cairo_line_to(cr, kHeadCx - 22 + i * 11, my + (i % 2 ? 6 : 12));
                stroke(cr, line, 3.5);
            } else {
                cairo_move_to(cr, kHeadCx - 20, my + 2);
                // The two curves meet in a point at the centre, under the nose, which gives the
                // "w" shape of an animal's mouth.
                cairo_curve_to(cr, kHeadCx - 14, my + 14, kHeadCx - 4, my + 12, kHeadCx, my + 2);
                cairo_curve_to(cr, kHeadCx + 4, my + 12, kHeadCx + 14, my + 14, kHeadCx + 20, my + 2);
                stroke(cr, line, 3.5);
            }
            break;
        case FaceLook::Happy:
            cairo_move_to(cr, kHeadCx - 24, my);
            // The curve never reaches its control points: at its middle it is 0.75 * 34 = 25.5
            // below the corners, which is why the fill ends at my + 26.
            cairo_curve_to(cr, kHeadCx - 20, my + 34, kHeadCx + 20, my + 34, kHeadCx + 24, my);
            cairo_close_path(cr);
            softFill(cr, Rgb{0.75, 0.30, 0.32}, my, my + 26, 3);
            ellipse(cr, kHeadCx, my + 17, 10, 5);
            setColor(cr, kPink);
            cairo_fill(cr);
            break;
        case FaceLook::Surprised:
            ellipse(cr, kHeadCx, my + 14, 11, 13);
            softFill(cr, Rgb{0.75, 0.30, 0.32}, my + 1, my + 27, 3);
            break;
    }
    // The teeth go over the finished mouth, from y 220 to 236. The round surprised mouth is left
    // without them.
    if (k == PetKind::Rabbit && look != FaceLook::Surprised) {
        roundedRectPath(cr, kHeadCx - 9, my + 8, 18, 16, 3);
        softFill(cr, palette::kWhite, my + 8, my + 24, 2);
    }
    if (k == PetKind::Cat) {
        for (int side : {-1, 1}) {
            for (int i = -1; i <= 1; ++i) {
                // Whiskers fan out: the inner ends are 8 apart, the outer ends 14. The top one
                // rises from y 198 to 184, the bottom one only from 214 to 212. All six lines are
                // collected and stroked once.
                cairo_move_to(cr, kHeadCx + side * 36, my - 6 + i * 8);
                cairo_line_to(cr, kHeadCx + side * 92, my - 14 + i * 14);
            }
        }
        stroke(cr, darker(fur(k), 0.5), 2);
    }
}

}  // namespace

void head(cairo_t* cr, PetKind k, FaceLook look) {
    headShape(cr, k);
    softFill(cr, fur(k), kHeadCy - kHeadR, kHeadCy + kHeadR, 6);
    if (k == PetKind::Cat) {
        // Tabby stripes on the forehead.
        for (int i = -1; i <= 1; ++i) {
            cairo_move_to(cr, kHeadCx + i * 22, 48);
            cairo_line_to(cr, kHeadCx + i * 18, 84);
        }
        stroke(cr, darker(fur(k), 0.22), 7);
    }
    // Must come before the eye holes are cut: the monkey's peach patch spans y 112 to 272 and
    // would otherwise fill the holes, which lie between 125 and 175.
    muzzle(cr, k, look);
    // Cheeks.
    for (int side : {-1, 1}) {
        ellipse(cr, kHeadCx + side * 84, 200, 20, 12);
        setColor(cr, kPink, look == FaceLook::Happy ? 0.7 : 0.45);
        cairo_fill(cr);
    }
    const Rgb rim = darker(fur(k), 0.5);
    if (look == FaceLook::Wince) {
        // Squeezed shut: no holes, just lines.
        for (int side : {-1, 1}) {
            // The point of each mark faces the nose. On the left ex is 110 and dir 1, so the line
            // runs from x 96 to 122 and back, a ">"; on the right it is mirrored.
            const double ex = kHeadCx + side * kEyeDx, dir = -side;  // "> <"
            cairo_move_to(cr, ex - dir * 14, kEyeY - 12);
            cairo_line_to(cr, ex + dir * 12, kEyeY);
            cairo_line_to(cr, ex - dir * 14, kEyeY + 12);
            stroke(cr, rim, 5);
        }
        // Leaving before the cut keeps the fur solid here, so the eyes behind the head stay
        // hidden.
        return;
    }
    // Cut the eye holes, then give them a soft lid line.
    cairo_save(cr);
    // The save and restore confine CLEAR to this one fill; left set, it would make the lid lines
    // erase too.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    eyeHoles(cr);
    cairo_fill(cr);
    cairo_restore(cr);
    // The fill used up the path, so the circles are built again. The 4 wide line straddles the
    // hole's edge, from radius 23 to 27.
    eyeHoles(cr);
    stroke(cr, rim, 4);
    if (look == FaceLook::Happy) {
        for (int side : {-1, 1}) {
            // With y down, angles between pi and 2 pi are the upper half of a circle, so this is
            // an arc over the eye, its top at y 122. The surprised brow below works the same way,
            // higher up at 107.
            cairo_arc(cr, kHeadCx + side * kEyeDx, kEyeY + 2, kEyeHole + 5, kPi * 1.15, kPi * 1.85);
            stroke(cr, rim, 4);
        }
    }
    if (look == FaceLook::Surprised) {
        for (int side : {-1, 1}) {
            cairo_arc(cr, kHeadCx + side * kEyeDx, kEyeY - 6, kEyeHole + 12, kPi * 1.3, kPi * 1.7);
            stroke(cr, rim, 4);
        }
    }
}

// The raise must equal the offset at which the picture is mounted above the ears' bone, or the
// cleared circles miss the eyes.
void ears(cairo_t* cr, PetKind k, double raise) {
    const double cx = kEarsW / 2.0;
    const Rgb f = fur(k);
    for (int side : {-1, 1}) {
        switch (k) {
            case PetKind::Dog:  // floppy, hanging beside the head
                cairo_save(cr);
                cairo_translate(cr, cx + side * 112, 110);
                cairo_rotate(cr, side * 0.35);
                ellipse(cr, 0, 40, 40, 78);
                // Restored before filling, so the fill's 30 to 200 are heights in the picture. The
                // rabbit's ears are filled inside their turned coordinates instead, hence their
                // negative numbers.
                cairo_restore(cr);
                softFill(cr, darker(f, 0.22), 30, 200, 5);
                break;
            case PetKind::Cat:  // pointed
                cairo_move_to(cr, cx + side * 40, 110);
                cairo_line_to(cr, cx + side * 110, 8);
                cairo_line_to(cr, cx + side * 140, 126);
                cairo_close_path(cr);
                softFill(cr, f, 8, 126, 5);
                cairo_move_to(cr, cx + side * 66, 104);
                cairo_line_to(cr, cx + side * 108, 40);
                cairo_line_to(cr, cx + side * 124, 112);
                cairo_close_path(cr);
                softFill(cr, kPink, 40, 112, 0);
                break;
            case PetKind::Rabbit:  // tall
                cairo_save(cr);
                cairo_translate(cr, cx + side * 50, 150);
                cairo_rotate(cr, side * 0.18);
                ellipse(cr, 0, -40, 34, 96);
                softFill(cr, f, -136, 56, 5);
                ellipse(cr, 0, -36, 17, 72);
                softFill(cr, kPink, -108, 36, 0);
                cairo_restore(cr);
                break;
            case PetKind::Monkey:  // round, at the sides
                cairo_new_sub_path(cr);
                cairo_arc(cr, cx + side * 112, 150, 40, 0, 2 * kPi);
                softFill(cr, f, 110, 190, 5);
                cairo_new_sub_path(cr);
                cairo_arc(cr, cx + side * 114, 150, 24, 0, 2 * kPi);
                softFill(cr, light(k), 126, 174, 0);
                break;
        }
    }
    // The pupils sit behind the whole skeleton and show through the head's eye
    // holes, so nothing behind the head may cover them.
    const double eyeY = kEarsH / 2.0 + kEarsBoneAboveEyes + raise;
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    for (int side : {-1, 1}) {
        cairo_new_sub_path(cr);
        // Three wider than the head's holes, so the edge of this cut stays behind the head's rim
        // when the two line up.
        cairo_arc(cr, cx + side * kEyeDx, eyeY, kEyeHole + 3, 0, 2 * kPi);
    }
    cairo_fill(cr);
    cairo_restore(cr);
}

void body(cairo_t* cr, PetKind k) {
    const double cx = kBodyW / 2.0;
    const Rgb f = fur(k);
    // Feet first, then the round body and its belly.
    for (int side : {-1, 1}) {
        ellipse(cr, cx + side * 62, 222, 46, 26);
        softFill(cr, f, 196, 248, 5);
        for (int t = -1; t <= 1; ++t) {
            // Toe lines start at 232 because the body, drawn afterwards, covers the feet down to
            // about 228 at the innermost toe.
            cairo_move_to(cr, cx + side * 62 + t * 14, 232);
            cairo_line_to(cr, cx + side * 62 + t * 14, 244);
        }
        stroke(cr, darker(f, 0.45), 2.5);
    }
    ellipse(cr, cx, 128, 108, 112);
    softFill(cr, f, 16, 240, 6);
    ellipse(cr, cx, 146, 66, 74);
    softFill(cr, light(k), 72, 220, 0);
}

void paws(cairo_t* cr, PetKind k) {
    const Rgb f = fur(k);
    for (int side : {-1, 1}) {
        ellipse(cr, kPawsW / 2.0 + side * 70, 36, 40, 28);
        softFill(cr, f, 8, 64, 5);
        for (int t = -1; t <= 1; ++t) {
            ellipse(cr, kPawsW / 2.0 + side * 70 + t * 13, 48, 5, 4);
            setColor(cr, k == PetKind::Monkey ? light(k) : kPink, 0.9);
            cairo_fill(cr);
        }
    }
}

// The long tails are one curve stroked twice, first wide and dark, then narrower in fur colour,
// leaving a rim on both sides: (30 - 22) / 2 = 4 for the dog. Both copies of a curve must stay
// identical.
void tail(cairo_t* cr, PetKind k) {
    const Rgb f = fur(k);
    switch (k) {
        case PetKind::Dog:
            cairo_move_to(cr, 20, 110);
            cairo_curve_to(cr, 60, 110, 90, 80, 100, 30);
            stroke(cr, darker(f, 0.45), 30);
            cairo_move_to(cr, 20, 110);
            cairo_curve_to(cr, 60, 110, 90, 80, 100, 30);
            stroke(cr, f, 22);
            break;
        case PetKind::Cat:
            cairo_move_to(cr, 14, 116);
            cairo_curve_to(cr, 110, 120, 40, 30, 104, 16);
            stroke(cr, darker(f, 0.45), 22);
            cairo_move_to(cr, 14, 116);
            cairo_curve_to(cr, 110, 120, 40, 30, 104, 16);
            stroke(cr, f, 15);
            break;
        case PetKind::Rabbit:
            cairo_new_sub_path(cr);
            cairo_arc(cr, 50, 80, 34, 0, 2 * kPi);
            softFill(cr, palette::kWhite, 46, 114, 5);
            break;
        case PetKind::Monkey:
            cairo_move_to(cr, 14, 118);
            cairo_curve_to(cr, 120, 118, 120, 20, 70, 24);
            cairo_curve_to(cr, 40, 28, 48, 60, 74, 56);
            stroke(cr, darker(f, 0.45), 18);
            cairo_move_to(cr, 14, 118);
            cairo_curve_to(cr, 120, 118, 120, 20, 70, 24);
            cairo_curve_to(cr, 40, 28, 48, 60, 74, 56);
            stroke(cr, f, 11);
            break;
    }
}

void eyeWhite(cairo_t* cr) {
    for (int side : {-1, 1}) {
        // Four larger than the holes in the head, so the white reaches under the lid line and no
        // gap shows at the edge.
        ellipse(cr, kEyeWhiteW / 2.0 + side * kEyeDx, kEyeWhiteH / 2.0, kEyeHole + 4, kEyeHole + 4);
        softFill(cr, palette::kWhite, 0, kEyeWhiteH, 0);
    }
}

void pupil(cairo_t* cr) {
    // The radius is 14 in a box of 30, which leaves a margin of 1 so the smooth edge is not cut
    // off.
    cairo_arc(cr, kPupil / 2.0, kPupil / 2.0, kPupil / 2.0 - 1, 0, 2 * kPi);
    softFill(cr, Rgb{0.22, 0.14, 0.12}, 0, kPupil, 0);
    cairo_arc(cr, kPupil * 0.36, kPupil * 0.34, kPupil * 0.16, 0, 2 * kPi);
    setColor(cr, palette::kWhite);
    cairo_fill(cr);
}

// Uses the head's own outline and holes, so whatever is clipped by it ends at the fur's edge and
// stays out of the eyes.
void faceMask(cairo_t* cr, PetKind k) {
    headShape(cr, k);
    setColor(cr, palette::kWhite);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    eyeHoles(cr);
    cairo_fill(cr);
    cairo_restore(cr);
}

void portrait(cairo_t* cr, PetKind k) {
    cairo_save(cr);
    // Moves the centre of the eye whites' box onto the midpoint between the eyes, (160, 150).
    cairo_translate(cr, kHeadCx - kEyeWhiteW / 2.0, kEyeY - kEyeWhiteH / 2.0);
    eyeWhite(cr);
    cairo_restore(cr);
    for (int side : {-1, 1}) {
        cairo_save(cr);
        cairo_translate(cr, kHeadCx + side * kEyeDx - kPupil / 2.0, kEyeY - kPupil / 2.0 + 4);
        pupil(cr);
        cairo_restore(cr);
    }
    // The head cuts its eye holes into its own layer, not into the eyes below it.
    cairo_push_group(cr);
    // The ears' picture lines up with the head at its eye line; a raised picture
    // clears its eye holes lower, so the holes stay over the eyes.
    const double raise = k == PetKind::Rabbit ? 10 - kPortraitTop : 0;
    cairo_save(cr);
    cairo_translate(cr, 0, 10 - raise);
    ears(cr, k, raise);
    cairo_restore(cr);
    head(cr, k, FaceLook::Happy);
    if (k == PetKind::Dog) {
        const double my = 212;
        // A tongue hanging out of the open mouth, and a big shiny nose on the snout.
        roundedRectPath(cr, kHeadCx - 13, my + 14, 26, 30, 13);
        softFill(cr, kPink, my + 14, my + 44, 3);
        cairo_move_to(cr, kHeadCx, my + 20);
        cairo_line_to(cr, kHeadCx, my + 36);
        stroke(cr, darker(kPink, 0.35), 2.5);
        // Same centre as the nose from muzzle but larger, 27 by 18 over 20 by 13, so it hides that
        // nose and its highlight completely.
        ellipse(cr, kHeadCx, my - 16, 27, 18);
        softFill(cr, kNose, my - 34, my + 2, 0);
        ellipse(cr, kHeadCx - 8, my - 23, 8, 4);
        setColor(cr, palette::kWhite, 0.75);
        cairo_fill(cr);
    }
    // Painting the finished group over the eyes lets them show where the ears' and head's holes
    // left it transparent.
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

}  // namespace pet
}  // namespace assets
