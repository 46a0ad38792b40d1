// The paint box and its canvas. OnPaint draws into a picture that the widget shows, so the
// picture can be saved as it is on screen. Pen, brush and font keep what is set on them.
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>

#include "host.h"

namespace corvane {

namespace {

class Canvas : public HostObject {
 public:
  QPainter* p = nullptr;
  QImage* image = nullptr;
  py::object penColor = py::int_(0), brushColor = py::int_(0xFFFFFF);
  QColor penQ{Qt::black}, brushQ{Qt::white};
  int penWidth = 1;
  std::string penStyle = "psSolid", brushStyle = "bsSolid";
  QPoint pos;
  bool dirty = true;

  QWidget* surface() const override { return nullptr; }
  void fontChanged() override { dirty = true; }

  QPainter& painter() {
    if (!p) throw std::runtime_error("the Canvas can be drawn on only inside OnPaint");
    if (dirty) {
      QPen pen(penQ, std::max(penWidth, 1));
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

  // Solid curves are drawn straight into the picture, one pixel step after the other (as the
  // desktop's own line drawing does, without smoothing): the general stroker is many times
  // slower on curves of tens of thousands of points. Other pens go through the painter.
  void polyline(const std::vector<QPoint>& v) {
    QPainter& q = painter();
    if (penStyle != "psSolid" || !image || !q.transform().isIdentity())
      return q.drawPolyline(v.data(), int(v.size()));
    const int w = std::max(penWidth, 1), W = image->width(), H = image->height();
    std::vector<QPoint> stamp;
    const double c = w % 2 == 0 ? 0.5 : 0.0, r2 = w * w / 4.0 + 0.25;
    for (int dx = -(w - 1) / 2; dx <= w / 2; ++dx)
      for (int dy = -(w - 1) / 2; dy <= w / 2; ++dy)
        if ((dx - c) * (dx - c) + (dy - c) * (dy - c) <= r2) stamp.emplace_back(dx, dy);
    const uint32_t rgb = penQ.rgb() | 0xFF000000u;
    uchar* bits = image->bits();
    const qsizetype stride = image->bytesPerLine();
    auto plot = [&](int x, int y) {
      for (const QPoint& o : stamp) {
        int px = x + o.x(), py = y + o.y();
        if (unsigned(px) < unsigned(W) && unsigned(py) < unsigned(H))
          reinterpret_cast<uint32_t*>(bits + py * stride)[px] = rgb;
      }
    };
    const int far = 1 << 15;
    for (size_t i = 1; i < v.size(); ++i) {
      QPoint a = v[i - 1], b = v[i];
      if ((a.x() < -w && b.x() < -w) || (a.y() < -w && b.y() < -w) ||
          (a.x() > W + w && b.x() > W + w) || (a.y() > H + w && b.y() > H + w))
        continue;
      if (std::abs(a.x()) > far || std::abs(a.y()) > far || std::abs(b.x()) > far ||
          std::abs(b.y()) > far) {
        q.drawLine(a, b);  // rare: let the painter clip it
        continue;
      }
      int x = a.x(), y = a.y(), dx = std::abs(b.x() - x), dy = -std::abs(b.y() - y);
      int sx = x < b.x() ? 1 : -1, sy = y < b.y() ? 1 : -1, err = dx + dy;
      for (;;) {
        plot(x, y);
        if (x == b.x() && y == b.y()) break;
        int e2 = 2 * err;
        if (e2 >= dy) err += dy, x += sx;
        if (e2 <= dx) err += dx, y += sy;
      }
    }
  }

  // A chain of cubic Bezier segments, flattened into short straight pieces.
  void polyBezier(const std::vector<QPoint>& v) {
    std::vector<QPoint> flat{v[0]};
    for (size_t i = 1; i + 2 < v.size(); i += 3) {
      QPointF p0 = v[i - 1], p1 = v[i], p2 = v[i + 1], p3 = v[i + 2];
      double len = QLineF(p0, p1).length() + QLineF(p1, p2).length() + QLineF(p2, p3).length();
      int steps = std::clamp(int(len / 3), 1, 64);
      for (int k = 1; k <= steps; ++k) {
        double t = double(k) / steps, u = 1 - t;
        QPointF p = u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
        flat.push_back(p.toPoint());
      }
    }
    polyline(flat);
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
    dirty = true;
  }
  void end() {
    p = nullptr;
    image = nullptr;
  }

  QFontMetrics metrics() const { return QFontMetrics(font.qfont()); }

  void textOut(int x, int y, const QString& t) {
    QPainter& q = painter();
    QFontMetrics fm = metrics();
    QRect box(0, 0, fm.horizontalAdvance(t), fm.height());
    q.save();
    q.translate(x, y);
    q.rotate(-font.orientationTenths() / 10.0);
    if (solidBrush()) q.fillRect(box, brushQ);
    q.setPen(font.qcolor());
    q.drawText(0, fm.ascent(), t);
    q.restore();
    pos = {x + box.width(), y};
  }

  std::vector<QPoint> points(py::handle list) {
    PyObject* seq = PySequence_Fast(list.ptr(), "a list of Point");
    if (!seq) throw py::error_already_set();
    Py_ssize_t n = PySequence_Fast_GET_SIZE(seq);
    PyObject** items = PySequence_Fast_ITEMS(seq);
    std::vector<QPoint> pts(static_cast<size_t>(n));
    for (Py_ssize_t i = 0; i < n; ++i) {
      PyObject* o = items[i];
      if (Py_TYPE(o) == g_pointType) {
        pts[size_t(i)] =
            QPoint(int(reinterpret_cast<PointObj*>(o)->x), int(reinterpret_cast<PointObj*>(o)->y));
        continue;
      }
      int x, y;
      if (!pointValue(o, x, y)) {
        Py_DECREF(seq);
        throw py::type_error("item " + std::to_string(i) + " is not a Point");
      }
      pts[size_t(i)] = QPoint(x, y);
    }
    Py_DECREF(seq);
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
    if (path.is_none() || std::string(py::str(path)).empty()) return;
    if (stale || picture.size() != widget()->size()) render();
    // Written beside the target and renamed over it: a failed save leaves the old file whole.
    QSaveFile file(qstr(path));
    if (picture.isNull() || !file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
        !picture.save(&file, "PNG") || !file.commit()) {
      PyErr_SetString(PyExc_OSError,
                      ("SaveFilePNG: cannot write " + std::string(py::str(path))).c_str());
      throw py::error_already_set();
    }
  }
  void mouse(const char* event, QMouseEvent* e) {
    py::gil_scoped_acquire gil;
    auto it = events.find(event);
    if (it == events.end() || it->second.is_none()) return;
    QPoint at = e->position().toPoint();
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
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
    ctl->fire("OnClick");
}

int intArg(py::handle v, const char* what) {
  return checkValue(what, K::Int, v).cast<int>();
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
            p.c->penWidth = intArg(v, "Width");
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
      .def_property_readonly("PenPos",
                             [](Canvas& c) { return py::make_tuple(c.pos.x(), c.pos.y()); })
      .def("MoveTo",
           [](Canvas& c, int x, int y) {
             c.pos = {x, y};
           })
      .def("LineTo",
           [](Canvas& c, int x, int y) {
             c.painter().drawLine(c.pos, QPoint(x, y));
             c.pos = {x, y};
           })
      .def("Polyline",
           [](Canvas& c, py::handle pts) {
             std::vector<QPoint> v = c.points(pts);
             if (v.size() >= 2) c.polyline(v);
           })
      .def("PolyBezier",
           [](Canvas& c, py::handle pts) {
             std::vector<QPoint> v = c.points(pts);
             if (v.size() >= 4) c.polyBezier(v);
           })
      .def("TextOut", [](Canvas& c, int x, int y, py::object t) { c.textOut(x, y, qstr(t)); })
      .def("TextWidth",
           [](Canvas& c, py::object t) { return c.metrics().horizontalAdvance(qstr(t)); })
      .def("TextHeight", [](Canvas& c, py::object) { return c.metrics().height(); })
      .def("FillRect",
           [](Canvas& c, py::handle r) {
             QRect rect;
             if (!rectValue(r.ptr(), rect)) throw py::type_error("FillRect takes a Rect");
             QPainter& p = c.painter();
             if (c.solidBrush()) p.fillRect(rect, c.brushQ);
           })
      .def("Rectangle",
           [](Canvas& c, int l, int t, int r, int b) {
             QPainter& p = c.painter();
             if (c.solidBrush()) p.fillRect(QRect(l, t, r - l, b - t), c.brushQ);
             p.drawRect(QRect(l, t, r - l - 1, b - t - 1));
           })
      .def("Ellipse", [](Canvas& c, int l, int t, int r, int b) {
        QPainter& p = c.painter();
        p.setBrush(c.solidBrush() ? QBrush(c.brushQ) : QBrush());
        p.drawEllipse(QRect(l, t, r - l - 1, b - t - 1));
        p.setBrush(Qt::NoBrush);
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
  QWidget* w = box.cast<Control&>().widget();
  QMouseEvent e(QEvent::MouseMove, QPointF(x, y), w->mapToGlobal(QPointF(x, y)), Qt::NoButton,
                Qt::NoButton, Qt::NoModifier);
  static_cast<PaintBoxCtl&>(box.cast<Control&>()).mouse("OnMouseMove", &e);
}

}  // namespace corvane
