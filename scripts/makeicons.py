#!/usr/bin/env python3
"""Draws the framework's own icons into LibGui/images/<size>/<Name>.png, the
prayer windows' images into LibVezaz/images/<size>/<Name>.png and the calorie
windows' images into LibVezaz/qt/cal/images/<size>/<Name>.png.

Every icon is a list of layers drawn on a transparent square whose side is 1.0
(x to the right, y downwards). A layer is a shape, given as a signed distance
(negative inside), and a colour; the colour None erases what lies below, which
cuts a symbol out of a filled shape. Edges are smoothed over one pixel, so the
same drawing stays readable from 16 to 128 pixels.

Run from anywhere: python3 scripts/makeicons.py
Standard library only (zlib and struct write the PNGs).
"""

import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, os.pardir, "LibGui", "images")
VEZAZ_OUT = os.path.join(HERE, os.pardir, "LibVezaz", "images")
CAL_OUT = os.path.join(HERE, os.pardir, "LibVezaz", "qt", "cal", "images")

BLUE = (42, 111, 219)
SKY = (74, 144, 217)
GREEN = (46, 158, 68)
RED = (210, 59, 59)
GREY = (80, 80, 80)
LIGHT = (150, 150, 150)
ORANGE = (240, 160, 32)
PINK = (226, 70, 110)

STROKE = 0.09


# ---------------------------------------------------------------- shapes
class Shape:
    """A signed distance with the box outside which it is surely positive."""

    def __init__(self, dist, box):
        self.dist = dist
        self.box = box


def _box_union(a, b):
    return (min(a[0], b[0]), min(a[1], b[1]), max(a[2], b[2]), max(a[3], b[3]))


def union(*shapes):
    box = shapes[0].box
    for s in shapes[1:]:
        box = _box_union(box, s.box)
    return Shape(lambda x, y: min(s.dist(x, y) for s in shapes), box)


def minus(a, b):
    return Shape(lambda x, y: max(a.dist(x, y), -b.dist(x, y)), a.box)


def circle(cx, cy, r):
    return Shape(lambda x, y: math.hypot(x - cx, y - cy) - r,
                 (cx - r, cy - r, cx + r, cy + r))


def ring(cx, cy, r, w=STROKE):
    h = r + w / 2
    return Shape(lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - w / 2,
                 (cx - h, cy - h, cx + h, cy + h))


def _seg_dist(x, y, x1, y1, x2, y2):
    dx, dy = x2 - x1, y2 - y1
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / length2))
    return math.hypot(x - x1 - t * dx, y - y1 - t * dy)


def line(points, w=STROKE):
    """A stroke with round ends through the points."""
    segs = list(zip(points, points[1:]))
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    h = w / 2
    return Shape(lambda x, y: min(_seg_dist(x, y, a[0], a[1], b[0], b[1]) for a, b in segs) - h,
                 (min(xs) - h, min(ys) - h, max(xs) + h, max(ys) + h))


def polygon(points):
    """A filled polygon (even-odd inside test)."""
    n = len(points)
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]

    def dist(x, y):
        d = min(_seg_dist(x, y, *points[i], *points[(i + 1) % n]) for i in range(n))
        inside = False
        for i in range(n):
            (x1, y1), (x2, y2) = points[i], points[(i + 1) % n]
            if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
                inside = not inside
        return -d if inside else d

    return Shape(dist, (min(xs), min(ys), max(xs), max(ys)))


def box(x0, y0, x1, y1, r=0.0):
    """A filled rectangle with corners rounded by r."""
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r

    def dist(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - r

    return Shape(dist, (x0, y0, x1, y1))


def frame(x0, y0, x1, y1, r=0.0, w=STROKE):
    """The outline of a rounded rectangle, centred on its edge."""
    inner = box(x0, y0, x1, y1, r)
    h = w / 2
    return Shape(lambda x, y: abs(inner.dist(x, y)) - h, (x0 - h, y0 - h, x1 + h, y1 + h))


def arc(cx, cy, r, a0, a1, w=STROKE):
    """A stroke along a circle from angle a0 to a1 (degrees, counter-clockwise on screen)."""
    steps = max(8, int(abs(a1 - a0) / 6))
    pts = []
    for i in range(steps + 1):
        a = math.radians(a0 + (a1 - a0) * i / steps)
        pts.append((cx + r * math.cos(a), cy - r * math.sin(a)))
    return line(pts, w)


def ellipse_points(cx, cy, rx, ry, a0=0, a1=360, steps=40):
    pts = []
    for i in range(steps + 1):
        a = math.radians(a0 + (a1 - a0) * i / steps)
        pts.append((cx + rx * math.cos(a), cy - ry * math.sin(a)))
    return pts


def ellipse(cx, cy, rx, ry):
    return polygon(ellipse_points(cx, cy, rx, ry)[:-1])


# ---------------------------------------------------------------- symbols
def tick(cx=0.5, cy=0.5, s=1.0, w=0.12):
    return line([(cx - 0.28 * s, cy + 0.02 * s), (cx - 0.08 * s, cy + 0.22 * s),
                 (cx + 0.3 * s, cy - 0.2 * s)], w)


def cross(cx=0.5, cy=0.5, s=1.0, w=0.12):
    d = 0.25 * s
    return union(line([(cx - d, cy - d), (cx + d, cy + d)], w),
                 line([(cx - d, cy + d), (cx + d, cy - d)], w))


def plus(cx=0.5, cy=0.5, s=1.0, w=0.14):
    d = 0.32 * s
    return union(line([(cx - d, cy), (cx + d, cy)], w), line([(cx, cy - d), (cx, cy + d)], w))


def arrow(direction, cx=0.5, cy=0.5, s=1.0, w=0.12):
    """A shaft with an open head; direction is 'left', 'right', 'up' or 'down'."""
    pts = [(-0.32, 0.0), (0.32, 0.0)]
    head = [(0.06, -0.26), (0.32, 0.0), (0.06, 0.26)]
    return union(line(_turn(pts, direction, cx, cy, s), w),
                 line(_turn(head, direction, cx, cy, s), w))


def chevron(direction, cx=0.5, cy=0.5, s=1.0, w=0.12):
    return line(_turn([(-0.12, -0.28), (0.14, 0.0), (-0.12, 0.28)], direction, cx, cy, s), w)


def _turn(points, direction, cx, cy, s):
    """Points drawn pointing right, turned to point the given way."""
    turns = {"right": lambda x, y: (x, y), "left": lambda x, y: (-x, y),
             "down": lambda x, y: (y, x), "up": lambda x, y: (y, -x)}
    f = turns[direction]
    return [(cx + s * f(x, y)[0], cy + s * f(x, y)[1]) for x, y in points]


def cloud():
    return union(circle(0.3, 0.56, 0.2), circle(0.56, 0.44, 0.26),
                 circle(0.78, 0.62, 0.16), box(0.1, 0.56, 0.94, 0.8, 0.12))


def cloud_with(symbol):
    return [(cloud(), SKY), (symbol, None)]


def heart():
    pts = []
    for i in range(72):
        t = 2 * math.pi * i / 72
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((0.5 + x / 40, 0.47 - y / 40))
    return pts


def person(cx=0.5, top=0.12, s=1.0):
    head = circle(cx, top + 0.17 * s, 0.15 * s)
    body = minus(ellipse(cx, top + 0.8 * s, 0.33 * s, 0.38 * s), box(0, top + 0.8 * s, 1, 2))
    return union(head, body)


def checkbox(x0, y0, x1, y1, on, w=STROKE):
    layers = [(frame(x0, y0, x1, y1, 0.04, w), GREY)]
    if on:
        s = (x1 - x0) / 0.75
        layers.append((tick((x0 + x1) / 2, (y0 + y1) / 2, s, w * 1.2), GREEN))
    return layers


def rows_of_boxes(states):
    layers = []
    for i, on in enumerate(states):
        y0 = 0.08 + i * 0.3
        layers += checkbox(0.1, y0 + 0.02, 0.32, y0 + 0.24, on, 0.06)
        layers.append((line([(0.44, y0 + 0.13), (0.9, y0 + 0.13)], 0.08), GREY))
    return layers


def gear():
    teeth = []
    for i in range(8):
        a = math.radians(i * 45)
        c, s = math.cos(a), math.sin(a)
        teeth.append(line([(0.5 + 0.24 * c, 0.5 + 0.24 * s), (0.5 + 0.38 * c, 0.5 + 0.38 * s)], 0.14))
    return minus(union(circle(0.5, 0.5, 0.28), *teeth), circle(0.5, 0.5, 0.11))


def globe(w=STROKE):
    return union(ring(0.5, 0.5, 0.38, w),
                 line(ellipse_points(0.5, 0.5, 0.16, 0.38), w),
                 line([(0.5, 0.12), (0.5, 0.88)], w),
                 line([(0.12, 0.5), (0.88, 0.5)], w),
                 line([(0.19, 0.3), (0.81, 0.3)], w * 0.8),
                 line([(0.19, 0.7), (0.81, 0.7)], w * 0.8))


def circular_arrow(cx, cy, r, a0, a1, w=STROKE):
    """An arc with a filled head at its a1 end, pointing along the turn."""
    a = math.radians(a1)
    ex, ey = cx + r * math.cos(a), cy - r * math.sin(a)
    sense = 1 if a1 > a0 else -1
    tx, ty = -math.sin(a) * sense, -math.cos(a) * sense  # the way the arc goes at its end
    nx, ny = -ty, tx
    h = 0.13
    head = polygon([(ex + tx * h, ey + ty * h), (ex + nx * h, ey + ny * h), (ex - nx * h, ey - ny * h)])
    return union(arc(cx, cy, r, a0, a1, w), head)


def calendar_page():
    """A calendar sheet with its red top and two rows of days."""
    return [(frame(0.14, 0.2, 0.86, 0.86, 0.06), GREY),
            (box(0.14, 0.2, 0.86, 0.38, 0.04), RED),
            (line([(0.32, 0.12), (0.32, 0.26)], 0.08), GREY),
            (line([(0.68, 0.12), (0.68, 0.26)], 0.08), GREY)] + \
        [(box(0.25 + 0.19 * c, 0.46 + 0.18 * r, 0.37 + 0.19 * c, 0.56 + 0.18 * r, 0.02), BLUE)
         for r in range(2) for c in range(3)]


def journal_page():
    """A written page: a frame with three lines of text."""
    return [(frame(0.2, 0.12, 0.8, 0.88, 0.04), GREY)] + \
        [(line([(0.32, 0.32 + 0.16 * r), (0.68, 0.32 + 0.16 * r)], 0.06), BLUE) for r in range(3)]


def with_corner_plus(layers):
    """The image with a green plus in its lower right corner, cut free of it."""
    return layers + [(circle(0.76, 0.76, 0.22), None), (plus(0.76, 0.76, 0.42, 0.1), GREEN)]


# ---------------------------------------------------------------- the icons
def icons():
    return {
        "Add": [(plus(), GREEN)],
        "Appointment": calendar_page(),
        # The date picker's "Go to today": one day of the sheet picked out.
        "Today": calendar_page()[:4] + [(box(0.38, 0.48, 0.62, 0.74, 0.03), ORANGE)],
        "Back": [(arrow("left"), BLUE)],
        "Forward": [(arrow("right"), BLUE)],
        "Up": [(arrow("up"), BLUE)],
        "Down": [(arrow("down"), BLUE)],
        "Previous": [(chevron("left"), BLUE)],
        "Next": [(chevron("right"), BLUE)],
        "Expand": [(chevron("down", 0.5, 0.5, 1.0, 0.13), GREY)],
        "Grow": [(chevron("down", 0.5, 0.36, 0.8), GREY), (chevron("down", 0.5, 0.64, 0.8), GREY)],
        "Collapse": [(chevron("up", 0.5, 0.36, 0.8), GREY), (chevron("up", 0.5, 0.64, 0.8), GREY)],
        "Bookmark": [(polygon([(0.26, 0.1), (0.74, 0.1), (0.74, 0.9), (0.5, 0.68), (0.26, 0.9)]), RED)],
        "CheckOff": checkbox(0.16, 0.16, 0.84, 0.84, False),
        "CheckOn": checkbox(0.16, 0.16, 0.84, 0.84, True),
        "SelectOff": [(ring(0.5, 0.5, 0.34), GREY)],
        "SelectOn": [(circle(0.5, 0.5, 0.39), BLUE), (tick(0.5, 0.5, 0.8), None)],
        "MultiSelect": rows_of_boxes([True, False, True]),
        "SelectAll": rows_of_boxes([True, True, True]),
        "SelectNone": rows_of_boxes([False, False, False]),
        "SelectMid": rows_of_boxes([True, True, False]),
        "SelectCancel": checkbox(0.16, 0.16, 0.84, 0.84, False) + [(cross(0.5, 0.5, 0.9), RED)],
        "Clock": [(ring(0.5, 0.5, 0.38), GREY),
                  (line([(0.5, 0.24), (0.5, 0.5), (0.68, 0.6)], 0.08), BLUE)],
        "Close": [(cross(), RED)],
        "Copy": [(frame(0.14, 0.14, 0.6, 0.66, 0.04), GREY), (frame(0.4, 0.34, 0.86, 0.86, 0.04), BLUE)],
        "Cloud": [(cloud(), SKY)],
        "CloudDown": cloud_with(arrow("down", 0.54, 0.57, 0.55, 0.09)),
        "CloudUp": cloud_with(arrow("up", 0.54, 0.57, 0.55, 0.09)),
        "CloudPush": cloud_with(union(chevron("up", 0.54, 0.48, 0.55, 0.09),
                                      chevron("up", 0.54, 0.66, 0.55, 0.09))),
        "CloudOK": cloud_with(tick(0.54, 0.57, 0.65, 0.09)),
        "CloudInit": cloud_with(plus(0.54, 0.57, 0.55, 0.09)),
        "CloudOff": [(cloud(), LIGHT), (line([(0.18, 0.18), (0.86, 0.86)], 0.16), None),
                     (line([(0.18, 0.18), (0.86, 0.86)], 0.07), RED)],
        "DB": [(line(ellipse_points(0.5, 0.24, 0.3, 0.1), STROKE), BLUE),
               (line(ellipse_points(0.5, 0.5, 0.3, 0.1, 180, 360, 20), STROKE), BLUE),
               (line(ellipse_points(0.5, 0.76, 0.3, 0.1, 180, 360, 20), STROKE), BLUE),
               (line([(0.2, 0.24), (0.2, 0.76)]), BLUE), (line([(0.8, 0.24), (0.8, 0.76)]), BLUE)],
        "Delete": [(line([(0.18, 0.24), (0.82, 0.24)]), GREY), (line([(0.4, 0.14), (0.6, 0.14)]), GREY),
                   (line([(0.26, 0.32), (0.32, 0.86), (0.68, 0.86), (0.74, 0.32)]), GREY),
                   (line([(0.43, 0.42), (0.45, 0.74)], 0.07), GREY),
                   (line([(0.57, 0.42), (0.55, 0.74)], 0.07), GREY)],
        "Edit": [(polygon([(0.7, 0.12), (0.88, 0.3), (0.38, 0.8), (0.2, 0.62)]), ORANGE),
                 (polygon([(0.2, 0.62), (0.38, 0.8), (0.12, 0.88)]), GREY)],
        "Email": [(frame(0.12, 0.24, 0.88, 0.76, 0.04), BLUE),
                  (line([(0.14, 0.28), (0.5, 0.56), (0.86, 0.28)]), BLUE)],
        "Export": [(line([(0.56, 0.2), (0.2, 0.2), (0.2, 0.8), (0.56, 0.8)]), GREY),
                   (arrow("right", 0.58, 0.5, 0.8), BLUE)],
        "Import": [(line([(0.44, 0.2), (0.8, 0.2), (0.8, 0.8), (0.44, 0.8)]), GREY),
                   (arrow("right", 0.46, 0.5, 0.8), BLUE)],
        "Find": [(ring(0.42, 0.42, 0.24), GREY), (line([(0.6, 0.6), (0.84, 0.84)], 0.14), GREY)],
        "Person": [(person(), BLUE)],
        "Group": [(person(0.66, 0.14, 0.8), SKY), (person(0.4, 0.2, 0.86), BLUE)],
        "Heart": [(line(heart(), STROKE), PINK)],
        "HeartFilled": [(polygon(heart()), PINK)],
        "Help": [(circle(0.5, 0.5, 0.4), BLUE),
                 (union(arc(0.5, 0.4, 0.13, 160, -90, 0.1), line([(0.5, 0.53), (0.5, 0.6)], 0.1),
                        circle(0.5, 0.73, 0.06)), None)],
        "Home": [(line([(0.12, 0.5), (0.5, 0.16), (0.88, 0.5)]), GREY),
                 (line([(0.24, 0.44), (0.24, 0.84), (0.76, 0.84), (0.76, 0.44)]), GREY),
                 (box(0.42, 0.6, 0.58, 0.84, 0.02), BLUE)],
        "Jot": [(frame(0.2, 0.12, 0.8, 0.88, 0.05), GREY)]
        + [(line([(0.32, y), (0.68, y)], 0.06), BLUE) for y in (0.34, 0.5, 0.66)],
        "Menu": [(line([(0.18, y), (0.82, y)], 0.11), GREY) for y in (0.26, 0.5, 0.74)],
        "Merge": [(line([(0.2, 0.14), (0.5, 0.5), (0.5, 0.88)]), BLUE),
                  (line([(0.8, 0.14), (0.5, 0.5)]), BLUE),
                  (line([(0.3, 0.72), (0.5, 0.9), (0.7, 0.72)]), BLUE)],
        "Refresh": [(circular_arrow(0.5, 0.5, 0.32, 110, -160), GREEN)],
        "Repeat": [(circular_arrow(0.5, 0.5, 0.32, 190, 30), BLUE),
                   (circular_arrow(0.5, 0.5, 0.32, 10, -150), BLUE)],
        "SendURL": [(polygon([(0.1, 0.46), (0.9, 0.14), (0.62, 0.88), (0.48, 0.56)]), BLUE),
                    (line([(0.48, 0.56), (0.9, 0.14)], 0.05), None)],
        "Settings": [(gear(), GREY)],
        "Tick": [(tick(), GREEN)],
        "Warning": [(polygon([(0.5, 0.1), (0.92, 0.86), (0.08, 0.86)]), ORANGE),
                    (line([(0.5, 0.36), (0.5, 0.6)], 0.1), GREY), (circle(0.5, 0.72, 0.055), GREY)],
        "Web": [(globe(), BLUE)],
        "Graph": [(line([(0.12, 0.12), (0.12, 0.88), (0.88, 0.88)], 0.1), GREY),
                  (box(0.26, 0.52, 0.4, 0.8), BLUE), (box(0.48, 0.3, 0.62, 0.8), GREEN),
                  (box(0.7, 0.44, 0.84, 0.8), ORANGE)],
        "Harvolt": [(box(0.06, 0.06, 0.94, 0.94, 0.18), BLUE),
                    (union(line([(0.32, 0.26), (0.32, 0.74)], 0.12), line([(0.68, 0.26), (0.68, 0.74)], 0.12),
                           line([(0.32, 0.5), (0.68, 0.5)], 0.12)), None),
                    (line([(0.32, 0.5), (0.68, 0.5)], 0.12), ORANGE)],
    }


def prayer_hands(colour):
    """Two hands raised together, as a pointed arch."""
    return [(polygon([(0.5, 0.1), (0.7, 0.5), (0.7, 0.9), (0.3, 0.9), (0.3, 0.5)]), colour),
            (line([(0.5, 0.2), (0.5, 0.86)], 0.05), None)]


def vezaz_icons():
    """The prayer windows' images, by folder ("original" holds a background)."""
    return {
        32: {
            "Pray": prayer_hands(BLUE),
            "DoPray": prayer_hands(GREEN),
            "DoPrayAll": [(polygon([(0.36, 0.16), (0.52, 0.5), (0.52, 0.86), (0.2, 0.86), (0.2, 0.5)]), SKY)]
            + [(shape, GREEN if colour else None) for shape, colour in
               [(polygon([(0.64, 0.16), (0.8, 0.5), (0.8, 0.86), (0.48, 0.86), (0.48, 0.5)]), True),
                (line([(0.64, 0.26), (0.64, 0.82)], 0.05), False)]],
            "Review": [(ring(0.42, 0.42, 0.24), BLUE), (line([(0.6, 0.6), (0.84, 0.84)], 0.14), BLUE)],
            "DoReview": [(ring(0.42, 0.42, 0.24), GREEN), (line([(0.6, 0.6), (0.84, 0.84)], 0.14), GREEN)],
            "DoReviewAll": [(ring(0.36, 0.4, 0.2), SKY), (ring(0.56, 0.44, 0.2), GREEN),
                            (line([(0.7, 0.6), (0.88, 0.82)], 0.12), GREEN)],
            # The prayer list's state icons: reviewed today, not today, prayed today.
            "ReviewDone": [(ring(0.42, 0.42, 0.24), LIGHT), (line([(0.6, 0.6), (0.84, 0.84)], 0.14), LIGHT),
                           (tick(0.62, 0.66, 0.5), GREEN)],
            "DonePray": prayer_hands(LIGHT) + [(line([(0.14, 0.86), (0.86, 0.14)], 0.09), RED)],
            "PrayDone": prayer_hands(LIGHT) + [(tick(0.64, 0.68, 0.5), GREEN)],
            "SkipReview": [(ring(0.42, 0.42, 0.24), LIGHT), (line([(0.6, 0.6), (0.84, 0.84)], 0.14), LIGHT),
                           (line([(0.14, 0.86), (0.86, 0.14)], 0.09), RED)],
            "DoFocus": [(ring(0.5, 0.5, 0.36), ORANGE), (ring(0.5, 0.5, 0.18), ORANGE),
                        (circle(0.5, 0.5, 0.06), ORANGE)],
            "Contact": [(person(0.42, 0.14, 0.86), BLUE), (frame(0.56, 0.6, 0.92, 0.86, 0.02, 0.06), ORANGE)],
            # A prayer's events and updates, and the buttons that add them.
            "Appointment": calendar_page(),
            "Journal": journal_page(),
            "AddAppointment": with_corner_plus(calendar_page()),
            "AddJournal": with_corner_plus(journal_page()),
            "HarvoltPrayer": [(box(0.06, 0.06, 0.94, 0.94, 0.18), BLUE)] + prayer_hands(None)[:1],
            # The finance window's icon: the green disc of its background at window-icon size.
            "HarvoltFinance": [(circle(0.5, 0.5, 0.46), (22, 112, 92))],
            # The event view: an event turned into a note, a dismissed warning, a completed event.
            "ToJournal": [(frame(0.4, 0.12, 0.88, 0.88, 0.05), GREY)]
            + [(line([(0.52, y), (0.76, y)], 0.06), BLUE) for y in (0.34, 0.5, 0.66)]
            + [(arrow("right", 0.26, 0.5, 0.5, 0.1), GREEN)],
            "Acknowledge": [(polygon([(0.5, 0.1), (0.92, 0.86), (0.08, 0.86)]), ORANGE),
                            (tick(0.5, 0.6, 0.5, 0.1), None)],
            # The calorie record pages' to-do mark, shown from the prayer windows too.
            "Todo": todo_list(False),
            "AppointComplete": [(frame(0.14, 0.2, 0.86, 0.86, 0.06), GREY),
                                (box(0.14, 0.2, 0.86, 0.38, 0.04), RED),
                                (tick(0.5, 0.62, 0.6, 0.12), GREEN)],
        },
        64: {"HarvoltPrayer": [(box(0.06, 0.06, 0.94, 0.94, 0.18), BLUE)] + prayer_hands(None)[:1]},
        256: {"HarvoltPrayer": [(box(0.06, 0.06, 0.94, 0.94, 0.18), BLUE)] + prayer_hands(None)[:1]},
        # The praying screen's background: clouds on a light sky.
        "original": {"Clouds": [(box(0.0, 0.0, 1.0, 1.0), (214, 232, 250)),
                                (union(circle(0.3, 0.4, 0.14), circle(0.44, 0.34, 0.17), circle(0.58, 0.42, 0.13),
                                       box(0.18, 0.42, 0.7, 0.54, 0.06)), (255, 255, 255)),
                                (union(circle(0.66, 0.72, 0.1), circle(0.78, 0.68, 0.12),
                                       box(0.58, 0.72, 0.9, 0.82, 0.05)), (250, 250, 255))]},
    }


def apple(colour):
    """A round fruit with a leaf."""
    return [(union(circle(0.38, 0.56, 0.3), circle(0.62, 0.56, 0.3)), colour),
            (line([(0.5, 0.3), (0.56, 0.12)], 0.06), GREY),
            (ellipse(0.66, 0.2, 0.1, 0.05), GREEN)]


def medal(colour):
    """A round medal on a ribbon."""
    return [(polygon([(0.3, 0.06), (0.46, 0.06), (0.56, 0.42), (0.4, 0.42)]), BLUE),
            (polygon([(0.7, 0.06), (0.54, 0.06), (0.44, 0.42), (0.6, 0.42)]), RED),
            (circle(0.5, 0.64, 0.28), colour), (ring(0.5, 0.64, 0.18, 0.05), (255, 255, 255))]


def todo_list(done):
    """A sheet with ticked or empty boxes."""
    return [(frame(0.16, 0.08, 0.84, 0.92, 0.05), GREY)] + checkbox(0.26, 0.2, 0.46, 0.4, done) \
        + checkbox(0.26, 0.56, 0.46, 0.76, done) \
        + [(line([(0.56, y), (0.74, y)], 0.06), GREY) for y in (0.3, 0.66)]


def calorie_icons():
    """The calorie windows' images, by folder ("original" holds the full-size logo)."""
    logo = [(box(0.06, 0.06, 0.94, 0.94, 0.18), GREEN)] + [(shape, None) for shape, _ in apple(None)[:1]]
    return {
        16: {"Edit": icons()["Edit"]},
        32: {
            "Suggest": [(circle(0.5, 0.42, 0.28), ORANGE), (box(0.38, 0.72, 0.62, 0.9, 0.04), GREY)],
            "Steps": [(ellipse(0.34, 0.62, 0.12, 0.22), BLUE), (ellipse(0.66, 0.36, 0.12, 0.22), BLUE)],
            "Gold": medal((230, 184, 0)),
            "Silver": medal((176, 176, 186)),
            "Bronze": medal((190, 110, 50)),
            "Todo": todo_list(False),
            "TodoComplete": todo_list(True),
        },
        128: {"HarvoltNibbla": logo},
        "original": {"HarvoltNibbla": logo},
    }


# The sizes each icon is used at besides 32, and the icons not used at 32.
SIZES = {
    16: ["Close", "Email", "Graph", "Menu", "Tick", "Web"],
    64: ["Add", "Expand", "Harvolt", "Web"],
    128: ["Harvolt", "Web"],
}
NOT_32 = {"Graph", "Harvolt"}


def sizes_of(name):
    found = [size for size, names in SIZES.items() if name in names]
    if name not in NOT_32:
        found.append(32)
    return sorted(found)


# ---------------------------------------------------------------- drawing
def render(layers, n):
    """RGBA rows (premultiplied while drawing, plain in the result)."""
    pix = [[0.0, 0.0, 0.0, 0.0] for _ in range(n * n)]
    for shape, colour in layers:
        x0, y0, x1, y1 = shape.box
        pad = 1.5 / n
        cols = range(max(0, int((x0 - pad) * n)), min(n, int((x1 + pad) * n) + 1))
        rows = range(max(0, int((y0 - pad) * n)), min(n, int((y1 + pad) * n) + 1))
        for j in rows:
            y = (j + 0.5) / n
            for i in cols:
                cover = min(1.0, max(0.0, 0.5 - shape.dist((i + 0.5) / n, y) * n))
                if cover <= 0.0:
                    continue
                p = pix[j * n + i]
                if colour is None:
                    for k in range(4):
                        p[k] *= 1.0 - cover
                else:
                    for k in range(3):
                        p[k] = colour[k] / 255.0 * cover + p[k] * (1.0 - cover)
                    p[3] = cover + p[3] * (1.0 - cover)
    rows_out = []
    for j in range(n):
        row = bytearray()
        for i in range(n):
            r, g, b, a = pix[j * n + i]
            if a <= 1.0 / 512:
                row += b"\0\0\0\0"
            else:
                row += bytes(min(255, round(c / a * 255)) for c in (r, g, b)) + bytes([round(a * 255)])
        rows_out.append(bytes(row))
    return rows_out


def png(rows, n):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\0" + row for row in rows)
    header = struct.pack(">IIBBBBB", n, n, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def write(folder, name, layers, n):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name + ".png"), "wb") as f:
        f.write(png(render(layers, n), n))


def main():
    for name, layers in sorted(icons().items()):
        for n in sizes_of(name):
            write(os.path.join(OUT, str(n)), name, layers, n)
    for size, images in vezaz_icons().items():
        n = 256 if size == "original" else size
        for name, layers in sorted(images.items()):
            write(os.path.join(VEZAZ_OUT, str(size)), name, layers, n)
    for size, images in calorie_icons().items():
        n = 256 if size == "original" else size
        for name, layers in sorted(images.items()):
            write(os.path.join(CAL_OUT, str(size)), name, layers, n)


if __name__ == "__main__":
    main()
