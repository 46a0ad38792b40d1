// The controls: the properties every control shares, and group box, label, combo box, button,
// check list box, memo, string grid and image. Properties are tables; an unknown property name
// raises AttributeError and an unknown enumeration value ValueError.
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include "host.h"

namespace corvane {

// ---- shared machinery -----------------------------------------------------------------------

void Control::attach(QWidget* widget, QRect defaultBounds) {
  // Called from each control's constructor, with a widget that may have no parent yet. The widget
  // is tagged with its control, so code that starts from a QWidget can be led back to it.
  w = widget;
  tagWidget(widget, this);
  // Both records start equal. The geometry properties read `laid` while the control has a parent
  // and `bounds` while it has none, so the default size is read back in either case.
  bounds = laid = defaultBounds;
  // No widget is larger than a screen can show: a style's caches and a grab of it are as large.
  widget->setMaximumSize(kMaxShown, kMaxShown);
  widget->setGeometry(bounds);
  // Qt shows a widget without a parent as a window of its own, so the widget starts hidden.
  // setParent calls applyVisible once the parent is known.
  widget->hide();
}

void Control::started() {
  keepAlive(w, self());
}

// Moves the control to a form, to a control that accepts children, or to no parent for None. What
// `p` is gets settled before the widget is touched, so a refused parent leaves the control where
// it was.
void Control::setParent(py::handle p) {
  QWidget* pw = nullptr;
  if (isForm(p)) {
    pw = formClient(p);
  } else if (py::isinstance<Control>(p)) {
    Control& c = p.cast<Control&>();
    if (!c.acceptsChildren())
      throw py::type_error(std::string("Parent: a ") + c.cls + " cannot hold controls");
    // The child goes straight onto the parent control's own widget. The parent's insets() then say
    // how much of its edge is kept free, as the group box does for its title.
    pw = c.widget();
  } else if (!p.is_none()) {
    throw py::type_error("Parent: a form, a GroupBox or None, not " +
                         std::string(py::str(py::type::handle_of(p))));
  }
  // Read before the move, since parentWidget() gives the new parent afterwards and the old one
  // could no longer be laid out again.
  QWidget* old = widget()->parentWidget();
  // Qt hides a widget when its parent changes, which is why applyVisible has to follow further
  // down.
  widget()->setParent(pw);
  hasParent = pw != nullptr;
  // `ref` is the size of the parent that `bounds` belongs to. The Anchors property renews the two
  // together, and a null parent leaves an invalid size.
  ref = pw ? pw->size() : QSize();
  applyPalette();
  // A control with a font of its own gets it set again under the new parent. With parentFont the
  // widget is left to inherit.
  if (!parentFont) widget()->setFont(font.qfont());
  // The controls left behind may have to move up into the room this one held. Setting the same
  // parent again needs no such step.
  if (old && old != pw) relayout(old);
  applyVisible();
  // Comes last, because ButtonCtl and ComboCtl fit their face here, starting from the new parent's
  // font when parentFont is set.
  placedHook();
}

namespace {

// A static_cast with no check at run time: it holds because the tables that use it are registered
// on Control or on classes derived from it.
Control& C(HostObject& h) {
  return static_cast<Control&>(h);
}
template <class T>
T& as(HostObject& h) {
  // As with C(), nothing is checked. T has to be the class whose table the calling step stands in,
  // or the cast reads a foreign object.
  return static_cast<T&>(h);
}

// Shrinks the font of `w` until `text` fits in `avail` pixels; captions are never clipped.
void fitFont(Control& c, const QString& text, int avail) {
  QWidget* w = c.widget();
  // Starts from the unshrunk font, not from the widget's present one, which an earlier call may
  // have made smaller. That is how a face grows back when the text gets shorter or the control
  // wider. The size must be set in pixels: Qt gives -1 as pixelSize of a font set in points, and
  // both steps below would then be passed over.
  QFont base = c.parentFont && w->parentWidget() ? w->parentWidget()->font() : c.font.qfont();
  // Example for the jump: 200 pixels, a text 1000 wide and 95 available give 2 + 200 * 95 / 1000 =
  // 21. The 2 added starts the loop a little above the estimate, so that rounding does not leave
  // the face smaller than it needs to be. A negative `avail`, as from a combo box narrower than 30
  // pixels, counts as 0 and ends at the lower bound of 6.
  QFont f = base;
  // a large face first goes near the size that fits, so that the steps stay few
  if (int wide = QFontMetrics(f).horizontalAdvance(text);
      f.pixelSize() > 64 && wide > avail && wide > 0)
    f.setPixelSize(int(std::clamp<long long>(
        2 + (long long)f.pixelSize() * std::max(avail, 0) / wide, 6, f.pixelSize())));
  // Goes down a pixel at a time, measuring anew, because text width does not follow the pixel size
  // exactly. The loop stops at 6 pixels whether or not the text fits by then.
  while (QFontMetrics(f).horizontalAdvance(text) > avail && f.pixelSize() > 6)
    f.setPixelSize(f.pixelSize() - 1);
  // When nothing had to shrink and the parent's font applies, an empty QFont is set: it drops the
  // widget's own size, so the widget follows later changes of the parent's font again.
  if (f == base)
    w->setFont(c.parentFont ? QFont() : base);
  else
    w->setFont(f);
}

// Looks at the stored value and knows nothing of the default in the property's table: a name
// without an entry gives an empty text.
QString cap(HostObject& h, const char* name = "Caption") {
  auto it = h.store.find(name);
  return it == h.store.end() ? QString() : qstr(it->second);
}

Qt::Alignment alignmentOf(HostObject& h) {
  // An empty text, from a control where Alignment has no entry, falls through to AlignLeft. This
  // agrees with the default taLeftJustify in the tables.
  QString a = cap(h, "Alignment");
  return a == "taRightJustify" ? Qt::AlignRight
         : a == "taCenter"     ? Qt::AlignHCenter
                               : Qt::AlignLeft;
}

// ---- the list of texts behind Items and Lines -------------------------------------------------

struct Strings {
  // A Strings holds no texts: its methods read them from the widget through `get` and write a
  // whole new list back through `set`. Both functions refer to the control without owning it, so
  // `owner` holds the control's Python object. A script may therefore keep Items in a variable
  // after letting go of the control.
  py::object owner;
  std::function<QStringList()> get;
  std::function<void(const QStringList&)> set;
};

QStringList textsOf(py::handle items) {
  // Builds a complete list before it is handed on, so an item that fails to convert stops Assign
  // before the widget has been changed.
  QStringList out;
  for (auto item : items) out << qstr(item);
  return out;
}

py::object makeStrings(HostObject& h, std::function<QStringList()> get,
                       std::function<void(const QStringList&)> set) {
  return py::cast(Strings{h.self(), std::move(get), std::move(set)});
}

void registerStrings(py::module_& types) {
  // Turns a script's index into a position, counting from the end for negative ones as Python
  // does. With three texts, -1 becomes 2, while -4 and 3 raise IndexError. Shared by Delete and
  // __getitem__.
  auto index = [](Strings& s, py::handle v) {
    long long n = s.get().size(), i = wholeNumber("index", v, {LLONG_MIN, LLONG_MAX, true});
    if (i < 0 && i >= -n) i += n;
    if (i < 0 || i >= n) throw py::index_error("list index out of bounds (" + shown(v) + ")");
    return int(i);
  };
  py::class_<Strings>(types, "Strings")
      .def("Assign",
           [](Strings& s, py::handle items) {
             // Asking for the iterator first separates a value that cannot be iterated, which gets
             // the message below, from an error raised while iterating, which passes through as it
             // is.
             PyObject* it = PyObject_GetIter(items.ptr());
             if (!it) {
               PyErr_Clear();
               throw py::type_error("Assign takes a list of texts, not " +
                                    std::string(Py_TYPE(items.ptr())->tp_name));
             }
             // reinterpret_steal takes over the reference that PyObject_GetIter returned, so it is
             // released also when textsOf throws.
             s.set(textsOf(py::reinterpret_steal<py::object>(it)));
           })
      .def("Add",
           [](Strings& s, py::object t) {
             QStringList l = s.get();
             l << qstr(t);
             s.set(l);
             // The position of the new text: a list of three becomes four long and 3 is returned.
             return l.size() - 1;
           })
      .def("Insert",
           [](Strings& s, py::handle i, py::object t) {
             QStringList l = s.get();
             // Unlike Delete, a position out of range is clamped and does not count from the end:
             // in a list of three, -1 inserts at the front and 99 after the last text.
             long long at = wholeNumber("index", i, {LLONG_MIN, LLONG_MAX, true});
             l.insert(int(std::clamp<long long>(at, 0, l.size())), qstr(t));
             s.set(l);
           })
      .def("Delete",
           [index](Strings& s, py::handle i) {
             QStringList l = s.get();
             // The index is checked before removeAt and before `set`, so a bad one leaves the
             // widget as it was.
             l.removeAt(index(s, i));
             s.set(l);
           })
      .def("Clear", [](Strings& s) { s.set({}); })
      .def("IndexOf", [](Strings& s, py::object t) { return s.get().indexOf(qstr(t)); })
      .def_property_readonly("Count", [](Strings& s) { return s.get().size(); })
      .def_property(
          "Text", [](Strings& s) { return text(s.get().join("\n")); },
          [](Strings& s, py::handle t) { s.set(textArg("Text", t).split("\n")); })
      .def("__len__", [](Strings& s) { return s.get().size(); })
      .def("__getitem__", [index](Strings& s, py::handle i) { return text(s.get()[index(s, i)]); })
      .def("__iter__", [](Strings& s) {
        // Iterates over a copy made at the start, so a loop may add or delete texts without
        // disturbing its own course.
        py::list l;
        for (const QString& t : s.get()) l.append(text(t));
        return l.attr("__iter__")();
      });
}

struct MarginsObj {
  // `v` points into the control, at its four margins in the order left, top, right, bottom.
  // Holding `owner` keeps that memory valid while a script holds the Margins object.
  py::object owner;
  int* v;
};

// ---- common properties ----------------------------------------------------------------------

std::vector<Prop> commonProps() {
  // Makes the row for one side of the rectangle. `which` is 0 to 3 for left, top, width and
  // height; it selects the field on writing and reading, and the size range from 2 on.
  auto geometry = [](const char* name, int which) {
    return Prop{.name = name,
                .kind = K::Int,
                .apply =
                    [which](HostObject& h, const py::object& v) {
                      Control& c = C(h);
                      // Starts from the place that was set and not from `laid`, so that writing
                      // one side does not turn the layout's result for the other three into set
                      // values.
                      QRect b = c.bounds;
                      int n = v.cast<int>();
                      // moveLeft and moveTop keep the size. QRect::setLeft would hold the right
                      // edge and change the width instead.
                      if (which == 0) b.moveLeft(n);
                      if (which == 1) b.moveTop(n);
                      if (which == 2) b.setWidth(n);
                      if (which == 3) b.setHeight(n);
                      c.setBounds(b);
                    },
                // as laid out, also where the widget shows less of it
                .get =
                    [which](HostObject& h) {
                      Control& c = C(h);
                      QRect g = c.hasParent ? c.laid : c.bounds;
                      int v[] = {g.x(), g.y(), g.width(), g.height()};
                      return py::object(py::int_(v[which]));
                    },
                .range = which >= 2 ? &kSizeRange : &kPlaceRange};
  };
  // For settings that change how siblings share the parent's room. Without a parent there is
  // nothing to lay out.
  auto relayoutParent = [](HostObject& h, const py::object&) {
    Control& c = C(h);
    if (c.hasParent) relayout(c.widget()->parentWidget());
  };
  auto repaint = [](HostObject& h, const py::object&) { C(h).colorChanged(); };
  // A row gives name, kind, the names allowed, the default, the step run on a set, the reader, a
  // flag and a range. Values that change outside the table have a reader of their own: Show and
  // Hide write `visible` directly, so Visible is read from the field.
  return {
      {"Name", K::Text, nullptr, DS("")},
      {"Parent", K::Any, nullptr, DN(),
       [](HostObject& h, const py::object& v) { C(h).setParent(v); }},
      geometry("Left", 0),
      geometry("Top", 1),
      geometry("Width", 2),
      geometry("Height", 3),
      {"Cursor", K::Int, nullptr, D(0),
       [](HostObject& h, const py::object& v) {
         // 0 hands the choice back to Qt, which then shows the parent's cursor. Numbers not named
         // below fall to the arrow.
         int c = v.cast<int>();
         QWidget* w = C(h).widget();
         if (c == 0)
           w->unsetCursor();
         else
           w->setCursor(c == -11 || c == -19 ? Qt::WaitCursor
                        : c == -21           ? Qt::PointingHandCursor
                        : c == -4            ? Qt::IBeamCursor
                        : c == -3            ? Qt::CrossCursor
                                             : Qt::ArrowCursor);
       }},
      {"Visible", K::Bool, nullptr, nullptr,
       [](HostObject& h, const py::object& v) {
         C(h).visible = truth(v);
         C(h).applyVisible();
       },
       [](HostObject& h) { return py::object(py::bool_(C(h).visible)); }},
      {"Enabled", K::Bool, nullptr, DB(true),
       [](HostObject& h, const py::object& v) { C(h).widget()->setEnabled(truth(v)); }},
      {"Align", K::Enum, &kAlign, DS("alNone"),
       [relayoutParent](HostObject& h, const py::object& v) {
         // The position of the name in kAlign is stored as the number, and the code compares it
         // with alNone. The list and the constants must therefore keep the same order.
         std::string a = py::str(v);
         C(h).align = int(std::find(kAlign.begin(), kAlign.end(), a) - kAlign.begin());
         relayoutParent(h, v);
       }},
      {"Anchors", K::Set, &kAnchors, nullptr,
       [](HostObject& h, const py::object& v) {
         Control& c = C(h);
         // The reader below goes back from bit i to kAnchors[i], so the four bits and the list of
         // names have to stay in the same order.
         c.anchors = (inSet(v, "akLeft") ? akLeft : 0) | (inSet(v, "akTop") ? akTop : 0) |
                     (inSet(v, "akRight") ? akRight : 0) | (inSet(v, "akBottom") ? akBottom : 0);
         // The present place and the parent's present size become the new base, so a change of
         // anchors starts from where the control stands. If it was set to Left 10 and the layout
         // has since moved it to 60, it goes on from 60. An aligned control keeps its `bounds`, as
         // its `laid` comes from the alignment.
         if (c.hasParent && c.align == alNone) {
           c.bounds = c.laid;
           c.ref = c.widget()->parentWidget()->size();
         }
       },
       [](HostObject& h) {
         // A new list made from the bits, in the order of kAnchors whatever order was set.
         // Appending to it does not change the control; the property must be assigned.
         py::list l;
         for (int i = 0; i < 4; ++i)
           if (C(h).anchors & (1 << i)) l.append(kAnchors[i]);
         return py::object(l);
       }},
      {"Font", K::Any, nullptr, nullptr, nullptr, [](HostObject& h) { return h.fontObject(); },
       true},
      {"ParentFont", K::Bool, nullptr, nullptr,
       [](HostObject& h, const py::object& v) {
         // The flag goes first, since fontChanged acts on the font that the flag selects.
         h.parentFont = truth(v);
         h.fontChanged();
       },
       [](HostObject& h) { return py::object(py::bool_(h.parentFont)); }},
      {"Color", K::Color, nullptr, nullptr,
       [](HostObject& h, const py::object& v) {
         // A colour of its own takes the control out of its parent's colour, and both fields must
         // hold before colorChanged uses them.
         h.color = toQColor(v);
         h.parentColor = false;
         h.colorChanged();
       },
       [](HostObject& h) {
         // Gives back the very value the script stored. Where the parent's colour applies, or a
         // control began with a built-in one, the number is computed with red in the lowest byte:
         // red 255, green 128, blue 0 gives 255 + 128 * 256 = 33023.
         auto it = h.store.find("Color");
         if (it != h.store.end() && !h.parentColor) return it->second;
         QColor c = h.effectiveColor();
         return py::object(py::int_(c.red() | c.green() << 8 | c.blue() << 16));
       }},
      {"ParentColor", K::Bool, nullptr, nullptr,
       [repaint](HostObject& h, const py::object& v) {
         h.parentColor = truth(v);
         repaint(h, v);
       },
       [](HostObject& h) { return py::object(py::bool_(h.parentColor)); }},
      {"ParentBackground", K::Bool, nullptr, DB(true), repaint},
      {"Margins", K::Any, nullptr, nullptr, nullptr,
       [](HostObject& h) {
         return py::cast(MarginsObj{h.self(), C(h).margins});
       },
       true},
      {"AlignWithMargins", K::Bool, nullptr, DB(false)},
      {"Hint", K::Text, nullptr, DS(""),
       [](HostObject& h, const py::object& v) { C(h).widget()->setToolTip(qstr(v)); }},
      {"ShowHint", K::BoolText, nullptr, DB(false)},
      {"ParentShowHint", K::BoolText, nullptr, DB(true)},
      {"ParentCustomHint", K::BoolText, nullptr, DB(true)},
      {"TabOrder", K::Int, nullptr, D(0), {}, {}, false, nullptr},
      {"TabStop", K::Bool, nullptr, DB(true)},
      {"Tag", K::Int, nullptr, D(0), {}, {}, false, nullptr},
      {"StyleElements", K::Set, &kStyleElements,
       [] {
         return py::object(py::cast(Names{"seFont", "seClient", "seBorder"}));
       }},
      {"BiDiMode", K::Enum, &kBiDiMode, DS("bdLeftToRight")},
      {"ParentBiDiMode", K::BoolText, nullptr, DB(true)},
      {"Ctl3D", K::Bool, nullptr, DB(true)},
      {"ParentCtl3D", K::Bool, nullptr, DB(true)},
      {"OnClick", K::Event},
      {"OnDblClick", K::Event},
  };
}

// ---- group box ------------------------------------------------------------------------------

class GroupBoxCtl;
// Takes Qt's events for a group box and passes them to the control. It keeps a plain pointer that
// it does not own, and the constructor just stores it, because GroupBoxCtl is still being built at
// that moment.
class PanelWidget : public QWidget {
 public:
  explicit PanelWidget(QWidget* parent, Control* c) : QWidget(parent), ctl(c) {}
  Control* ctl;

 protected:
  void resizeEvent(QResizeEvent*) override {
    // Qt sends events from its own loop, where this thread may not hold the GIL. Taking it again
    // while it is held does no harm.
    py::gil_scoped_acquire gil;
    relayout(this);
  }
  void paintEvent(QPaintEvent*) override;
  void mouseReleaseEvent(QMouseEvent* e) override {
    // Counts as a click when the button is let go inside the box. Pressing inside and releasing
    // outside raises nothing.
    if (rect().contains(pixelOf(e->position()))) ctl->fire("OnClick");
  }
};

class GroupBoxCtl : public Control {
 public:
  static constexpr const char* kName = "GroupBox";
  explicit GroupBoxCtl(py::object o) : Control(o, kName) {
    attach(new PanelWidget(o.is_none() ? nullptr : formClient(o), this), {0, 0, 185, 105});
  }
  bool acceptsChildren() const override { return true; }
  // Left, top, right, bottom: the wide top edge leaves room for the title.
  QMargins insets() const override { return {2, 16, 2, 2}; }
};

void PanelWidget::paintEvent(QPaintEvent*) {
  py::gil_scoped_acquire gil;
  QPainter p(this);
  // With ParentBackground on, nothing is filled and the parent shows through. The row passed to
  // getProp repeats the default from the table, so the two have to be changed together; the same
  // goes for ShowFrame below.
  if (!truth(getProp(*ctl, {"ParentBackground", K::Bool, nullptr, DB(true)})))
    p.fillRect(rect(), ctl->effectiveColor());
  QString t = cap(*ctl);
  bool frame = truth(getProp(*ctl, {"ShowFrame", K::Bool, nullptr, DB(true)}));
  // The frame's upper edge runs through the middle of the title: a font 16 pixels high puts it at
  // 8. Without a title it runs along the top.
  int top = t.isEmpty() ? 0 : fontMetrics().height() / 2;
  if (frame) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(200, 203, 208));
    // The half pixels put the line on the centres of pixels. On whole coordinates, smoothing would
    // spread a line one pixel wide over two rows.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, top + 0.5, -0.5, -0.5), 3, 3);
  }
  if (!t.isEmpty()) {
    // The title's box is 6 pixels wider than the text, which leaves 3 on either side once it is
    // centred.
    QRect r(8, 0, fontMetrics().horizontalAdvance(t) + 6, fontMetrics().height());
    // Wipes out the piece of frame behind the title, so it has to come after the frame and before
    // the text.
    p.fillRect(r, ctl->effectiveColor());
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(r, Qt::AlignCenter, t);
  }
}

// ---- label ----------------------------------------------------------------------------------

class LabelCtl : public Control {
 public:
  static constexpr const char* kName = "Label";
  explicit LabelCtl(py::object o) : Control(o, kName) {
    auto* l = new QLabel(o.is_none() ? nullptr : formClient(o));
    // Left to itself, QLabel guesses whether a text is markup, and a caption such as <b>x</b>
    // would lose its tags.
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    attach(l, {0, 0, 65, 17});
  }
  QLabel* label() const { return static_cast<QLabel*>(widget()); }
  // The size the label asks for. An invalid QSize means it asks for none, which is so when
  // AutoSize is off or the text is empty. The const_cast is there because getProp takes the object
  // as non-const.
  QSize autoSize() const override {
    if (!truth(getProp(const_cast<LabelCtl&>(*this), {"AutoSize", K::Bool, nullptr, DB(true)})))
      return {};
    QString t = label()->text();
    if (t.isEmpty()) return {};
    QFontMetrics fm(label()->font());
    // The height can grow but not fall below the one set: with 17 set, a face 22 high gives 22 and
    // one 12 high stays at 17.
    return {fm.horizontalAdvance(t) + 2, std::max(bounds.height(), fm.height())};
  }
  void applyPalette() override {
    // The base class sets the palette first; an opaque label then puts its own background into a
    // copy of it. In the other order the base could overwrite that colour.
    Control::applyPalette();
    bool opaque = !truth(getProp(*this, {"Transparent", K::Bool, nullptr, DB(true)}));
    label()->setAutoFillBackground(opaque);
    if (opaque) {
      QPalette pal = label()->palette();
      pal.setColor(QPalette::Window, effectiveColor());
      label()->setPalette(pal);
    }
  }
  void refresh() {
    // The layout comes last because autoSize measures the text and font the QLabel holds by then.
    // Laid out earlier, the label would get the size of its former caption.
    label()->setText(cap(*this));
    label()->setAlignment(alignmentOf(*this) | Qt::AlignTop);
    label()->setWordWrap(truth(getProp(*this, {"WordWrap", K::Bool, nullptr, DB(false)})));
    if (hasParent) relayout(label()->parentWidget());
  }
};

// ---- combo box ------------------------------------------------------------------------------

class ComboCtl : public Control {
 public:
  static constexpr const char* kName = "ComboBox";
  explicit ComboCtl(py::object o) : Control(o, kName) {
    auto* cb = new QComboBox(o.is_none() ? nullptr : formClient(o));
    // The box starts white and not in its parent's colour. Setting ParentColor to true brings the
    // parent's colour in.
    parentColor = false;
    color = Qt::white;
    attach(cb, {0, 0, 145, 23});
    // only a choice by the user raises OnChange, as in any toolkit
    QObject::connect(cb, &QComboBox::activated, cb, [this](int) { fire("OnChange"); });
    // This signal also comes when code changes the index, so the face is fitted for a choice made
    // by the script too, without raising OnChange. Naming `cb` as context ends both connections
    // with the widget.
    QObject::connect(cb, &QComboBox::currentIndexChanged, cb, [this](int) { placedHook(); });
  }
  QComboBox* combo() const { return static_cast<QComboBox*>(widget()); }
  // The chosen item's text is shown whole: a long one gets a smaller face.
  void placedHook() override {
    // With nothing chosen, a single M is measured in place of the text. 30 pixels of the width are
    // kept back, so a box 145 wide leaves 115 for the text.
    QString shown = combo()->currentText();
    fitFont(*this, shown.isEmpty() ? QString("M") : shown, combo()->width() - 30);
  }
};

// ---- button ---------------------------------------------------------------------------------

class ButtonCtl : public Control {
 public:
  static constexpr const char* kName = "Button";
  explicit ButtonCtl(py::object o) : Control(o, kName) {
    auto* b = new QPushButton(o.is_none() ? nullptr : formClient(o));
    attach(b, {0, 0, 75, 25});
    QObject::connect(b, &QPushButton::clicked, b, [this] { fire("OnClick"); });
  }
  QPushButton* button() const { return static_cast<QPushButton*>(widget()); }
  // Of the width, 10 pixels are kept back, and 20 more when there is an icon: a button 75 wide
  // leaves 65 or 45 for its caption. Text and icon must be set before this runs.
  void placedHook() override {
    QString t = button()->text();
    int icon = button()->icon().isNull() ? 0 : 20;
    if (!t.isEmpty()) fitFont(*this, t, button()->width() - 10 - icon);
  }
  void refresh() {
    // "&&" is a literal ampersand, as in a caption with mnemonics
    button()->setText(cap(*this));
    // An icon needs both an Images value other than None and an ImageIndex of 0 or more.
    auto it = store.find("ImageIndex");
    // The count is asked first because operator[] would add an empty entry for a name that is not
    // there.
    bool images = store.count("Images") && !store["Images"].is_none();
    button()->setIcon(images && it != store.end() && it->second.cast<int>() >= 0
                          ? hostIcon(it->second.cast<int>())
                          : QIcon());
    // Comes after the text and the icon, since both decide how much the face has to shrink.
    placedHook();
  }
};

// ---- check list box -------------------------------------------------------------------------

class CheckListCtl : public Control {
 public:
  static constexpr const char* kName = "CheckListBox";
  explicit CheckListCtl(py::object o) : Control(o, kName) {
    auto* l = new QListWidget(o.is_none() ? nullptr : formClient(o));
    // Lets Qt take the size of one row for the rest. It holds as long as applyItemHeight gives the
    // rows one common height.
    l->setUniformItemSizes(true);
    parentColor = false;
    color = Qt::white;
    attach(l, {0, 0, 97, 97});
    QObject::connect(l, &QListWidget::itemChanged, l, [this](QListWidgetItem*) {
      if (!settingChecks) fire("OnClickCheck");
    });
  }
  // While this is true, a changed item raises no OnClickCheck. Qt's itemChanged signal does not
  // tell a tick made by the user from one written by code.
  bool settingChecks = false;
  QListWidget* list() const { return static_cast<QListWidget*>(widget()); }
  QStringList items() const {
    QStringList l;
    for (int i = 0; i < list()->count(); ++i) l << list()->item(i)->text();
    return l;
  }
  // Replaces the rows altogether, and the new ones start unchecked. A change through Strings, such
  // as adding one text, also ends here.
  void setItems(const QStringList& texts) {
    settingChecks = true;
    list()->clear();
    for (const QString& t : texts) {
      // Given the list as its parent, the item appends itself and belongs to the list, whose
      // clear() deletes it later.
      auto* item = new QListWidgetItem(t, list());
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
      item->setCheckState(Qt::Unchecked);
    }
    settingChecks = false;
    // New items carry no size hint, so the height has to be given to them again.
    applyItemHeight();
  }
  // Does not count from the end: -1 raises IndexError here, unlike in Strings. The pointer
  // returned is not null and stays valid until the items are replaced.
  QListWidgetItem* at(py::handle index) const {
    long long i = wholeNumber("index", index, {LLONG_MIN, LLONG_MAX, true});
    if (i < 0 || i >= list()->count())
      throw py::index_error("CheckListBox: no item " + shown(index));
    return list()->item(int(i));
  }
  void setChecked(py::handle i, bool on) {
    settingChecks = true;
    at(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    settingChecks = false;
  }
  void applyItemHeight() {
    auto it = store.find("ItemHeight");
    int h = it == store.end() ? 0 : it->second.cast<int>();
    // The stored height is a minimum: with 17 stored and a font 18 high, rows become 20 high, so
    // that the text has room.
    h = std::max(h, QFontMetrics(list()->font()).height() + 2);
    for (int i = 0; i < list()->count(); ++i) list()->item(i)->setSizeHint(QSize(0, h));
  }
};

// ---- memo -----------------------------------------------------------------------------------

class MemoCtl : public Control {
 public:
  static constexpr const char* kName = "Memo";
  explicit MemoCtl(py::object o) : Control(o, kName) {
    auto* m = new QPlainTextEdit(o.is_none() ? nullptr : formClient(o));
    parentColor = false;
    color = Qt::white;
    attach(m, {0, 0, 185, 89});
    QObject::connect(m, &QPlainTextEdit::textChanged, m, [this] {
      if (!settingText) fire("OnChange");
    });
  }
  bool settingText = false;
  QPlainTextEdit* memo() const { return static_cast<QPlainTextEdit*>(widget()); }
  QStringList lines() const {
    // An empty text can mean no line or one empty line. After setLines with no texts this gives an
    // empty list; after setLines with one empty text it gives that one line, which hasEmptyLine
    // remembers.
    QString t = memo()->toPlainText();
    return t.isEmpty() && memo()->document()->blockCount() <= 1 && !hasEmptyLine ? QStringList()
                                                                                 : t.split('\n');
  }
  void setLines(const QStringList& l) {
    // setPlainText sends textChanged just as typing does; the flag keeps a text set by the script
    // from raising OnChange.
    settingText = true;
    hasEmptyLine = l.size() == 1 && l[0].isEmpty();
    // Lines are joined by line breaks and split at them when read, so a text that contains a break
    // comes back as two lines.
    memo()->setPlainText(l.join('\n'));
    settingText = false;
  }
  bool hasEmptyLine = false;
};

// ---- string grid ----------------------------------------------------------------------------

class GridCtl : public Control {
 public:
  static constexpr const char* kName = "StringGrid";
  explicit GridCtl(py::object o) : Control(o, kName) {
    // Five by five, in step with the starting values of `cols` and `rows`.
    auto* t = new QTableWidget(5, 5, o.is_none() ? nullptr : formClient(o));
    t->horizontalHeader()->hide();
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    parentColor = false;
    color = Qt::white;
    attach(t, {0, 0, 320, 120});
    apply();
  }
  QTableWidget* table() const { return static_cast<QTableWidget*>(widget()); }
  // A stored number, or `dflt` when there is none. The defaults passed by callers repeat those in
  // the table of registerControls and must change with them.
  int num(const char* name, int dflt) {
    auto it = store.find(name);
    return it == store.end() ? dflt : it->second.cast<int>();
  }
  // The table holds a slot for every cell: a grid has at most kMaxCells of them.
  static constexpr long long kMaxCells = 1000000;
  long long cols = 5, rows = 5;  // as set; fewer than none shows none
  // Negative counts are taken as 0, so they fit with whatever the other count is. Both counts come
  // from ints, at most one above INT_MAX, so the product stays within 64 bits. 1000 by 1000 is
  // still accepted, 1001 by 1000 is not.
  static bool holds(long long c, long long r) {
    return std::max(c, 0LL) * std::max(r, 0LL) <= kMaxCells;
  }
  // The first letter of the property's name decides between columns and rows. The new count is
  // checked against the present other one before anything is stored: with 5 rows, 200000 columns
  // pass and 200001 raise ValueError.
  void setCount(const char* name, long long n) {
    long long c = name[0] == 'C' ? n : cols, r = name[0] == 'C' ? rows : n;
    if (!holds(c, r))
      throw py::value_error(std::string(name) + ": a StringGrid holds at most " +
                            std::to_string(kMaxCells) + " cells, not " + std::to_string(c) +
                            " columns of " + std::to_string(r) + " rows");
    cols = c, rows = r;
    apply();
  }
  // Brings the table in line with the counts and the stored options in one go; the setters of the
  // options end here, so a new option has to be read here to take effect. Lowering a count makes
  // Qt drop the cells beyond it, with their texts.
  void apply() {
    QTableWidget* t = table();
    t->setColumnCount(int(std::max(cols, 0LL)));
    t->setRowCount(int(std::max(rows, 0LL)));
    // After the counts, because columns and rows that were just added come with Qt's own sizes.
    for (int c = 0; c < t->columnCount(); ++c) t->setColumnWidth(c, num("DefaultColWidth", 64));
    for (int r = 0; r < t->rowCount(); ++r) t->setRowHeight(r, num("DefaultRowHeight", 24));
    py::object opts = store.count("Options") ? store["Options"] : py::object(py::list());
    bool rowSelect = inSet(opts, "goRowSelect");
    t->setSelectionBehavior(rowSelect ? QAbstractItemView::SelectRows
                                      : QAbstractItemView::SelectItems);
    t->setSelectionMode(inSet(opts, "goRangeSelect") ? QAbstractItemView::ExtendedSelection
                                                     : QAbstractItemView::SingleSelection);
    // Qt draws its grid in both directions or not at all, so it is used when both options are set.
    // Horizontal lines alone are drawn by the style sheet below, which reads showGrid() and must
    // therefore follow.
    t->setShowGrid(inSet(opts, "goVertLine") && inSet(opts, "goHorzLine"));
    t->setStyleSheet(!t->showGrid() && inSet(opts, "goHorzLine")
                         ? "QTableWidget::item { border-bottom: 1px solid #d9dce1; }"
                         : "");
    t->setEditTriggers(inSet(opts, "goEditing") ? QAbstractItemView::AllEditTriggers
                                                : QAbstractItemView::NoEditTriggers);
    std::string sb =
        store.count("ScrollBars") ? std::string(py::str(store["ScrollBars"])) : "ssBoth";
    bool hz = sb == "ssBoth" || sb == "ssHorizontal", vt = sb == "ssBoth" || sb == "ssVertical";
    t->setHorizontalScrollBarPolicy(hz ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    t->setVerticalScrollBarPolicy(vt ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // Last, since it walks over the rows and columns the table has by now.
    shadeFixed();
  }
  void shadeFixed() {
    QTableWidget* t = table();
    int fr = num("FixedRows", 1), fc = num("FixedCols", 1);
    for (int r = 0; r < t->rowCount(); ++r)
      for (int c = 0; c < t->columnCount(); ++c)
        if (QTableWidgetItem* it = t->item(r, c))
          it->setBackground(r < fr || c < fc ? QColor(240, 240, 240) : QColor(Qt::white));
  }
  // Finds the item of a cell. With `make` the grid grows to reach it and the result is not null;
  // without, a cell outside the grid or not yet written gives nullptr. A negative index raises
  // IndexError either way.
  QTableWidgetItem* cell(py::handle column, py::handle line, bool make) {
    QTableWidget* t = table();
    // The range begins at -1, which is no cell, so that a negative index can be refused below with
    // a message that names the cell.
    const Whole index{-1, INT_MAX, true};
    long long col = wholeNumber("col", column, index), row = wholeNumber("row", line, index);
    bool negative = col < 0 || row < 0;
    if (negative || (make && !holds(std::max(col + 1, cols), std::max(row + 1, rows))))
      throw py::index_error(
          "StringGrid: no cell " + shown(column) + ", " + shown(line) +
          (negative ? std::string()
                    : ": a grid holds at most " + std::to_string(kMaxCells) + " cells"));
    // Compared with what the table has and not with `cols` and `rows`, which may be negative.
    // Writing to column 10 of a 5 by 5 grid makes 11 columns and leaves 5 rows.
    if (col >= t->columnCount() || row >= t->rowCount()) {
      if (!make) return nullptr;
      cols = std::max(col + 1, cols), rows = std::max(row + 1, rows);
      // The table must have the new row and column before setItem can place an item there.
      apply();
    }
    QTableWidgetItem* it = t->item(int(row), int(col));
    if (!it && make) {
      it = new QTableWidgetItem;
      // From here on the table owns the item. Qt takes the row first, the other way round from
      // this method.
      t->setItem(row, col, it);
      shadeFixed();
    }
    return it;
  }
};

// ---- image ----------------------------------------------------------------------------------

class ImageCtl : public Control {
 public:
  static constexpr const char* kName = "Image";
  explicit ImageCtl(py::object o) : Control(o, kName) {
    auto* l = new QLabel(o.is_none() ? nullptr : formClient(o));
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    attach(l, {0, 0, 105, 105});
  }
  // Kept apart from the label so that show() can place it again when an option changes. The Width
  // and Height of a Picture are read from it, not from the control.
  QPixmap picture;
  QLabel* label() const { return static_cast<QLabel*>(widget()); }
  // Puts the picture into the label; whether the control is visible is not touched. With Stretch
  // the picture fills the label, so Center then makes no difference.
  void show() {
    bool stretch = truth(getProp(*this, {"Stretch", K::Bool, nullptr, DB(false)}));
    bool centre = truth(getProp(*this, {"Center", K::Bool, nullptr, DB(false)}));
    label()->setScaledContents(stretch);
    label()->setAlignment(centre ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
    label()->setPixmap(picture);
  }
};

// What a script gets as Picture. `image` is a plain pointer, valid because `owner` keeps the
// control alive.
struct PictureObj {
  py::object owner;
  ImageCtl* image;
};

// Registers one control class under its kName and returns it, so that callers can add methods.
// pybind11 needs the base class to be known by then, so Control must have been registered before.
template <class T>
py::class_<T, Control> controlClass(py::module_& m, const std::vector<Prop>& props) {
  py::class_<T, Control> cls(m, T::kName);
  defInit<T>(cls);
  addProps(cls, props);
  return cls;
}

}  // namespace

void registerControls(py::module_& m, py::module_& types) {
  // The helper types and Control go into `types`, the controls a script creates into `m`. Control
  // comes before the first call of controlClass, which names it as base.
  registerStrings(types);
  py::class_<MarginsObj> margins(types, "Margins");
  const char* sides[] = {"Left", "Top", "Right", "Bottom"};
  // The lambdas copy `i` and the array of names, because they run long after this function has
  // returned. The order of `sides` is the order of the four margins in memory.
  for (int i = 0; i < 4; ++i)
    margins.def_property(
        sides[i], [i](MarginsObj& mo) { return mo.v[i]; },
        [i, sides](MarginsObj& mo, py::handle v) {
          mo.v[i] = int(wholeNumber(sides[i], v, kPixelRange));
        });

  py::class_<Control> base(types, "Control");
  addProps(base, commonProps());
  base.def("Show", [](Control& c) { c.visible = true, c.applyVisible(); })
      .def("Hide", [](Control& c) { c.visible = false, c.applyVisible(); })
      .def("Refresh", [](Control& c) { c.widget()->repaint(); })
      .def("Repaint", [](Control& c) { c.widget()->repaint(); })
      .def("Invalidate", [](Control& c) { c.widget()->update(); })
      .def("SetFocus", [](Control& c) { c.widget()->setFocus(); })
      .def("BringToFront", [](Control& c) { c.widget()->raise(); })
      .def("SendToBack", [](Control& c) { c.widget()->lower(); });

  // A repaint is enough for the group box, since its paintEvent reads the caption and the frame
  // option afresh.
  auto update = [](HostObject& h, const py::object&) { C(h).widget()->update(); };
  controlClass<GroupBoxCtl>(m, {{"Caption", K::Text, nullptr, DS(""), update},
                                {"ShowFrame", K::Bool, nullptr, DB(true), update}});

  auto label = [](HostObject& h, const py::object&) { as<LabelCtl>(h).refresh(); };
  controlClass<LabelCtl>(
      m, {{"Caption", K::Text, nullptr, DS(""), label},
          {"Alignment", K::Enum, &kAlignment, DS("taLeftJustify"), label},
          {"AutoSize", K::Bool, nullptr, DB(true), label},
          {"WordWrap", K::Bool, nullptr, DB(false), label},
          {"Transparent", K::Bool, nullptr, DB(true),
           [](HostObject& h, const py::object&) { C(h).applyPalette(); }},
          {"Layout", K::Enum, new Names{"tlTop", "tlCenter", "tlBottom"}, DS("tlTop")}});

  auto combo = [](HostObject& h) -> QComboBox* { return as<ComboCtl>(h).combo(); };
  controlClass<ComboCtl>(
      m, {{"Items", K::Any, nullptr, nullptr, nullptr,
           [combo](HostObject& h) {
             // `h` is captured by reference, which stays good after this reader returns: it names
             // the control itself, and the Strings made here holds that control through its owner.
             return makeStrings(
                 h,
                 [&h, combo] {
                   QStringList l;
                   for (int i = 0; i < combo(h)->count(); ++i) l << combo(h)->itemText(i);
                   return l;
                 },
                 [&h, combo](const QStringList& l) {
                   combo(h)->clear();
                   combo(h)->addItems(l);
                   // Qt chooses the first item by itself when items are added to an empty box.
                   // Setting -1 undoes that, so new items start with nothing chosen.
                   combo(h)->setCurrentIndex(-1);
                   C(h).placedHook();
                 });
           },
           true},
          {"ItemIndex", K::Int, nullptr, nullptr,
           [combo](HostObject& h, const py::object& v) {
             long long i = v.cast<long long>();
             // -1 stands for no choice. The index is checked against the items present now, so
             // Items has to be filled before ItemIndex is set.
             if (i < -1 || i >= combo(h)->count())
               throw py::index_error("ItemIndex: no item " + std::to_string(i));
             combo(h)->setCurrentIndex(int(i));
           },
           [combo](HostObject& h) { return py::object(py::int_(combo(h)->currentIndex())); }, false,
           &kIndexRange},
          {"Text", K::Text, nullptr, nullptr,
           [combo](HostObject& h, const py::object& v) {
             // A box that can be edited takes the text as it is. In the others, a text that is not
             // among the items gives -1, which clears the choice without an error.
             int i = combo(h)->findText(qstr(v));
             if (combo(h)->isEditable())
               combo(h)->setEditText(qstr(v));
             else
               combo(h)->setCurrentIndex(i);
           },
           [combo](HostObject& h) { return py::object(py::str(text(combo(h)->currentText()))); }},
          {"Style", K::Enum, &kComboStyle, DS("csDropDown"),
           [combo](HostObject& h, const py::object& v) {
             std::string s = py::str(v);
             combo(h)->setEditable(s == "csDropDown" || s == "csSimple");
           }},
          {"DropDownCount", K::Int, nullptr, D(8),
           [combo](HostObject& h, const py::object& v) {
             combo(h)->setMaxVisibleItems(v.cast<int>());
           }},
          {"Sorted", K::Bool, nullptr, DB(false)},
          {"OnChange", K::Event}});

  auto button = [](HostObject& h, const py::object&) { as<ButtonCtl>(h).refresh(); };
  controlClass<ButtonCtl>(m, {{"Caption", K::Text, nullptr, DS(""), button},
                              {"Images", K::Any, nullptr, DN(), button},
                              {"ImageIndex", K::Int, nullptr, D(-1), button},
                              {"Default", K::Bool, nullptr, DB(false)},
                              {"Cancel", K::Bool, nullptr, DB(false)},
                              {"WordWrap", K::Bool, nullptr, DB(false)}});

  auto clb = controlClass<CheckListCtl>(
      m, {{"Items", K::Any, nullptr, nullptr, nullptr,
           [](HostObject& h) {
             auto& c = as<CheckListCtl>(h);
             return makeStrings(
                 h, [&c] { return c.items(); }, [&c](const QStringList& l) { c.setItems(l); });
           },
           true},
          {"ItemHeight",
           K::Int,
           nullptr,
           D(17),
           [](HostObject& h, const py::object&) { as<CheckListCtl>(h).applyItemHeight(); },
           {},
           false,
           &kPixelRange},
          {"ItemIndex", K::Int, nullptr, nullptr,
           [](HostObject& h, const py::object& v) {
             as<CheckListCtl>(h).list()->setCurrentRow(v.cast<int>());
           },
           [](HostObject& h) {
             return py::object(py::int_(as<CheckListCtl>(h).list()->currentRow()));
           }},
          {"OnClickCheck", K::Event}});
  clb.def(
         "SetChecked",
         [](CheckListCtl& c, py::handle i, py::handle on) {
           c.setChecked(i, flagArg("SetChecked: state", on));
         },
         py::arg("index"), py::arg("state"))
      .def("GetChecked",
           [](CheckListCtl& c, py::handle i) { return c.at(i)->checkState() == Qt::Checked; });

  auto memo = [](HostObject& h) -> MemoCtl& { return as<MemoCtl>(h); };
  controlClass<MemoCtl>(
      m,
      {{"Lines", K::Any, nullptr, nullptr, nullptr,
        [memo](HostObject& h) {
          return makeStrings(
              h, [&h, memo] { return memo(h).lines(); },
              [&h, memo](const QStringList& l) { memo(h).setLines(l); });
        },
        true},
       {"Text", K::Text, nullptr, nullptr,
        [memo](HostObject& h, const py::object& v) { memo(h).setLines(qstr(v).split('\n')); },
        [memo](HostObject& h) { return py::object(py::str(text(memo(h).memo()->toPlainText()))); }},
       {"ReadOnly", K::Bool, nullptr, DB(false),
        [memo](HostObject& h, const py::object& v) { memo(h).memo()->setReadOnly(truth(v)); }},
       {"BorderStyle", K::Enum, &kBorderStyle, DS("bsSingle"),
        [memo](HostObject& h, const py::object& v) {
          memo(h).memo()->setFrameShape(std::string(py::str(v)) == "bsNone" ? QFrame::NoFrame
                                                                            : QFrame::StyledPanel);
        }},
       {"ScrollBars", K::Enum, &kScrollBars, DS("ssNone"),
        [memo](HostObject& h, const py::object& v) {
          std::string s = py::str(v);
          auto* m = memo(h).memo();
          // ssNone, the default, matches neither test and turns both bars off, also where the text
          // is longer than the memo.
          m->setVerticalScrollBarPolicy(
              s == "ssVertical" || s == "ssBoth" ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
          m->setHorizontalScrollBarPolicy(s == "ssHorizontal" || s == "ssBoth"
                                              ? Qt::ScrollBarAsNeeded
                                              : Qt::ScrollBarAlwaysOff);
        }},
       {"WordWrap", K::Bool, nullptr, DB(true),
        [memo](HostObject& h, const py::object& v) {
          // Wrapping affects the display alone: Lines is split at line breaks in the text, so its
          // count does not change with the width.
          memo(h).memo()->setLineWrapMode(truth(v) ? QPlainTextEdit::WidgetWidth
                                                   : QPlainTextEdit::NoWrap);
        }},
       {"Alignment", K::Enum, &kAlignment, DS("taLeftJustify")},
       {"OnChange", K::Event}});

  auto grid = [](HostObject& h, const py::object&) { as<GridCtl>(h).apply(); };
  // Makes the row for ColCount or RowCount, told apart by the first letter as in setCount. `name`
  // is kept as a pointer and must be a literal.
  auto count = [](const char* name) {
    return Prop{
        .name = name,
        .kind = K::Int,
        .apply = [name](HostObject& h,
                        const py::object& v) { as<GridCtl>(h).setCount(name, v.cast<int>()); },
        .get =
            [name](HostObject& h) {
              // Read from the grid and not from the stored value, because SetCell can enlarge the
              // grid without passing through this property.
              auto& g = as<GridCtl>(h);
              return py::object(py::int_(name[0] == 'C' ? g.cols : g.rows));
            }};
  };
  auto sg = controlClass<GridCtl>(
      m, {count("ColCount"),
          count("RowCount"),
          {"FixedCols", K::Int, nullptr, D(1), grid},
          {"FixedRows", K::Int, nullptr, D(1), grid},
          {"DefaultColWidth", K::Int, nullptr, D(64), grid, {}, false, &kPixelRange},
          {"DefaultRowHeight", K::Int, nullptr, D(24), grid, {}, false, &kPixelRange},
          {"Options", K::Set, &kGridOptions,
           [] {
             return py::object(py::cast(Names{"goFixedVertLine", "goFixedHorzLine", "goVertLine",
                                              "goHorzLine", "goRangeSelect"}));
           },
           grid},
          {"ScrollBars", K::Enum, &kScrollBars, DS("ssBoth"), grid},
          {"BorderStyle", K::Enum, &kBorderStyle, DS("bsSingle"),
           [](HostObject& h, const py::object& v) {
             as<GridCtl>(h).table()->setFrameShape(
                 std::string(py::str(v)) == "bsNone" ? QFrame::NoFrame : QFrame::StyledPanel);
           }}});
  sg.def(
        "SetCell",
        [](GridCtl& g, py::handle col, py::handle row, py::object t) {
          // With `make` true, cell() returns an item or throws, so the result can be used
          // directly.
          g.cell(col, row, true)->setText(qstr(t));
        },
        py::arg("col"), py::arg("row"), py::arg("text"))
      .def("GetCell", [](GridCtl& g, py::handle col, py::handle row) {
        // A cell beyond the grid or not yet written reads as an empty text, and reading does not
        // enlarge the grid.
        QTableWidgetItem* it = g.cell(col, row, false);
        return it ? text(it->text()) : std::string();
      });

  py::class_<PictureObj>(types, "Picture")
      .def("LoadFromFile",
           [](PictureObj& p, py::handle path) {
             // Loaded into a local pixmap first, so a file that cannot be read leaves the picture
             // shown so far in place.
             QPixmap px;
             QString file = pathArg("LoadFromFile: path", path);
             if (!px.load(file))
               throw py::value_error("LoadFromFile: cannot read a picture from " + text(file));
             p.image->picture = px;
             p.image->show();
           })
      .def_property_readonly("Width", [](PictureObj& p) { return p.image->picture.width(); })
      .def_property_readonly("Height", [](PictureObj& p) { return p.image->picture.height(); });
  auto image = [](HostObject& h, const py::object&) { as<ImageCtl>(h).show(); };
  controlClass<ImageCtl>(m, {{"Picture", K::Any, nullptr, nullptr, nullptr,
                              [](HostObject& h) {
                                return py::cast(PictureObj{h.self(), &as<ImageCtl>(h)});
                              },
                              true},
                             {"Stretch", K::Bool, nullptr, DB(false), image},
                             {"Center", K::Bool, nullptr, DB(false), image},
                             {"Proportional", K::Bool, nullptr, DB(false), image},
                             {"Transparent", K::Bool, nullptr, DB(false)}});
}

}  // namespace corvane
