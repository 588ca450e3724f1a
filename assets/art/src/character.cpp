// The princess: one pose per animator state, drawn from a small posable figure.
//
// The figure is built in body coordinates: origin at the waist, y down, the
// character facing +x. Each pose places the waist on the canvas, leans the body,
// and moves hands, elbows, knees and feet; hair and skirt follow the motion.
#include <algorithm>
#include <cmath>
#include <vector>

#include "assets/art/src/catalog.h"
#include "assets/art/src/paint.h"

namespace art {
namespace {

// Holds body coordinates in the landmarks and limb fields, but canvas coordinates in Pose::waist
// and in the line lists of speedLines(). The type does not tell the two apart.
struct Pt {
  double x = 0, y = 0;
};

const Rgba kLine = hex(0x4A2038);
const Rgba kSkin = hex(0xFFE3D2);
const Rgba kSkinShade = hex(0xF7BFA8);
const Rgba kHair = hex(0xFFD36B);
const Rgba kHairShade = hex(0xF2A93B);
const Rgba kHairLight = hex(0xFFF1B8);
const Rgba kDress = hex(0xFF7DB0);
const Rgba kDressLight = hex(0xFFB9D7);
const Rgba kDressShade = hex(0xE2508C);
const Rgba kFrill = hex(0xFFF6FB);
const Rgba kShoe = hex(0xB8407E);
const Rgba kGold = hex(0xFFD23F);
const Rgba kEye = hex(0x3B1A52);
// limb() adds this once on each side, so a 5.5 wide arm is first stroked 9.5 wide.
constexpr double kLw = 2.0;  // outline width at 96 x 128

// face() picks the drawing for Eyes and Mouth in switches without a default, so a new value draws
// nothing until it gets a case there.
enum class Eyes { Open, Happy, Shut, Wide };
enum class Mouth { Smile, Grin, Oh, Wail, Flat };

// Limb points are in body coordinates, before tilt is applied. A point left unset stays at the
// waist origin, so a pose that does not start from hanging() has to set all eight elbows, hands,
// knees and feet.
struct Pose {
  Pt waist;             // canvas position of the waist
  double tilt = 0;      // lean of the whole figure, radians (+ = clockwise)
  double headTilt = 0;  // extra head turn around the neck
  Pt elbowBack, handBack, elbowFront, handFront;
  Pt kneeBack, footBack, kneeFront, footFront;
  bool armsBehindHead = true;  // raised arms pass behind the big head
  double skirtSway = 0;        // hem shift along x
  double skirtFlare = 0;       // extra hem width
  double skirtLift = 0;        // hem raised (flutter while falling)
  // An offset added to the resting place of the tips, not a position: {0, 0} leaves the hair at
  // rest. It is in body coordinates, so it turns with tilt and headTilt.
  Pt hairFlow;                 // where the hair tips stream to
  Eyes eyes = Eyes::Open;
  Mouth mouth = Mouth::Smile;
  bool open = false;         // bigger, spread hands (flailing)
  bool legsInFront = false;  // tucked legs sit in front of the skirt
  bool brows = false;        // raised eyebrows
  // Makes a difference only when armsBehindHead is false and legsInFront is true. The back arm is
  // still drawn then, but under the skirt and bodice instead of over them.
  bool hideBackArm = false;  // tucked behind the body
};

// Body-coordinate landmarks.
const Pt kNeck = {1, -14};
const Pt kShoulderBack = {-6, -11};
const Pt kShoulderFront = {8, -11};
// The hips lie inside the skirt, which starts at y = -3 and ends near 21 minus skirtLift. Legs
// painted before the skirt therefore have their upper ends covered.
const Pt kHipBack = {-4, 10};
const Pt kHipFront = {5, 10};
const Pt kHead = {3, -37};
constexpr double kHeadRx = 25, kHeadRy = 23;

// ---- parts ------------------------------------------------------------------------

// A limb drawn as an outlined tapered stroke through a joint.
void limb(cairo_t* cr, Pt a, Pt joint, Pt b, double width, const Rgba& fill) {
  // Stroking clears the current path, so the path is a lambda that can be built again for the
  // second stroke.
  auto path = [&] {
    cairo_move_to(cr, a.x, a.y);
    // Quadratic through the joint: control point chosen so the curve passes the joint.
    const double cx = 2 * joint.x - (a.x + b.x) / 2, cy = 2 * joint.y - (a.y + b.y) / 2;
    // Cairo draws only cubic curves, so the quadratic is raised in degree: the inner control
    // points lie two thirds of the way from the ends to its control point. Halfway along, the
    // curve is at (a + b) / 4 + c / 2, which is the joint. With a.x = 0, b.x = 10 and joint.x = 9,
    // cx is 13 and the middle is 2.5 + 6.5 = 9.
    cairo_curve_to(cr, a.x + (cx - a.x) * 2 / 3, a.y + (cy - a.y) * 2 / 3, b.x + (cx - b.x) * 2 / 3,
                   b.y + (cy - b.y) * 2 / 3, b.x, b.y);
  };
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // The wide line colour goes down first and the narrower fill covers its middle, which leaves an
  // outline of kLw on both sides and around the round ends.
  path();
  setColor(cr, kLine);
  cairo_set_line_width(cr, width + 2 * kLw);
  cairo_stroke(cr);
  path();
  setColor(cr, fill);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

// An open hand is the same circle made 18 percent larger, so the radius of 3.6 that arm() passes
// becomes about 4.25.
void hand(cairo_t* cr, Pt p, double r, bool open) {
  circlePath(cr, p.x, p.y, open ? r * 1.18 : r);
  fillOutline(cr, kSkin, kLine, kLw);
}

// The hand is painted after the limb so that it covers the limb's rounded end at the wrist.
void arm(cairo_t* cr, Pt shoulder, Pt elbow, Pt h, bool open) {
  limb(cr, shoulder, elbow, h, 5.5, kSkin);
  hand(cr, h, 3.6, open);
}

void leg(cairo_t* cr, Pt hip, Pt knee, Pt foot) {
  limb(cr, hip, knee, foot, 6, kSkin);
  // White sock over the lower leg, then a round shoe pointing along the foot.
  const double ang = std::atan2(foot.y - knee.y, foot.x - knee.x);
  // The sock starts 4 units back from the foot along the line from the knee, so it follows the
  // shin at whatever angle the pose gives it.
  const Pt sock = {foot.x - std::cos(ang) * 4, foot.y - std::sin(ang) * 4};
  cairo_move_to(cr, sock.x, sock.y);
  cairo_line_to(cr, foot.x, foot.y);
  setColor(cr, kFrill);
  cairo_set_line_width(cr, 6);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  cairo_save(cr);
  cairo_translate(cr, foot.x, foot.y);
  // With y down, a foot straight below its knee gives an angle of pi / 2 and so no rotation. The
  // ellipse is shifted 1.2 along x before turning, which makes the toe point to the facing side in
  // that position.
  cairo_rotate(cr, ang - kPi / 2);
  ellipsePath(cr, 1.2, 1.5, 5.2, 4);
  cairo_restore(cr);
  fillOutline(cr, kShoe, kLine, kLw);
  circlePath(cr, foot.x - 0.5, foot.y, 1.4);
  setColor(cr, {1, 1, 1, 0.6});
  cairo_fill(cr);
}

// Shared by the petticoat and the skirt so both take the same sway, flare and lift. The waist edge
// stays put while the hem moves. Without sway or flare the hem runs from -20 to 20 and the five
// bumps are 8 wide each.
void skirtPath(cairo_t* cr, const Pose& p) {
  const double top = -3, hem = 21 - p.skirtLift;
  const double wTop = 9, wHem = 20 + p.skirtFlare;
  const double sway = p.skirtSway;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, -wTop, top);
  cairo_curve_to(cr, -wTop - 4, top + 8, -wHem + sway * 0.6, hem - 8, -wHem + sway, hem);
  // Scalloped hem: five rounded bumps.
  const int n = 5;
  for (int i = 0; i < n; ++i) {
    const double x0 = -wHem + sway + 2 * wHem * i / n, x1 = -wHem + sway + 2 * wHem * (i + 1) / n;
    // The control points hang lowest in the middle: 4.2 below the hem for the centre bump, 3.7 for
    // its neighbours and 3.2 for the outer two.
    const double bulge = 4.2 - std::abs(i - 2) * 0.5;
    cairo_curve_to(cr, x0 + 1, hem + bulge, x1 - 1, hem + bulge, x1, hem);
  }
  cairo_curve_to(cr, wHem + sway * 0.6, hem - 8, wTop + 4, top + 8, wTop, top);
  cairo_close_path(cr);
}

void skirt(cairo_t* cr, const Pose& p) {
  // White petticoat peeking under the hem.
  cairo_save(cr);
  // The 2.6 shift down leaves a strip of white visible below the hem once the coloured skirt is
  // painted over it.
  cairo_translate(cr, p.skirtSway * 0.15, 2.6);
  cairo_scale(cr, 0.98, 1);
  skirtPath(cr, p);
  // The path keeps its transformed shape after the restore, while the outline is then stroked in
  // unscaled units and has an even width.
  cairo_restore(cr);
  fillOutline(cr, kFrill, kLine, kLw);

  skirtPath(cr, p);
  cairo_pattern_t* g = cairo_pattern_create_linear(-20, 0, 20, 0);
  addStop(g, 0, kDressShade);
  addStop(g, 0.4, kDress);
  addStop(g, 0.6, kDressLight);
  addStop(g, 1, kDress);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  cairo_save(cr);
  cairo_clip_preserve(cr);
  // Pleats fanning out from the waist.
  for (int i = -2; i <= 2; ++i) {
    // Only the lower part of a pleat takes the sway and the lift. The upper end stays at the
    // waist, so the folds lean with the hem: for i = 2 a pleat runs from x = 5 to x = 15 plus the
    // sway.
    const double hx = i * 7.5 + p.skirtSway;
    cairo_move_to(cr, i * 2.5, 0);
    cairo_curve_to(cr, i * 4, 8, hx * 0.95, 14, hx, 24 - p.skirtLift);
  }
  setColor(cr, alpha(kDressShade, 0.75));
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  // Tiny gold stars printed on the fabric.
  const Pt dots[] = {{-10, 12}, {3, 8}, {12, 15}, {-3, 17}};
  for (const Pt& d : dots) {
    // The stars move in proportion to their depth below the waist, as cloth would. A star at y =
    // 12 takes half of the sway and lift: with a sway of -3 and a lift of 7, {-10, 12} lands at
    // {-11.5, 8.5}.
    starPath(cr, d.x + p.skirtSway * (d.y / 24), d.y - p.skirtLift * (d.y / 24), 2.2, 1.0, 5, 0, 0.3);
    setColor(cr, hex(0xFFF3A0));
    cairo_fill(cr);
  }
  cairo_restore(cr);
  setColor(cr, kLine);
  cairo_set_line_width(cr, kLw);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// Reaches down to y = 1, below the skirt's top edge at -3, so painting it after the skirt hides
// that edge.
void bodice(cairo_t* cr) {
  cairo_new_sub_path(cr);
  cairo_move_to(cr, -7, -13);
  cairo_curve_to(cr, -3, -15, 6, -15, 9, -13);
  cairo_curve_to(cr, 10, -7, 9, -2, 8, 1);
  cairo_line_to(cr, -7, 1);
  cairo_curve_to(cr, -8, -3, -8, -8, -7, -13);
  cairo_close_path(cr);
  cairo_pattern_t* g = vGradient(-15, 1, kDressLight, kDress);
  fillPatternOutline(cr, g, kLine, kLw);
  // Waist ribbon with a bow at the back.
  roundedRectPath(cr, -8, -2, 17, 4, 2);
  fillOutline(cr, hex(0xFFFFFF), kLine, 1.5);
  circlePath(cr, 1, 0, 1.6);
  setColor(cr, hex(0xFF5FA2));
  cairo_fill(cr);
  // Collar frill.
  for (int i = 0; i < 3; ++i) {
    circlePath(cr, -3 + i * 4, -13.5, 2.6);
  }
  fillOutline(cr, kFrill, kLine, 1.4);
}

void puffSleeve(cairo_t* cr, Pt at) {
  circlePath(cr, at.x, at.y, 5.2);
  // The inner centre is set up and to the left of the outer one, which puts the highlight on the
  // upper left of the sleeve.
  cairo_pattern_t* g = cairo_pattern_create_radial(at.x - 2, at.y - 2, 0, at.x, at.y, 5.5);
  addStop(g, 0, kDressLight);
  addStop(g, 1, kDress);
  fillPatternOutline(cr, g, kLine, kLw);
}

// Long hair behind the head, streaming towards `flow`.
void hairBack(cairo_t* cr, const Pose& p) {
  const Pt h = kHead;
  // The flow is weighted by distance from the scalp: the longest tip takes it in full, the inner
  // locks take 0.4 to 0.8 of it, and the curves over the top of the head take none, so the hair
  // stays attached. With a flow of {-14, -10} the longest tip moves from (-19, -3) to (-33, -13).
  const Pt f = p.hairFlow;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, h.x - 20, h.y - 16);
  cairo_curve_to(cr, h.x - 34, h.y + 2, h.x - 28 + f.x * 0.4, h.y + 22 + f.y * 0.4, h.x - 22 + f.x, h.y + 34 + f.y);
  // Curled tips.
  cairo_curve_to(cr, h.x - 16 + f.x, h.y + 38 + f.y, h.x - 10 + f.x * 0.8, h.y + 32 + f.y * 0.8, h.x - 12 + f.x * 0.7,
                 h.y + 28 + f.y * 0.7);
  cairo_curve_to(cr, h.x - 6 + f.x * 0.6, h.y + 34 + f.y * 0.6, h.x + 2 + f.x * 0.5, h.y + 32 + f.y * 0.5,
                 h.x + 2 + f.x * 0.4, h.y + 26 + f.y * 0.4);
  cairo_curve_to(cr, h.x + 10 + f.x * 0.4, h.y + 30 + f.y * 0.4, h.x + 20 + f.x * 0.5, h.y + 28 + f.y * 0.5,
                 h.x + 22 + f.x * 0.5, h.y + 20 + f.y * 0.5);
  cairo_curve_to(cr, h.x + 30, h.y + 8, h.x + 30, h.y - 6, h.x + 22, h.y - 16);
  cairo_curve_to(cr, h.x + 10, h.y - 30, h.x - 10, h.y - 30, h.x - 20, h.y - 16);
  cairo_close_path(cr);
  cairo_pattern_t* g = vGradient(h.y - 26, h.y + 36, kHair, kHairShade);
  fillPatternOutline(cr, g, kLine, kLw);
}

void face(cairo_t* cr, const Pose& p) {
  const Pt h = kHead;
  // Face shape: round, slightly wider at the cheeks.
  ellipsePath(cr, h.x, h.y, kHeadRx, kHeadRy);
  cairo_pattern_t* g = cairo_pattern_create_radial(h.x - 6, h.y - 8, 2, h.x, h.y, kHeadRx * 1.1);
  addStop(g, 0, lighten(kSkin, 0.4));
  addStop(g, 0.7, kSkin);
  addStop(g, 1, kSkinShade);
  fillPatternOutline(cr, g, kLine, kLw);

  const double ey = h.y + 5;
  // Both eyes are shifted towards +x, with their midpoint 3.5 right of the head's centre. This is
  // what turns the face to the facing side, and the mouth is shifted by 4 to match.
  const Pt eyes[2] = {{h.x - 5.5, ey}, {h.x + 12.5, ey}};  // far eye, near eye (facing +x)
  // Blush.
  for (int i = 0; i < 2; ++i) {
    cairo_save(cr);
    cairo_translate(cr, eyes[i].x + (i == 0 ? -3 : 2), ey + 8);
    // The scale is set before the gradient becomes the source, so the circle and its fade flatten
    // together into an ellipse about 5.5 by 3.
    cairo_scale(cr, 1, 0.55);
    cairo_pattern_t* b = cairo_pattern_create_radial(0, 0, 0, 0, 0, 5.5);
    addStop(b, 0, hex(0xFF7FA0, 0.75));
    addStop(b, 1, hex(0xFF7FA0, 0));
    cairo_set_source(cr, b);
    circlePath(cr, 0, 0, 5.5);
    cairo_fill(cr);
    cairo_pattern_destroy(b);
    cairo_restore(cr);
  }
  for (int i = 0; i < 2; ++i) {
    const Pt e = eyes[i];
    const double sx = i == 0 ? 0.82 : 1.0;  // the far eye is foreshortened
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    switch (p.eyes) {
      case Eyes::Open:
      case Eyes::Wide: {
        const double ry = p.eyes == Eyes::Wide ? 6.2 : 5.8, rx = (p.eyes == Eyes::Wide ? 4.6 : 4.2) * sx;
        ellipsePath(cr, e.x, e.y, rx, ry);
        cairo_pattern_t* ig = vGradient(e.y - ry, e.y + ry, kEye, hex(0x8A5AD0));
        cairo_set_source(cr, ig);
        cairo_fill(cr);
        cairo_pattern_destroy(ig);
        if (p.eyes == Eyes::Wide) {
          // Startled: big shining eyes with a ring of light.
          circlePath(cr, e.x - 1.4 * sx, e.y - 2.6, 2.1);
          setColor(cr, hex(0xFFFFFF));
          cairo_fill(cr);
          circlePath(cr, e.x + 1.5 * sx, e.y + 2.6, 1.1);
          cairo_fill(cr);
          // Filling the iris cleared its path, so the same ellipse is built again for the ring.
          ellipsePath(cr, e.x, e.y, rx, ry);
          setColor(cr, kLine);
          cairo_set_line_width(cr, 1.3);
          cairo_stroke(cr);
        } else {
          circlePath(cr, e.x - 1.3 * sx, e.y - 2.4, 1.9);
          setColor(cr, hex(0xFFFFFF));
          cairo_fill(cr);
          circlePath(cr, e.x + 1.4 * sx, e.y + 2.4, 0.9);
          cairo_fill(cr);
          // Lashes.
          cairo_move_to(cr, e.x - rx - 0.8, e.y - ry + 2.2);
          // The lash line reaches 0.8 past the eye on both sides and arches over its top. It
          // scales with rx, so it is shorter on the far eye.
          cairo_curve_to(cr, e.x - rx * 0.5, e.y - ry - 1.4, e.x + rx * 0.5, e.y - ry - 1.4, e.x + rx + 0.8,
                         e.y - ry + 2.2);
          setColor(cr, kLine);
          cairo_set_line_width(cr, 1.8);
          cairo_stroke(cr);
        }
        break;
      }
      case Eyes::Happy:
        // With y down, the ends at +1.5 and the control points at -3.5 make an arch that peaks
        // 2.25 above the eye's centre: a closed, smiling eye.
        cairo_move_to(cr, e.x - 4 * sx, e.y + 1.5);
        cairo_curve_to(cr, e.x - 2 * sx, e.y - 3.5, e.x + 2 * sx, e.y - 3.5, e.x + 4 * sx, e.y + 1.5);
        setColor(cr, kEye);
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
        break;
      case Eyes::Shut: {
        // Squeezed "> <" eyes: the far eye points right, the near eye left.
        const double d = i == 0 ? 1 : -1;
        cairo_move_to(cr, e.x - 3.5 * d * sx, e.y - 3.5);
        cairo_line_to(cr, e.x + 3 * d * sx, e.y);
        cairo_line_to(cr, e.x - 3.5 * d * sx, e.y + 3.5);
        setColor(cr, kEye);
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
        break;
      }
    }
  }
  if (p.brows) {
    for (int i = 0; i < 2; ++i) {
      const Pt e = eyes[i];
      cairo_move_to(cr, e.x - 3.5, e.y - 9.5);
      cairo_curve_to(cr, e.x - 1.5, e.y - 11.5, e.x + 1.5, e.y - 11.5, e.x + 3.5, e.y - 10);
    }
    setColor(cr, kLine);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
  // Mouth between the eyes, a little lower.
  const Pt m = {h.x + 4, h.y + 13.5};
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // With y down, a control point below the ends makes a curve that turns up at the corners. Smile
  // sags to 1.2 below m, while Wail puts its control points above the ends and peaks 1.5 above m.
  switch (p.mouth) {
    case Mouth::Smile:
      cairo_move_to(cr, m.x - 2.6, m.y - 0.6);
      cairo_curve_to(cr, m.x - 1, m.y + 1.8, m.x + 1, m.y + 1.8, m.x + 2.6, m.y - 0.6);
      setColor(cr, kLine);
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
      break;
    case Mouth::Grin:
      cairo_move_to(cr, m.x - 3.4, m.y - 1);
      cairo_curve_to(cr, m.x - 2, m.y + 4.2, m.x + 2, m.y + 4.2, m.x + 3.4, m.y - 1);
      cairo_close_path(cr);
      fillOutline(cr, hex(0xE0506E), kLine, 1.4);
      break;
    case Mouth::Oh:
      ellipsePath(cr, m.x, m.y + 0.8, 2.2, 2.8);
      fillOutline(cr, hex(0xC8385A), kLine, 1.4);
      break;
    case Mouth::Wail:
      cairo_move_to(cr, m.x - 3.6, m.y + 1.5);
      cairo_curve_to(cr, m.x - 2, m.y - 2.5, m.x + 2, m.y - 2.5, m.x + 3.6, m.y + 1.5);
      cairo_close_path(cr);
      fillOutline(cr, hex(0xC8385A), kLine, 1.4);
      break;
    case Mouth::Flat:
      cairo_move_to(cr, m.x - 2.4, m.y);
      cairo_line_to(cr, m.x + 2.4, m.y);
      setColor(cr, kLine);
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
      break;
  }
}

// Bangs and side locks over the face.
void hairFront(cairo_t* cr) {
  // The outline goes over the top of the head first, then back along the fringe to the point it
  // started from, so closing it adds no extra edge.
  const Pt h = kHead;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, h.x - 24, h.y + 6);
  cairo_curve_to(cr, h.x - 28, h.y - 14, h.x - 12, h.y - 26, h.x + 4, h.y - 25);
  cairo_curve_to(cr, h.x + 20, h.y - 25, h.x + 30, h.y - 12, h.x + 25, h.y + 8);
  // Lower edge: locks swept towards the facing side.
  cairo_curve_to(cr, h.x + 23, h.y, h.x + 21, h.y - 5, h.x + 18, h.y - 8);
  cairo_curve_to(cr, h.x + 16, h.y - 3, h.x + 11, h.y - 2, h.x + 7, h.y - 3);
  cairo_curve_to(cr, h.x + 6, h.y - 7, h.x + 3, h.y - 10, h.x + 1, h.y - 11);
  cairo_curve_to(cr, h.x - 2, h.y - 5, h.x - 7, h.y - 3, h.x - 12, h.y - 3);
  cairo_curve_to(cr, h.x - 14, h.y - 7, h.x - 16, h.y - 9, h.x - 17, h.y - 10);
  cairo_curve_to(cr, h.x - 19, h.y - 3, h.x - 20, h.y + 2, h.x - 24, h.y + 6);
  cairo_close_path(cr);
  cairo_pattern_t* g = vGradient(h.y - 26, h.y + 6, kHairLight, kHair);
  fillPatternOutline(cr, g, kLine, kLw);
  // Side lock in front of the far cheek.
  cairo_new_sub_path(cr);
  cairo_move_to(cr, h.x - 22, h.y - 6);
  cairo_curve_to(cr, h.x - 27, h.y + 6, h.x - 26, h.y + 16, h.x - 21, h.y + 22);
  cairo_curve_to(cr, h.x - 20, h.y + 14, h.x - 18, h.y + 4, h.x - 17, h.y - 4);
  cairo_close_path(cr);
  fillOutline(cr, kHair, kLine, kLw);
  // Shine band on the bangs.
  cairo_new_sub_path(cr);
  cairo_move_to(cr, h.x - 15, h.y - 17);
  cairo_curve_to(cr, h.x - 6, h.y - 22, h.x + 6, h.y - 22, h.x + 14, h.y - 17);
  setColor(cr, alpha(hex(0xFFFFFF), 0.75));
  cairo_set_line_width(cr, 2.4);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

void crown(cairo_t* cr) {
  const Pt h = kHead;
  cairo_save(cr);
  // Moves the origin to the hairline, right of the head's centre, so the crown's points and its
  // slight clockwise lean are relative to that spot.
  cairo_translate(cr, h.x + 6, h.y - 24);
  cairo_rotate(cr, 0.22);
  const std::vector<std::pair<double, double>> pts = {{-9, 2}, {-10, -8}, {-5, -3}, {0, -11},
                                                      {5, -3}, {10, -8},  {9, 2}};
  roundedPolygonPath(cr, pts, 0.15);
  cairo_pattern_t* g = vGradient(-11, 2, hex(0xFFF4A8), kGold);
  fillPatternOutline(cr, g, hex(0x8A4A06), 1.6);
  circlePath(cr, 0, -2.5, 2.2);
  fillOutline(cr, hex(0xFF5FA2), hex(0x8A4A06), 1.0);
  for (double x : {-10.0, 0.0, 10.0}) {
    // The pearls sit on the three peaks in pts, at (-10, -8), (0, -11) and (10, -8). Moving a peak
    // there needs the same change here. The exact comparison with 0 works because the loop values
    // are literals.
    circlePath(cr, x, x == 0 ? -11 : -8, 1.4);
    setColor(cr, hex(0xFFFFFF));
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

// Depth comes from paint order alone: what is painted later covers what came before. The origin
// moves to the waist before the rotation, so tilt turns the figure about the waist and the parts
// can work in body coordinates.
void drawFigure(cairo_t* cr, const Pose& p) {
  cairo_save(cr);
  cairo_translate(cr, p.waist.x, p.waist.y);
  cairo_rotate(cr, p.tilt);

  // Moving to the neck, turning and moving back makes the neck the pivot. hairBehind uses the same
  // steps, and the two must agree or the long hair would come apart from the face when headTilt is
  // set.
  auto head = [&] {
    cairo_save(cr);
    cairo_translate(cr, kNeck.x, kNeck.y);
    cairo_rotate(cr, p.headTilt);
    cairo_translate(cr, -kNeck.x, -kNeck.y);
    face(cr, p);
    hairFront(cr);
    crown(cr);
    cairo_restore(cr);
  };
  // Kept apart from head() because arms and body are painted between the long hair and the face.
  auto hairBehind = [&] {
    cairo_save(cr);
    cairo_translate(cr, kNeck.x, kNeck.y);
    cairo_rotate(cr, p.headTilt);
    cairo_translate(cr, -kNeck.x, -kNeck.y);
    hairBack(cr, p);
    cairo_restore(cr);
  };

  // Raised arms go on either side of the long hair: the back arm under it, the front arm over it,
  // and both under the face painted later.
  if (p.armsBehindHead) arm(cr, kShoulderBack, p.elbowBack, p.handBack, p.open);
  hairBehind();
  if (p.armsBehindHead) arm(cr, kShoulderFront, p.elbowFront, p.handFront, p.open);
  // For any mix of flags exactly one call paints the back arm. Arms that are not behind the head
  // get it here or on the next line, before the skirt, unless legsInFront is set without
  // hideBackArm; then it waits until after the bodice.
  if (!p.armsBehindHead && p.hideBackArm) arm(cr, kShoulderBack, p.elbowBack, p.handBack, p.open);
  if (!p.armsBehindHead && !p.hideBackArm && !p.legsInFront) arm(cr, kShoulderBack, p.elbowBack, p.handBack, p.open);
  if (!p.legsInFront) {
    leg(cr, kHipBack, p.kneeBack, p.footBack);
    leg(cr, kHipFront, p.kneeFront, p.footFront);
  }
  skirt(cr, p);
  bodice(cr);
  if (p.legsInFront) {
    if (!p.hideBackArm && !p.armsBehindHead) arm(cr, kShoulderBack, p.elbowBack, p.handBack, p.open);
    leg(cr, kHipBack, p.kneeBack, p.footBack);
    leg(cr, kHipFront, p.kneeFront, p.footFront);
  }
  puffSleeve(cr, {kShoulderBack.x + 1, kShoulderBack.y + 1});
  head();
  // Painted after the head, unlike the back sleeve, so the near shoulder overlaps the hair and
  // face. It also covers the root of a raised front arm.
  puffSleeve(cr, {kShoulderFront.x - 1, kShoulderFront.y + 1});
  // A lowered or outstretched front arm comes last, so it lies over the head, the skirt and any
  // tucked legs.
  if (!p.armsBehindHead) arm(cr, kShoulderFront, p.elbowFront, p.handFront, p.open);
  cairo_restore(cr);
}

// ---- poses ----------------------------------------------------------------------

Pose hanging() {
  // Base for the poses that hold on overhead: Wait, Swing and Reverse. The hands are about 82
  // above the waist, so with the waist at y = 87 they meet near y = 5 on the canvas. The flags
  // keep their defaults, which puts the arms behind the head.
  Pose p;
  p.waist = {47, 87};
  p.elbowBack = {-10, -45};
  p.handBack = {-3, -81};
  p.elbowFront = {12, -45};
  p.handFront = {6, -82};
  p.kneeBack = {-5, 24};
  p.footBack = {-5, 33};
  p.kneeFront = {6, 24};
  p.footFront = {6, 34};
  return p;
}

// The canvas size is ignored because the pose holds fixed positions for the 96 by 128 entry in
// characterArt(). Changing the size there would not scale the figure.
void drawWait(cairo_t* cr, double, double) {
  Pose p = hanging();
  p.eyes = Eyes::Open;
  p.mouth = Mouth::Smile;
  drawFigure(cr, p);
}

// Takes canvas coordinates: it is called after drawFigure() has restored the context, so the lines
// do not lean with the body.
void speedLines(cairo_t* cr, const std::vector<std::pair<Pt, Pt>>& lines) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (const auto& l : lines) {
    cairo_move_to(cr, l.first.x, l.first.y);
    cairo_line_to(cr, l.second.x, l.second.y);
    setColor(cr, hex(0xFFFFFF, 0.85));
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
  }
}

void drawSwing(cairo_t* cr, double, double) {
  Pose p = hanging();
  p.waist = {44, 86};
  // A negative tilt turns the figure counter-clockwise, head to the left and feet to the right.
  // The hands are moved right in body coordinates to make up for part of it: the front hand at
  // {13, -82} lands near (40, 3), still at the top edge.
  p.tilt = -0.2;
  p.handBack = {5, -82};
  p.elbowBack = {-4, -46};
  p.handFront = {13, -82};
  p.elbowFront = {17, -46};
  // Legs kicked forward, knees bent.
  p.kneeBack = {7, 20};
  p.footBack = {13, 30};
  p.kneeFront = {12, 18};
  p.footFront = {20, 27};
  // Skirt and hair are pushed towards -x while the legs kick towards +x, so they seem to lag
  // behind the movement.
  p.skirtSway = -6;
  p.skirtFlare = 1;
  p.hairFlow = {-9, -6};
  p.eyes = Eyes::Happy;
  p.mouth = Mouth::Grin;
  drawFigure(cr, p);
  speedLines(cr, {{{6, 96}, {16, 92}}, {{4, 106}, {14, 103}}});
}

void drawReverse(cairo_t* cr, double, double) {
  Pose p = hanging();
  p.waist = {52, 86};
  // The opposite lean to drawSwing(), with the hands shifted left to offset it: the front hand at
  // {-4, -83} lands near (65, 4). Sway and hair flow change sign too.
  p.tilt = 0.2;
  p.handBack = {-12, -81};
  p.elbowBack = {-16, -45};
  p.handFront = {-4, -83};
  p.elbowFront = {5, -46};
  // Legs trailing back.
  p.kneeBack = {-9, 21};
  p.footBack = {-16, 29};
  p.kneeFront = {-4, 23};
  p.footFront = {-10, 32};
  p.skirtSway = 6;
  p.skirtFlare = 1;
  p.hairFlow = {8, -4};
  p.eyes = Eyes::Open;
  p.mouth = Mouth::Grin;
  drawFigure(cr, p);
  // The lines of drawSwing() mirrored across the 96 wide canvas, for example x = 6 becomes 90, so
  // they stay behind the motion.
  speedLines(cr, {{{90, 96}, {80, 92}}, {{92, 106}, {82, 103}}});
}

void drawSpin(cairo_t* cr, double w, double h) {
  // Motion arcs around the tucked ball.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 3; ++i) {
    cairo_new_sub_path(cr);
    // Three arcs of one radian, started 2.1 radians apart, which is close to a third of a turn.
    // The radius of 45 plus half the widest line is 46.5, which fits the 48 available to each
    // side. They are painted before the figure, which covers them where they meet.
    cairo_arc(cr, w / 2, h / 2 + 2, 45 - i * 0.5, -2.6 + i * 2.1, -1.6 + i * 2.1);
    setColor(cr, hex(0xFFFFFF, 0.8));
    cairo_set_line_width(cr, 3 - i * 0.5);
    cairo_stroke(cr);
  }
  Pose p;
  p.waist = {47, 90};
  p.tilt = 0.32;
  p.headTilt = 0.25;
  // Together the three flags give this order: back arm, skirt and bodice, legs, head, front arm.
  // The knees thus hide the dress, and the near arm lies over the shins.
  p.armsBehindHead = false;
  p.legsInFront = true;
  p.hideBackArm = true;
  // Knees pulled up under the chin, feet tucked in; the near arm hugs the shins.
  p.kneeBack = {15, -14};
  p.footBack = {17, 5};
  p.kneeFront = {19, -12};
  p.footFront = {22, 8};
  p.elbowBack = {-2, 2};
  p.handBack = {4, 6};
  p.elbowFront = {12, -2};
  p.handFront = {23, -3};
  // Lifting the hem to y = 14 shortens the skirt so it bunches around the tucked legs.
  p.skirtLift = 7;
  p.skirtFlare = 2;
  p.skirtSway = -3;
  p.hairFlow = {-14, -10};
  p.eyes = Eyes::Happy;
  p.mouth = Mouth::Smile;
  drawFigure(cr, p);
}

void sweatDrop(cairo_t* cr, double x, double y, double s) {
  // The tip is s above y and the rounded base 0.7 s below it. The drop in drawFall(), with s = 5
  // at y = 30, runs from 25 to 33.5 before its outline.
  cairo_new_sub_path(cr);
  cairo_move_to(cr, x, y - s);
  cairo_curve_to(cr, x + s * 0.7, y - s * 0.1, x + s * 0.7, y + s * 0.7, x, y + s * 0.7);
  cairo_curve_to(cr, x - s * 0.7, y + s * 0.7, x - s * 0.7, y - s * 0.1, x, y - s);
  cairo_close_path(cr);
  fillOutline(cr, hex(0xA8E4FF), kLine, 1.4);
}

void drawFall(cairo_t* cr, double, double) {
  Pose p;
  p.waist = {48, 88};
  p.tilt = 0.08;
  p.armsBehindHead = false;
  // Arms thrown up and out.
  p.elbowBack = {-22, -26};
  p.handBack = {-33, -42};
  p.elbowFront = {26, -24};
  p.handFront = {36, -40};
  p.open = true;
  // Legs splayed.
  p.kneeBack = {-11, 22};
  p.footBack = {-17, 32};
  p.kneeFront = {12, 23};
  p.footFront = {18, 33};
  // The hem rises to y = 16 and widens to 25 on each side, and the hair flow below points up, so
  // cloth and hair stream upwards as she drops.
  p.skirtLift = 5;
  p.skirtFlare = 5;
  p.hairFlow = {0, -16};
  p.eyes = Eyes::Wide;
  p.brows = true;
  p.mouth = Mouth::Oh;
  drawFigure(cr, p);
  sweatDrop(cr, 80, 30, 5);
  speedLines(cr, {{{10, 110}, {10, 96}}, {{86, 112}, {86, 100}}, {{20, 124}, {20, 114}}});
}

void impactStar(cairo_t* cr, double x, double y, double r) {
  starPath(cr, x, y, r, r * 0.45, 5, 0.3, 0.3);
  fillOutline(cr, hex(0xFFE45C), kLine, 1.4);
}

void drawHit(cairo_t* cr, double, double) {
  Pose p;
  p.waist = {50, 88};
  // The head takes this tilt and headTilt in sum, so it is thrown back by 0.4 radians while the
  // body leans 0.22.
  p.tilt = -0.22;
  p.headTilt = -0.18;
  p.armsBehindHead = false;
  p.elbowBack = {-18, -18};
  p.handBack = {-28, -26};
  p.elbowFront = {22, -18};
  p.handFront = {30, -28};
  p.open = true;
  p.kneeBack = {-8, 22};
  p.footBack = {-4, 33};
  p.kneeFront = {10, 20};
  p.footFront = {18, 28};
  p.skirtSway = 4;
  p.skirtFlare = 2;
  p.hairFlow = {10, -6};
  p.eyes = Eyes::Shut;
  p.mouth = Mouth::Wail;
  drawFigure(cr, p);
  // The stars use canvas coordinates and are painted after the figure, so they stay upright to the
  // canvas and lie on top of it.
  impactStar(cr, 12, 18, 7);
  impactStar(cr, 84, 12, 6);
  impactStar(cr, 88, 40, 4.5);
}

// ---- her rope and its sweep -------------------------------------------------------

// Satin ribbon along x for the counter-clockwise swing: pale so the line colours tint it; the twist repeats
// every 32 px so 128 px tile exactly.
void drawRibbonRope(cairo_t* cr, double w, double h) {
  // Leaves 4 px clear above and below, so at 32 px high the ribbon itself is 24 px.
  const double top = 4, bot = h - 4;
  cairo_pattern_t* body = vGradient(top, bot, hex(0xFFFFFF), hex(0xE8DCEB));
  addStop(body, 0.3, hex(0xFFFFFF));
  addStop(body, 0.75, hex(0xF4ECF6));
  cairo_rectangle(cr, 0, top, w, bot - top);
  cairo_set_source(cr, body);
  cairo_fill(cr);
  cairo_pattern_destroy(body);
  // Twist shadows: soft diagonal bands.
  for (double x0 = -32; x0 < w + 32; x0 += 32) {
    cairo_move_to(cr, x0, top);
    cairo_line_to(cr, x0 + 10, top);
    cairo_line_to(cr, x0 + 22, bot);
    cairo_line_to(cr, x0 + 12, bot);
    cairo_close_path(cr);
    setColor(cr, hex(0xC9B3CF, 0.45));
    cairo_fill(cr);
  }
  // Little hearts along the middle.
  for (double x = 16; x < w; x += 32) {
    // Centres at 16, 48, 80 and 112 leave 16 px to both ends, so the spacing across the seam is 32
    // px as well.
    heartPath(cr, x - 4, h / 2 - 4, 8, 8);
    setColor(cr, hex(0xFFFFFF, 0.95));
    cairo_fill(cr);
  }
  // The inset of 0.75 is half the line width, which puts the outer side of each edge line exactly
  // on the ribbon's border.
  for (double y : {top + 0.75, bot - 0.75}) {
    cairo_move_to(cr, 0, y);
    cairo_line_to(cr, w, y);
  }
  setColor(cr, hex(0x8A5A7A, 0.8));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
}

// The swept band behind the rope: u runs along the path (newest at u = 0), v across it from the anchor to her.
// Faint near the anchor, a bright rim at her end, so the band reads as the arc she just flew.
void drawSweepTrail(cairo_t* cr, double w, double h) {
  // Fully transparent at both ends, so the band has no hard border across v. At 128 px high the
  // brightest row is near y = 110.
  cairo_pattern_t* across = vGradient(0, h, hex(0xFFFFFF, 0.0), hex(0xFFFFFF, 0.0));
  addStop(across, 0.08, hex(0xFFE6F4, 0.18));
  addStop(across, 0.55, hex(0xFFD6EE, 0.32));
  addStop(across, 0.86, hex(0xFFFFFF, 0.85));
  addStop(across, 0.95, hex(0xFFFFFF, 0.45));
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_set_source(cr, across);
  cairo_fill(cr);
  cairo_pattern_destroy(across);
  Rng rng(77);
  for (int i = 0; i < 14; ++i) {
    // Keeps the twinkles between 45 and 90 percent of the height, where the band is bright, and
    // their centres 4 px from the ends.
    const double x = rng.range(4, w - 4), y = rng.range(h * 0.45, h * 0.9), r = rng.range(2, 4.5);
    twinklePath(cr, x, y, r, r, 0.25);
    setColor(cr, hex(0xFFFFFF, 0.9));
    cairo_fill(cr);
  }
}

}  // namespace

// The six sprites share one anchor note, but their waists differ a little: x runs from 44 to 52
// and y from 86 to 90. Moving a pose's waist shifts the figure against that anchor.
ArtList characterArt() {
  const char* note = "waist near (48,87); facing +x, mirror for the other side";
  return {
      {"sprite/chara01_Wait01", 96, 128, drawWait, kNone, note},
      {"sprite/chara01_OnSwing", 96, 128, drawSwing, kNone, note},
      {"sprite/chara01_OnReverse", 96, 128, drawReverse, kNone, note},
      {"sprite/chara01_OnSpin", 96, 128, drawSpin, kNone, note},
      {"sprite/chara01_OnFall", 96, 128, drawFall, kNone, note},
      {"sprite/chara01_OnHit", 96, 128, drawHit, kNone, note},
      {"texture/rope_01", 128, 32, drawRibbonRope, kTileX, "u runs along the rope, v across it"},
      {"texture/Effect_Trail_01", 128, 128, drawSweepTrail, kNone, "v = 0 at the anchor side"},
  };
}

}  // namespace art
