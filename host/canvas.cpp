// The paint box and its canvas. OnPaint draws into a picture that the widget shows, so the
// picture can be saved as it is on screen. Pen, brush and font keep what is set on them.
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>

#include "host.h"

namespace corvane {

namespace {

// A point of a canvas: 64 bits, as a Point holds it.
struct Pt {
  long long x, y;
};

// Coordinates within this reach of zero take the integer paths; a line beyond it is first cut to
// the part near the picture.
constexpr long long kSafe = 1 << 24;
bool within(long long v, long long reach) {
  return (unsigned long long)v + reach <= 2 * (unsigned long long)reach;
}
bool safe(const Pt& p) {
  return within(p.x, kSafe) && within(p.y, kSafe);
}
QPoint small(const Pt& p) {  // of a point that is safe()
  return {int(p.x), int(p.y)};
}
QPointF real(const Pt& p) {
  return {double(p.x), double(p.y)};
}
// The coordinates of either kind of point: ints of a QPoint, 64 bits of a Pt.
int X(const QPoint& p) {
  return p.x();
}
int Y(const QPoint& p) {
  return p.y();
}
long long X(const Pt& p) {
  return p.x;
}
long long Y(const Pt& p) {
  return p.y;
}
Pt wide(const QPoint& p) {
  return {p.x(), p.y()};
}
Pt wide(const Pt& p) {
  return p;
}

// The points of a line: as ints while every one lies within kSafe, which is how curves come;
// as 64-bit points once one does not.
struct Line {
  std::vector<QPoint> near;
  std::vector<Pt> far;
  size_t size() const { return far.empty() ? near.size() : far.size(); }
  void add(const Pt& p) {
    if (far.empty() && safe(p)) return near.push_back(small(p));
    if (far.empty()) {
      far.reserve(near.capacity());
      for (const QPoint& q : near) far.push_back(wide(q));
      near.clear();
    }
    far.push_back(p);
  }
};

// A solid pen at most this wide is stamped pixel by pixel; a wider one is stroked by the painter.
constexpr int kStampMax = 32;
// A pen wider than this is stroked through the points of a line that lie at least width / kDetail
// apart: its outline moves by less than that, and the work no longer grows with the width.
constexpr int kDetail = 128;

// The part of a segment inside a rectangle: its ends, and whether each is an end of the segment.
struct Piece {
  QPointF from, to;
  bool fromStart, toEnd;
};

// Cuts the segment a-b to the rectangle from (x0, y0) to (x1, y1) (Liang-Barsky); false when none
// of it lies inside. Worked in extended precision, which holds every 64-bit coordinate and their
// differences, so that a line between points far beyond the picture is cut within a pixel.
bool clip(const Pt& a, const Pt& b, long double x0, long double y0, long double x1, long double y1,
          Piece& out) {
  const long double ax = a.x, ay = a.y, dx = b.x - ax, dy = b.y - ay;
  long double t0 = 0, t1 = 1;
  auto edge = [&](long double p, long double q) {  // keeps the part where p * t <= q
    if (p == 0) return q >= 0;
    long double t = q / p;
    if (p < 0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
    return true;
  };
  if (!edge(-dx, ax - x0) || !edge(dx, x1 - ax) || !edge(-dy, ay - y0) || !edge(dy, y1 - ay))
    return false;
  auto at = [&](long double t) { return QPointF(double(ax + t * dx), double(ay + t * dy)); };
  out = {t0 > 0 ? at(t0) : real(a), t1 < 1 ? at(t1) : real(b), t0 == 0, t1 == 1};
  return true;
}

class Canvas : public HostObject {
 public:
  QPainter* p = nullptr;
  QImage* image = nullptr;
  py::object penColor = py::int_(0), brushColor = py::int_(0xFFFFFF);
  QColor penQ{Qt::black}, brushQ{Qt::white};
  int penWidth = 1;  // as set, within ±kMaxGeometry
  std::string penStyle = "psSolid", brushStyle = "bsSolid";
  Pt pos{0, 0};
  bool dirty = true;

  QWidget* surface() const override { return nullptr; }
  void fontChanged() override { dirty = true; }

  // The width a stroke is drawn with. A pen wider than twice the picture's diagonal covers the
  // picture from any point on it, so none is drawn wider: the work of a stroke stays bounded by
  // the picture.
  int strokeWidth() const {
    const double most = image ? 2 * std::hypot(image->width(), image->height()) + 2 : 1;
    return int(std::clamp<long long>(penWidth, 1, boundedWhole(most, Round::Nearest, 1, INT_MAX)));
  }
  // What a stroke of width `w` can reach around the picture; a line is cut to it.
  bool cut(const Pt& a, const Pt& b, int w, Piece& out) const {
    const long double m = w + 2.0L;
    return clip(a, b, -m, -m, image->width() + m, image->height() + m, out);
  }

  QPainter& painter() {
    if (!p) throw std::runtime_error("the Canvas can be drawn on only inside OnPaint");
    if (dirty) {
      QPen pen(penQ, strokeWidth());
      const std::pair<const char*, Qt::PenStyle> styles[] = {{"psSolid", Qt::SolidLine},
                                                             {"psDash", Qt::DashLine},
                                                             {"psDot", Qt::DotLine},
                                                             {"psDashDot", Qt::DashDotLine},
                                                             {"psDashDotDot", Qt::DashDotDotLine},
                                                             {"psClear", Qt::NoPen},
                                                             {"psInsideFrame", Qt::SolidLine}};
      for (auto& [name, style] : styles)
        if (penStyle == name) pen.setStyle(style);
      pen.setCapStyle(penWidth > 1 ? Qt::RoundCap : Qt::FlatCap);
      pen.setJoinStyle(penWidth > 1 ? Qt::RoundJoin : Qt::MiterJoin);
      p->setPen(pen);
      p->setBrush(Qt::NoBrush);
      QFont f = font.qfont();
      p->setFont(f);
      dirty = false;
    }
    return *p;
  }
  bool solidBrush() const { return brushStyle != "bsClear"; }

  void line(const Pt& a, const Pt& b) {
    QPainter& q = painter();
    if (safe(a) && safe(b)) return q.drawLine(small(a), small(b));
    Piece near{};
    if (cut(a, b, strokeWidth(), near)) q.drawLine(QLineF(near.from, near.to));
  }

  // Solid curves are drawn straight into the picture, one pixel step after the other (as the
  // desktop's own line drawing does, without smoothing): the general stroker is many times
  // slower on curves of tens of thousands of points. Other pens go through the painter.
  void polyline(const Line& l) { l.far.empty() ? polyline(l.near) : polyline(l.far); }

  template <class P>
  void polyline(const std::vector<P>& v) {
    QPainter& q = painter();
    const int w = strokeWidth();
    if (penStyle != "psSolid" || !image || !q.transform().isIdentity() || w > kStampMax)
      return stroke(v, w);
    const int W = image->width(), H = image->height();
    std::vector<QPoint> stamp;
    const double c = w % 2 == 0 ? 0.5 : 0.0, r2 = double(w) * w / 4.0 + 0.25;
    for (int dx = -(w - 1) / 2; dx <= w / 2; ++dx)
      for (int dy = -(w - 1) / 2; dy <= w / 2; ++dy)
        if ((dx - c) * (dx - c) + (dy - c) * (dy - c) <= r2) stamp.emplace_back(dx, dy);
    const uint32_t rgb = penQ.rgb() | 0xFF000000u;
    uchar* bits = image->bits();
    const qsizetype stride = image->bytesPerLine();
    // by value: a store into the picture cannot change what the loop reads
    const QPoint *first = stamp.data(), *last = first + stamp.size();
    auto plot = [=](int x, int y) {
      for (const QPoint* o = first; o != last; ++o) {
        int px = x + o->x(), py = y + o->y();
        if (unsigned(px) < unsigned(W) && unsigned(py) < unsigned(H))
          reinterpret_cast<uint32_t*>(bits + py * stride)[px] = rgb;
      }
    };
    const int far = 1 << 15;
    for (const P *b = v.data() + 1, *end = v.data() + v.size(); b < end; ++b) {
      const P& a = b[-1];
      if ((X(a) < -w && X(*b) < -w) || (Y(a) < -w && Y(*b) < -w) ||
          (X(a) > W + w && X(*b) > W + w) || (Y(a) > H + w && Y(*b) > H + w))
        continue;
      if (!within(X(a), far) || !within(Y(a), far) || !within(X(*b), far) || !within(Y(*b), far)) {
        line(wide(a), wide(*b));  // rare: let the painter clip it
        continue;
      }
      const int x1 = int(X(*b)), y1 = int(Y(*b));
      int x = int(X(a)), y = int(Y(a)), dx = std::abs(x1 - x), dy = -std::abs(y1 - y);
      int sx = x < x1 ? 1 : -1, sy = y < y1 ? 1 : -1, err = dx + dy;
      for (;;) {
        plot(x, y);
        if (x == x1 && y == y1) break;
        int e2 = 2 * err;
        if (e2 >= dy) err += dy, x += sx;
        if (e2 <= dx) err += dx, y += sy;
      }
    }
  }

  // Through the painter: at once when every point is near and the pen narrow enough for every
  // point to show; else the parts near the picture, as runs of the points the pen can show.
  template <class P>
  void stroke(const std::vector<P>& v, int w) {
    QPainter& q = painter();
    if constexpr (std::is_same_v<P, QPoint>)
      if (w <= kDetail) return q.drawPolyline(v.data(), int(v.size()));
    const double gap = w > kDetail ? double(w) / kDetail : 0;
    QPolygonF run;
    QPointF tail;  // the end of the run, passed over as too near; drawn at the run's end
    bool hasTail = false, joined = false;
    auto flush = [&] {
      if (hasTail) run << tail;
      if (run.size() >= 2) q.drawPolyline(run);
      run.clear();
      hasTail = false;
    };
    for (size_t i = 1; i < v.size(); ++i) {
      Piece near{};
      const bool inside = cut(wide(v[i - 1]), wide(v[i]), w, near);
      if (!inside || !joined || !near.fromStart) flush();
      joined = inside && near.toEnd;
      if (!inside) continue;
      if (run.isEmpty()) run << near.from;
      if (QLineF(run.back(), near.to).length() >= gap) {
        run << near.to;
        hasTail = false;
      } else {
        tail = near.to;
        hasTail = true;
      }
    }
    flush();
  }

  // A chain of cubic Bezier segments, flattened into short straight pieces.
  void polyBezier(const Line& l) { l.far.empty() ? polyBezier(l.near) : polyBezier(l.far); }

  template <class P>
  void polyBezier(const std::vector<P>& v) {
    Line flat;
    flat.add(wide(v[0]));
    for (size_t i = 1; i + 2 < v.size(); i += 3) {
      QPointF p0 = real(wide(v[i - 1])), p1 = real(wide(v[i])), p2 = real(wide(v[i + 1])),
              p3 = real(wide(v[i + 2]));
      double len = QLineF(p0, p1).length() + QLineF(p1, p2).length() + QLineF(p2, p3).length();
      int steps = int(boundedWhole(len / 3, Round::TowardZero, 1, 64));
      for (int k = 1; k <= steps; ++k) {
        double t = double(k) / steps, u = 1 - t;
        QPointF p = u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
        flat.add({boundedWhole(p.x(), Round::Nearest, LLONG_MIN, LLONG_MAX),
                  boundedWhole(p.y(), Round::Nearest, LLONG_MIN, LLONG_MAX)});
      }
    }
    polyline(flat);
  }

  void fillRect(const long long (&r)[4]) {
    QPainter& q = painter();
    if (!solidBrush()) return;
    if (safe({r[0], r[1]}) && safe({r[2], r[3]}))
      return q.fillRect(QRect(int(r[0]), int(r[1]), int(r[2] - r[0]), int(r[3] - r[1])), brushQ);
    // the part on the picture of the rectangle between the two corners, as the painter fills it
    auto span = [](long long a, long long b, long long n) {
      return std::pair{std::clamp(std::min(a, b), 0LL, n), std::clamp(std::max(a, b), 0LL, n)};
    };
    auto [x0, x1] = span(r[0], r[2], image->width());
    auto [y0, y1] = span(r[1], r[3], image->height());
    if (x1 > x0 && y1 > y0) q.fillRect(QRect(int(x0), int(y0), int(x1 - x0), int(y1 - y0)), brushQ);
  }

  // A frame beyond the reach of the pen is drawn where it ends near the picture: the same pixels.
  void rectangle(long long l, long long t, long long r, long long b) {
    QPainter& q = painter();
    if (!safe({l, t}) || !safe({r, b})) {
      const long long m = strokeWidth() + 2LL;
      l = std::clamp(l, -m, image->width() + m), r = std::clamp(r, -m, image->width() + m);
      t = std::clamp(t, -m, image->height() + m), b = std::clamp(b, -m, image->height() + m);
    }
    const int L = int(l), T = int(t), R = int(r), B = int(b);
    if (solidBrush()) q.fillRect(QRect(L, T, R - L, B - T), brushQ);
    q.drawRect(QRect(L, T, R - L - 1, B - T - 1));
  }

  void ellipse(long long l, long long t, long long r, long long b) {
    QPainter& q = painter();
    q.setBrush(solidBrush() ? QBrush(brushQ) : QBrush());
    if (safe({l, t}) && safe({r, b})) {
      q.drawEllipse(QRect(int(l), int(t), int(r - l - 1), int(b - t - 1)));
    } else {
      const double m = strokeWidth() + 2.0;
      QRectF e(QPointF(double(l), double(t)), QPointF(double(r) - 1, double(b) - 1));
      if (e.normalized().intersects(
              QRectF(-m, -m, image->width() + 2 * m, image->height() + 2 * m)))
        q.drawEllipse(e);
    }
    q.setBrush(Qt::NoBrush);
  }

  void begin(QPainter* painter, QImage* target, QColor background, const FontState& boxFont) {
    p = painter;
    image = target;
    brushQ = background;
    brushColor = py::int_(background.red() | background.green() << 8 | background.blue() << 16);
    font.name = boxFont.name;
    font.height = boxFont.height;
    font.charset = boxFont.charset;
    font.color = boxFont.color;
    font.style = boxFont.style;
    font.orientation = py::none();
    font.tenths = 0;
    dirty = true;
  }
  void end() {
    p = nullptr;
    image = nullptr;
  }

  QFontMetrics metrics() const { return QFontMetrics(font.qfont()); }

  // A text too far off the picture for any of it to show is not drawn; the pen moves on as well.
  void textOut(long long x, long long y, const QString& t) {
    QPainter& q = painter();
    QFontMetrics fm = metrics();
    QRect box(0, 0, fm.horizontalAdvance(t), fm.height());
    const long long reach = std::abs((long long)box.width()) + box.height();
    if (x >= -reach && x <= image->width() + reach && y >= -reach && y <= image->height() + reach) {
      q.save();
      q.translate(double(x), double(y));
      q.rotate(-font.tenths / 10.0);
      if (solidBrush()) q.fillRect(box, brushQ);
      q.setPen(font.qcolor());
      q.drawText(0, fm.ascent(), t);
      q.restore();
    }
    long long after;  // where the pen stops, held within 64 bits
    if (__builtin_add_overflow(x, (long long)box.width(), &after))
      after = box.width() > 0 ? LLONG_MAX : LLONG_MIN;
    pos = {after, y};
  }

  // A point of `line` at `i` that is no Point near the picture: read, and the line widened to 64
  // bits when it lies beyond kSafe.
  [[gnu::noinline]] static void otherPoint(const char* name, Line& line, size_t i, PyObject* o) {
    Pt p{};
    if (Py_TYPE(o) == g_pointType) {
      p = {reinterpret_cast<PointObj*>(o)->x, reinterpret_cast<PointObj*>(o)->y};
    } else {
      const std::string item = std::string(name) + ": item " + std::to_string(i);
      bool isPoint;
      try {
        isPoint = pointValue(o, p.x, p.y);
      } catch (py::value_error& e) {
        throw py::value_error(item + ": " + e.what());
      } catch (py::type_error& e) {
        throw py::type_error(item + ": " + e.what());
      }
      if (!isPoint) throw py::type_error(item + " is not a Point");
    }
    if (line.far.empty() && safe(p)) {
      line.near[i] = small(p);
      return;
    }
    if (line.far.empty()) {
      line.far.reserve(line.near.size());
      for (size_t k = 0; k < i; ++k) line.far.push_back(wide(line.near[k]));
      line.near.clear();
    }
    line.far.push_back(p);
  }

  Line points(const char* name, py::handle list) {
    PyObject* iter = PyObject_GetIter(list.ptr());
    PyObject* seq = nullptr;
    if (iter) {
      Py_DECREF(iter);
      seq = PySequence_Fast(list.ptr(), "");
      if (!seq) throw py::error_already_set();  // the script's own error, while iterating
    } else {
      PyErr_Clear();
      throw py::type_error(std::string(name) + " takes a list of Point, not " +
                           Py_TYPE(list.ptr())->tp_name);
    }
    py::object hold = py::reinterpret_steal<py::object>(seq);
    Py_ssize_t n = PySequence_Fast_GET_SIZE(seq);
    PyObject** items = PySequence_Fast_ITEMS(seq);
    Line pts;
    pts.near.resize(size_t(n));
    for (Py_ssize_t i = 0; i < n; ++i) {
      PyObject* o = items[i];
      if (Py_TYPE(o) == g_pointType && pts.far.empty()) {  // as the points of a curve come
        auto* q = reinterpret_cast<PointObj*>(o);
        if (within(q->x, kSafe) && within(q->y, kSafe)) {
          pts.near[size_t(i)] = QPoint(int(q->x), int(q->y));
          continue;
        }
      }
      otherPoint(name, pts, size_t(i), o);
    }
    return pts;
  }
};

struct PenObj {
  py::object owner;
  Canvas* c;
};
struct BrushObj {
  py::object owner;
  Canvas* c;
};

class PaintBoxCtl;
class PaintWidget : public QWidget {
 public:
  PaintWidget(QWidget* parent, PaintBoxCtl* c) : QWidget(parent), ctl(c) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
  }
  PaintBoxCtl* ctl;

 protected:
  void paintEvent(QPaintEvent*) override;
  void showEvent(QShowEvent*) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
};

py::list shiftOf(const QMouseEvent* e) {
  py::list s;
  if (e->modifiers() & Qt::ShiftModifier) s.append("ssShift");
  if (e->modifiers() & Qt::AltModifier) s.append("ssAlt");
  if (e->modifiers() & Qt::ControlModifier) s.append("ssCtrl");
  if (e->buttons() & Qt::LeftButton) s.append("ssLeft");
  if (e->buttons() & Qt::RightButton) s.append("ssRight");
  if (e->buttons() & Qt::MiddleButton) s.append("ssMiddle");
  return s;
}

class PaintBoxCtl : public Control {
 public:
  static constexpr const char* kName = "PaintBox";
  explicit PaintBoxCtl(py::object o) : Control(o, kName) {
    attach(new PaintWidget(o.is_none() ? nullptr : formClient(o), this), {0, 0, 105, 105});
  }
  QImage picture;
  bool stale = true, painting = false;
  py::object canvasObj;

  void releasePython() override {
    Control::releasePython();
    if (canvasObj) canvasObj.cast<Canvas&>().releasePython();
    canvasObj = py::object();
  }

  Canvas& canvas() {
    if (!canvasObj) {
      auto* c = new Canvas;
      canvasObj = py::cast(c, py::return_value_policy::take_ownership);
      c->pyself = canvasObj.ptr();
      c->parentFont = false;
    }
    return canvasObj.cast<Canvas&>();
  }

  // Runs OnPaint on the picture; errors of a paint handler go to the log only.
  void render() {
    QWidget* wd = widget();
    if (painting || wd->size().isEmpty()) return;
    if (picture.size() != wd->size()) picture = QImage(wd->size(), QImage::Format_RGB32);
    py::gil_scoped_acquire gil;
    painting = true;
    Canvas& c = canvas();
    QColor bg = effectiveColor();
    {
      QPainter p(&picture);
      c.begin(&p, &picture, bg, effectiveFont());
      auto it = events.find("OnPaint");
      if (it != events.end() && !it->second.is_none())
        callHandler(it->second, OnError::Log, py::make_tuple(self()), false);
      else
        p.fillRect(picture.rect(), bg);
      c.end();
    }
    painting = false;
    stale = false;
  }
  void refresh() {
    stale = true;
    if (widget()->isVisible()) {
      render();
      widget()->update();
    }
  }
  void applyPalette() override {
    Control::applyPalette();
    stale = true;
  }
  void fontChanged() override {
    Control::fontChanged();
    stale = true;
    widget()->update();
  }
  void savePng(py::handle path) {
    if (path.is_none()) return;
    QString target = pathArg("SaveFilePNG: path", path);
    if (target.isEmpty()) return;  // a cancelled save dialog
    if (stale || picture.size() != widget()->size()) render();
    // Written beside the target and renamed over it: a failed save leaves the old file whole.
    QSaveFile file(target);
    if (picture.isNull() || !file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
        !picture.save(&file, "PNG") || !file.commit()) {
      PyErr_SetString(PyExc_OSError, ("SaveFilePNG: cannot write " + text(target)).c_str());
      throw py::error_already_set();
    }
  }
  void mouse(const char* event, QMouseEvent* e) {
    py::gil_scoped_acquire gil;
    auto it = events.find(event);
    if (it == events.end() || it->second.is_none()) return;
    QPoint at = pixelOf(e->position());
    callHandler(it->second, OnError::Log, py::make_tuple(self(), shiftOf(e), at.x(), at.y()),
                false);
  }
};

void PaintWidget::paintEvent(QPaintEvent*) {
  if (ctl->stale || ctl->picture.size() != size()) ctl->render();
  QPainter(this).drawImage(0, 0, ctl->picture);
}
// A box that becomes visible (itself or with its window) paints from what its records hold now:
// they may have changed while it was hidden, without a refresh.
void PaintWidget::showEvent(QShowEvent*) {
  ctl->stale = true;
}
void PaintWidget::mouseMoveEvent(QMouseEvent* e) {
  ctl->mouse("OnMouseMove", e);
}
void PaintWidget::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && rect().contains(pixelOf(e->position())))
    ctl->fire("OnClick");
}

long long coordinateArg(const char* name, py::handle v) {
  return wholeNumber(name, v, kCoordinateRange);
}

}  // namespace

void registerPaint(py::module_& m, py::module_& types) {
  py::class_<PenObj>(types, "Pen")
      .def_property(
          "Color", [](PenObj& p) { return p.c->penColor; },
          [](PenObj& p, py::handle v) {
            p.c->penQ = toQColor(v);
            p.c->penColor = py::reinterpret_borrow<py::object>(v);
            p.c->dirty = true;
          })
      .def_property(
          "Width", [](PenObj& p) { return p.c->penWidth; },
          [](PenObj& p, py::handle v) {
            p.c->penWidth = int(wholeNumber("Width", v, kPixelRange));
            p.c->dirty = true;
          })
      .def_property(
          "Style", [](PenObj& p) { return p.c->penStyle; },
          [](PenObj& p, py::handle v) {
            p.c->penStyle = py::str(checkValue("Style", K::Enum, v, &kPenStyle));
            p.c->dirty = true;
          });
  py::class_<BrushObj>(types, "Brush")
      .def_property(
          "Color", [](BrushObj& b) { return b.c->brushColor; },
          [](BrushObj& b, py::handle v) {
            b.c->brushQ = toQColor(v);
            b.c->brushColor = py::reinterpret_borrow<py::object>(v);
          })
      .def_property(
          "Style", [](BrushObj& b) { return b.c->brushStyle; },
          [](BrushObj& b, py::handle v) {
            b.c->brushStyle = py::str(checkValue("Style", K::Enum, v, &kBrushStyle));
          });

  py::class_<Canvas>(types, "Canvas")
      .def_property_readonly("Pen",
                             [](Canvas& c) {
                               return PenObj{c.self(), &c};
                             })
      .def_property_readonly("Brush",
                             [](Canvas& c) {
                               return BrushObj{c.self(), &c};
                             })
      .def_property_readonly("Font", [](Canvas& c) { return c.fontObject(); })
      .def_property_readonly("PenPos", [](Canvas& c) { return py::make_tuple(c.pos.x, c.pos.y); })
      .def("MoveTo",
           [](Canvas& c, py::handle x, py::handle y) {
             c.pos = {coordinateArg("MoveTo: x", x), coordinateArg("MoveTo: y", y)};
           })
      .def("LineTo",
           [](Canvas& c, py::handle x, py::handle y) {
             Pt to{coordinateArg("LineTo: x", x), coordinateArg("LineTo: y", y)};
             c.line(c.pos, to);
             c.pos = to;
           })
      .def("Polyline",
           [](Canvas& c, py::handle pts) {
             Line v = c.points("Polyline", pts);
             if (v.size() >= 2) c.polyline(v);
           })
      .def("PolyBezier",
           [](Canvas& c, py::handle pts) {
             Line v = c.points("PolyBezier", pts);
             if (v.size() >= 4) c.polyBezier(v);
           })
      .def("TextOut",
           [](Canvas& c, py::handle x, py::handle y, py::object t) {
             c.textOut(coordinateArg("TextOut: x", x), coordinateArg("TextOut: y", y), qstr(t));
           })
      .def("TextWidth",
           [](Canvas& c, py::object t) { return c.metrics().horizontalAdvance(qstr(t)); })
      .def("TextHeight", [](Canvas& c, py::object) { return c.metrics().height(); })
      .def("FillRect",
           [](Canvas& c, py::handle r) {
             long long ltrb[4];
             bool isRect;
             try {
               isRect = rectValue(r.ptr(), ltrb);
             } catch (py::value_error& e) {
               throw py::value_error(std::string("FillRect: ") + e.what());
             } catch (py::type_error& e) {
               throw py::type_error(std::string("FillRect: ") + e.what());
             }
             if (!isRect) throw py::type_error("FillRect takes a Rect");
             c.fillRect(ltrb);
           })
      .def("Rectangle",
           [](Canvas& c, py::handle l, py::handle t, py::handle r, py::handle b) {
             c.rectangle(coordinateArg("Rectangle: left", l), coordinateArg("Rectangle: top", t),
                         coordinateArg("Rectangle: right", r),
                         coordinateArg("Rectangle: bottom", b));
           })
      .def("Ellipse", [](Canvas& c, py::handle l, py::handle t, py::handle r, py::handle b) {
        c.ellipse(coordinateArg("Ellipse: left", l), coordinateArg("Ellipse: top", t),
                  coordinateArg("Ellipse: right", r), coordinateArg("Ellipse: bottom", b));
      });

  py::class_<PaintBoxCtl, Control> box(m, PaintBoxCtl::kName);
  defInit<PaintBoxCtl>(box);
  addProps(box, {{"Canvas", K::Any, nullptr, nullptr, nullptr,
                  [](HostObject& h) {
                    auto& pb = static_cast<PaintBoxCtl&>(h);
                    pb.canvas();
                    return pb.canvasObj;
                  },
                  true},
                 {"OnPaint", K::Event},
                 {"OnMouseMove", K::Event},
                 {"OnMouseDown", K::Event},
                 {"OnMouseUp", K::Event}});
  box.def("Refresh", [](PaintBoxCtl& pb) { pb.refresh(); })
      .def("Repaint", [](PaintBoxCtl& pb) { pb.refresh(); })
      .def("Invalidate",
           [](PaintBoxCtl& pb) {
             pb.stale = true;
             pb.widget()->update();
           })
      .def("SaveFilePNG", [](PaintBoxCtl& pb, py::handle path) { pb.savePng(path); });
}

// Used by the test part.
void paintBoxMouseMove(py::handle box, int x, int y) {
  if (!py::isinstance<PaintBoxCtl>(box))
    throw py::type_error(std::string("mouse_move takes a PaintBox, not ") +
                         Py_TYPE(box.ptr())->tp_name);
  QWidget* w = box.cast<Control&>().widget();
  QMouseEvent e(QEvent::MouseMove, QPointF(x, y), w->mapToGlobal(QPointF(x, y)), Qt::NoButton,
                Qt::NoButton, Qt::NoModifier);
  static_cast<PaintBoxCtl&>(box.cast<Control&>()).mouse("OnMouseMove", &e);
}

}  // namespace corvane
