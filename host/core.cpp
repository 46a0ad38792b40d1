// Value checks, fonts, colours, placement by Align and Anchors, event dispatch, the log.
#include <QApplication>
#include <QFontMetricsF>
#include <QMessageBox>
#include <QThread>
#include <cmath>
#include <cstdio>

#include "host.h"

namespace corvane {

const Names kAlign{"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom"};
const Names kAnchors{"akLeft", "akTop", "akRight", "akBottom"};
const Names kBorderStyle{"bsNone", "bsSingle"};
const Names kFormBorderStyle{"bsNone",   "bsSingle",     "bsSizeable",
                             "bsDialog", "bsToolWindow", "bsSizeToolWin"};
const Names kBiDiMode{"bdLeftToRight", "bdRightToLeft", "bdRightToLeftNoAlign",
                      "bdRightToLeftReadingOnly"};
const Names kAlignment{"taLeftJustify", "taRightJustify", "taCenter"};
const Names kScrollBars{"ssNone", "ssHorizontal", "ssVertical", "ssBoth"};
const Names kStyleElements{"seFont", "seClient", "seBorder"};
const Names kFontStyle{"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
const Names kPosition{"poDesigned",     "poDefault",       "poDefaultPosOnly", "poDefaultSizeOnly",
                      "poScreenCenter", "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter"};
const Names kFormStyle{"fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop"};
const Names kPenStyle{"psSolid",      "psDash",  "psDot",        "psDashDot",
                      "psDashDotDot", "psClear", "psInsideFrame"};
const Names kBrushStyle{"bsSolid",     "bsClear",     "bsHorizontal", "bsVertical",
                        "bsFDiagonal", "bsBDiagonal", "bsCross",      "bsDiagCross"};
const Names kComboStyle{"csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed",
                        "csOwnerDrawVariable"};
const Names kGridOptions{
    "goFixedVertLine", "goFixedHorzLine",     "goVertLine",        "goHorzLine",
    "goRangeSelect",   "goDrawFocusSelected", "goRowSizing",       "goColSizing",
    "goRowMoving",     "goColMoving",         "goEditing",         "goTabs",
    "goRowSelect",     "goAlwaysShowEditor",  "goThumbTracking",   "goFixedColClick",
    "goFixedRowClick", "goFixedHotTrack",     "goFixedRowDefAlign"};
const Names kCheckStates{"ncsNone",    "ncsUnchecked", "ncsChecked",
                         "ncsPartial", "ncsDimmed",    "ncsExclusion"};
const Names kWindowState{"wsNormal", "wsMinimized", "wsMaximized"};

namespace {
struct NamedColor {
  const char* name;
  int value;
};
const NamedColor kColors[] = {
    {"clBlack", 0x000000},      {"clMaroon", 0x000080},    {"clGreen", 0x008000},
    {"clOlive", 0x008080},      {"clNavy", 0x800000},      {"clPurple", 0x800080},
    {"clTeal", 0x808000},       {"clGray", 0x808080},      {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},        {"clLime", 0x00FF00},      {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},       {"clFuchsia", 0xFF00FF},   {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},      {"clBtnFace", 0xF0F0F0},   {"clWindow", 0xFFFFFF},
    {"clWindowText", 0x000000}, {"clHighlight", 0xD77800}, {"clBtnText", 0x000000},
};

std::string typeName(py::handle v) {
  return Py_TYPE(v.ptr())->tp_name;
}

[[noreturn]] void badValue(const char* prop, py::handle v, const char* want) {
  throw py::value_error(std::string(prop) + ": " + want + ", not " + std::string(py::repr(v)));
}
}  // namespace

const Names kColorNames = [] {
  Names n;
  for (auto& c : kColors) n.push_back(c.name);
  return n;
}();

int colorValue(const char* name) {
  for (auto& c : kColors)
    if (std::strcmp(c.name, name) == 0) return c.value;
  return -1;
}

QString qstr(py::handle v) {
  return QString::fromStdString(py::str(v).cast<std::string>());
}
std::string text(const QString& s) {
  return s.toStdString();
}

bool truth(py::handle v) {
  if (py::isinstance<py::str>(v)) return v.cast<std::string>() == "True";
  return PyObject_IsTrue(v.ptr()) == 1;
}

QColor toQColor(py::handle v) {
  if (py::isinstance<py::str>(v)) {
    std::string s = v.cast<std::string>();
    std::string hex;
    if (s.rfind("0x", 0) == 0 || s.rfind("0X", 0) == 0) hex = s.substr(2);
    if (s.rfind("#", 0) == 0) hex = s.substr(1);
    if (!hex.empty() && hex.size() <= 6 &&
        hex.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos) {
      unsigned rgb = std::stoul(hex, nullptr, 16);
      return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    }
    int c = colorValue(s.c_str());
    if (c >= 0) return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    badValue("Color", v, "a colour is 0x00BBGGRR, a text \"0xRRGGBB\" or a colour name");
  }
  if (PyBool_Check(v.ptr()) || !PyIndex_Check(v.ptr()))
    throw py::type_error("Color: a colour is an integer or a text, not " + typeName(v));
  long c = py::int_(py::reinterpret_borrow<py::object>(v)).cast<long>();
  if (c < 0 || c > 0xFFFFFF) badValue("Color", v, "a colour lies in 0 .. 0xFFFFFF");
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

bool inSet(py::handle set, const char* name) {
  if (!set || set.is_none()) return false;
  for (auto item : set)
    if (py::isinstance<py::str>(item) && item.cast<std::string>() == name) return true;
  return false;
}

Names setNames(py::handle set) {
  Names n;
  if (set && !set.is_none())
    for (auto item : set) n.push_back(py::str(item));
  return n;
}

py::object checkValue(const char* prop, K kind, py::handle v, const Names* allowed) {
  auto in = [&](const std::string& s) {
    return allowed && std::find(allowed->begin(), allowed->end(), s) != allowed->end();
  };
  switch (kind) {
    case K::Int:
      if (PyBool_Check(v.ptr()) || !PyIndex_Check(v.ptr()))
        throw py::type_error(std::string(prop) + " takes an integer, not " + typeName(v));
      return py::int_(py::reinterpret_borrow<py::object>(v));
    case K::Bool:
      if (!PyBool_Check(v.ptr()) && !PyLong_Check(v.ptr()))
        throw py::type_error(std::string(prop) + " takes True or False, not " + typeName(v));
      return py::bool_(PyObject_IsTrue(v.ptr()) == 1);
    case K::BoolText:
      if (PyBool_Check(v.ptr())) return py::reinterpret_borrow<py::object>(v);
      if (py::isinstance<py::str>(v)) {
        std::string s = v.cast<std::string>();
        if (s == "True" || s == "False") return py::str(s);
      }
      badValue(prop, v, "takes True, False or the texts \"True\" and \"False\"");
    case K::Text:
      if (!py::isinstance<py::str>(v))
        throw py::type_error(std::string(prop) + " takes a text, not " + typeName(v));
      return py::reinterpret_borrow<py::object>(v);
    case K::Enum:
      if (!py::isinstance<py::str>(v) || !in(v.cast<std::string>()))
        throw py::value_error(std::string(prop) + ": unknown value " + std::string(py::repr(v)));
      return py::reinterpret_borrow<py::object>(v);
    case K::Set: {
      if (py::isinstance<py::str>(v) || (!PySequence_Check(v.ptr()) && !PyAnySet_Check(v.ptr())))
        throw py::type_error(std::string(prop) + " takes a list of texts, not " + typeName(v));
      py::list out;
      for (auto item : v) {
        if (!py::isinstance<py::str>(item) || !in(item.cast<std::string>()))
          throw py::value_error(std::string(prop) + ": unknown value " +
                                std::string(py::repr(item)));
        out.append(item);
      }
      return out;
    }
    case K::Color:
      toQColor(v);
      return py::reinterpret_borrow<py::object>(v);
    case K::Event:
      if (!v.is_none() && !PyCallable_Check(v.ptr()))
        throw py::type_error(std::string(prop) + " takes a callable or None, not " + typeName(v));
      return py::reinterpret_borrow<py::object>(v);
    case K::Any:
      break;
  }
  return py::reinterpret_borrow<py::object>(v);
}

py::object getProp(HostObject& h, const Prop& p) {
  if (p.get) return p.get(h);
  auto& map = p.kind == K::Event ? h.events : h.store;
  auto it = map.find(p.name);
  if (it != map.end()) return it->second;
  return p.dflt ? p.dflt() : py::none();
}

void setProp(HostObject& h, const Prop& p, py::handle v) {
  py::object value = checkValue(p.name, p.kind, v, p.allowed);
  (p.kind == K::Event ? h.events : h.store)[p.name] = value;
  if (p.apply) p.apply(h, value);
}

// ---- fonts ----------------------------------------------------------------------------------

int boundedGeometry(long long value, bool size) {
  return int(std::clamp<long long>(value, size ? 0 : -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

namespace {
long mulDiv(long a, long b, long c) {
  double r = double(a) * double(b) / double(c);
  return r >= 0 ? long(std::floor(r + 0.5)) : -long(std::floor(-r + 0.5));
}

// Pixels of character height per pixel of cell height, for a positive Font.Height.
double emPerCell(const QString& family) {
  static std::map<QString, double> cache;
  auto it = cache.find(family);
  if (it != cache.end()) return it->second;
  QFont f(family);
  f.setPixelSize(100);
  double r = 100.0 / QFontMetricsF(f).height();
  cache[family] = r;
  return r;
}
}  // namespace

int FontState::size() const {
  return int(-mulDiv(height, 72, 96));
}
void FontState::setSize(int points) {
  height = int(-mulDiv(points, 96, 72));
}

int FontState::orientationTenths() const {
  if (!orientation || orientation.is_none()) return 0;
  if (py::isinstance<py::str>(orientation)) return std::stoi(orientation.cast<std::string>());
  return orientation.cast<int>();
}

QColor FontState::qcolor() const {
  return color && !color.is_none() ? toQColor(color) : QColor(Qt::black);
}

QFont FontState::qfont() const {
  QFont f(qstr(name));
  int px = height < 0   ? -height
           : height > 0 ? int(std::lround(height * emPerCell(f.family())))
                        : 12;
  f.setPixelSize(std::max(px, 1));
  f.setBold(std::find(style.begin(), style.end(), "fsBold") != style.end());
  f.setItalic(std::find(style.begin(), style.end(), "fsItalic") != style.end());
  f.setUnderline(std::find(style.begin(), style.end(), "fsUnderline") != style.end());
  f.setStrikeOut(std::find(style.begin(), style.end(), "fsStrikeOut") != style.end());
  return f;
}

void FontObj::changed() {
  host_->parentFont = false;
  host_->fontChanged();
}

// ---- host objects ---------------------------------------------------------------------------

HostObject::~HostObject() = default;

namespace {
const char* kHostProp = "corvane_host";

class Keeper : public QObject {
 public:
  Keeper(QObject* parent, PyObject* o) : QObject(parent), obj(o) { Py_INCREF(o); }
  ~Keeper() override {
    if (!Py_IsInitialized()) return;
    py::gil_scoped_acquire gil;
    Py_DECREF(obj);
  }
  PyObject* obj;
};
}  // namespace

void keepAlive(QObject* qobj, py::handle pyobj) {
  new Keeper(qobj, pyobj.ptr());
}

HostObject* hostOf(const QWidget* w) {
  if (!w) return nullptr;
  QVariant v = w->property(kHostProp);
  return v.isValid() ? static_cast<HostObject*>(v.value<void*>()) : nullptr;
}

void tagWidget(QWidget* w, HostObject* h) {
  w->setProperty(kHostProp, QVariant::fromValue(static_cast<void*>(h)));
}

HostObject* HostObject::hostParent() const {
  QWidget* s = surface();
  for (QWidget* p = s ? s->parentWidget() : nullptr; p; p = p->parentWidget())
    if (HostObject* h = hostOf(p)) return h;
  return nullptr;
}

const FontState& HostObject::effectiveFont() const {
  const HostObject* h = this;
  while (h->parentFont)
    if (HostObject* p = h->hostParent())
      h = p;
    else
      break;
  return h->font;
}

QColor HostObject::effectiveColor() const {
  const HostObject* h = this;
  while (h->parentColor)
    if (HostObject* p = h->hostParent())
      h = p;
    else
      break;
  return h->color;
}

py::object HostObject::fontObject() {
  if (!fontObj) fontObj = py::cast(FontObj(self(), &font, this));
  return fontObj;
}

void HostObject::releasePython() {
  fontObj = py::object();
  store.clear();
  events.clear();
}

// ---- controls -------------------------------------------------------------------------------

Control::Control(py::object ownerForm, const char* className)
    : cls(className), owner(std::move(ownerForm)) {}

Control::~Control() = default;

void Control::releasePython() {
  HostObject::releasePython();
  owner = py::none();
}

QWidget* Control::widget() const {
  if (!w) throw std::runtime_error(std::string("the window of this ") + cls + " is gone");
  return w;
}

void Control::fontChanged() {
  QWidget* wd = widget();
  if (parentFont) {
    wd->setFont(QFont());
  } else {
    wd->setFont(font.qfont());
  }
  applyPalette();
  if (wd->parentWidget()) relayout(wd->parentWidget());
  placedHook();
}

void Control::applyPalette() {
  QWidget* wd = widget();
  QPalette pal = wd->parentWidget() ? wd->parentWidget()->palette() : wd->palette();
  if (!parentFont) {
    QColor c = font.qcolor();
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
      pal.setColor(role, c);
  }
  if (!parentColor) pal.setColor(QPalette::Base, color);
  wd->setPalette(pal);
  wd->update();
}

void Control::colorChanged() {
  applyPalette();
  for (QWidget* child : widget()->findChildren<QWidget*>())
    if (auto* c = dynamic_cast<Control*>(hostOf(child))) c->applyPalette();
}

void Control::setBounds(const QRect& r) {
  bounds = r;
  QWidget* p = widget()->parentWidget();
  ref = p && hasParent ? p->size() : QSize();
  if (p && hasParent)
    relayout(p);
  else
    widget()->setGeometry(r);
  placedHook();
}

void Control::applyVisible() {
  widget()->setVisible(visible && hasParent);
  if (hasParent) relayout(widget()->parentWidget());
}

QRect Control::placed(const QRect&, const QSize& ps) const {
  if (!ref.isValid() || ref.isEmpty()) return bounds;
  auto axis = [](int pos, int len, bool lo, bool hi, int now, int was) {
    if (lo && hi) return std::pair{pos, std::max(0, len + now - was)};
    if (hi) return std::pair{pos + now - was, len};
    if (lo) return std::pair{pos, len};
    int centre = was > 0 ? int(std::lround((pos + len / 2.0) * now / was)) : pos + len / 2;
    return std::pair{centre - len / 2, len};
  };
  auto [x, wd] = axis(bounds.x(), bounds.width(), anchors & akLeft, anchors & akRight, ps.width(),
                      ref.width());
  auto [y, ht] = axis(bounds.y(), bounds.height(), anchors & akTop, anchors & akBottom, ps.height(),
                      ref.height());
  return {x, y, wd, ht};
}

QMargins clientInsets(const QWidget* parent) {
  HostObject* h = hostOf(parent);
  return h ? h->insets() : QMargins();
}

void relayout(QWidget* parent) {
  if (!parent) return;
  QRect client = parent->rect().marginsRemoved(clientInsets(parent));
  std::vector<Control*> kids;
  for (QObject* o : parent->children())
    if (auto* cw = qobject_cast<QWidget*>(o))
      if (auto* c = dynamic_cast<Control*>(hostOf(cw)); c && c->hasParent) kids.push_back(c);
  auto put = [](Control* c, const QRect& r) {
    if (c->w->geometry() != r) {
      c->w->setGeometry(r);
      // a widget that is not shown gets its resize event only when shown
      if (!c->w->isVisible()) relayout(c->w);
      c->placedHook();
    }
  };
  for (int a : {alTop, alBottom, alLeft, alRight, alClient}) {
    for (Control* c : kids) {
      if (c->align != a || !c->visible) continue;
      QRect b = c->bounds, r;
      switch (a) {
        case alTop:
          r = {client.left(), client.top(), client.width(), b.height()};
          client.setTop(client.top() + b.height());
          break;
        case alBottom:
          r = {client.left(), client.bottom() + 1 - b.height(), client.width(), b.height()};
          client.setBottom(client.bottom() - b.height());
          break;
        case alLeft:
          r = {client.left(), client.top(), b.width(), client.height()};
          client.setLeft(client.left() + b.width());
          break;
        case alRight:
          r = {client.right() + 1 - b.width(), client.top(), b.width(), client.height()};
          client.setRight(client.right() - b.width());
          break;
        default:
          r = client;
      }
      put(c, r);
    }
  }
  for (Control* c : kids) {
    if (c->align != alNone && c->align != alCustom && c->visible) continue;
    QRect r = c->placed(client, parent->size());
    QSize want = c->autoSize();
    if (want.isValid()) r.setSize(want);
    put(c, r);
  }
}

void Control::fire(const char* event) {
  py::gil_scoped_acquire gil;
  auto it = events.find(event);
  if (it == events.end() || it->second.is_none()) return;
  callHandler(it->second, OnError::Message, py::make_tuple(self()));
}

// ---- events and errors ----------------------------------------------------------------------

namespace {

std::string formatException(py::handle type, py::handle value, py::handle tb) {
  try {
    py::object lines = py::module_::import("traceback")
                           .attr("format_exception")(type, value, tb ? tb : py::none());
    return py::str("").attr("join")(lines).cast<std::string>();
  } catch (py::error_already_set&) {
    return py::str(value);
  }
}

}  // namespace

std::string exceptionLine(py::handle type, py::handle value) {
  try {
    py::object lines = py::module_::import("traceback").attr("format_exception_only")(type, value);
    return QString::fromStdString(py::str("").attr("join")(lines).cast<std::string>())
        .trimmed()
        .toStdString();
  } catch (py::error_already_set&) {
    return py::str(value);
  }
}

void printTraceback(const std::string& heading, py::handle type, py::handle value, py::handle tb) {
  try {
    py::object out = py::module_::import("sys").attr("stdout");
    if (out.is_none()) return;
    out.attr("write")(heading + formatException(type, value, tb));
    out.attr("flush")();
  } catch (py::error_already_set&) {
    // standard output is gone: the log line says what failed
  }
}

void reportError(py::error_already_set& e, OnError mode) {
  std::string msg = py::str(e.value());
  if (msg.empty()) msg = py::str(e.type().attr("__name__"));
  printTraceback("", e.type(), e.value(), e.trace());
  logLine(Level::Error, QString::fromStdString(exceptionLine(e.type(), e.value())));
  if (mode == OnError::Message) showMessage(QString::fromStdString(msg), true);
}

py::object callHandler(const py::object& handler, OnError mode, const py::tuple& args,
                       bool busyCursor) {
  if (!handler || handler.is_none()) return {};
  bool cursor = busyCursor && mode == OnError::Message;
  if (cursor) QApplication::setOverrideCursor(Qt::WaitCursor);
  py::object result;
  try {
    result = handler(*args);
  } catch (py::error_already_set& e) {
    if (cursor) QApplication::restoreOverrideCursor();
    cursor = false;
    reportError(e, mode);
    result = py::object();
  } catch (std::exception& e) {
    logLine(Level::Error, QString("Error in a handler: ") + e.what());
  }
  if (cursor) QApplication::restoreOverrideCursor();
  return result;
}

// ---- log and messages -----------------------------------------------------------------------

bool g_launcherMode = false;

namespace {
std::vector<LogEntry>& entries() {
  static auto* e = new std::vector<LogEntry>;
  return *e;
}
std::vector<std::pair<QPointer<QObject>, std::function<void(const LogEntry&)>>>& listeners() {
  static auto* l =
      new std::vector<std::pair<QPointer<QObject>, std::function<void(const LogEntry&)>>>;
  return *l;
}
}  // namespace

void onLog(QObject* context, std::function<void(const LogEntry&)> fn) {
  listeners().emplace_back(context, std::move(fn));
}

QObject* logHub() {
  static QObject* hub = new QObject;
  return hub;
}

const std::vector<LogEntry>& logEntries() {
  return entries();
}

void logLine(Level level, const QString& text) {
  QObject* hub = logHub();
  auto append = [level, text] {
    entries().push_back({level, text});
    if (g_launcherMode)
      std::fprintf(stderr, "%s %s\n", level == Level::Error ? "[error]" : "[ok]",
                   text.toUtf8().constData());
    for (auto& [ctx, fn] : listeners())
      if (ctx) fn(entries().back());
  };
  if (QThread::currentThread() == hub->thread())
    append();
  else
    QMetaObject::invokeMethod(hub, append, Qt::QueuedConnection);
}

TestState& testState() {
  static auto* s = new TestState;
  return *s;
}

void showMessage(const QString& text, bool error) {
  if (testState().on) {
    testState().messages.push_back(text.toStdString());
    return;
  }
  QMessageBox box(error ? QMessageBox::Warning : QMessageBox::Information, "Corvane", text,
                  QMessageBox::Ok, activeHostWindow());
  QApplication::setOverrideCursor(Qt::ArrowCursor);
  if (PyGILState_Check()) {
    py::gil_scoped_release release;
    box.exec();
  } else {
    box.exec();
  }
  QApplication::restoreOverrideCursor();
}

}  // namespace corvane
