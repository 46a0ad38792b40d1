// Value checks, fonts, colours, placement by Align and Anchors, event dispatch, the log.
#include <QApplication>
#include <QFontMetricsF>
#include <QMessageBox>
#include <QThread>
#include <cmath>
#include <cstdio>

#include "host.h"

namespace corvane {

// A list of type Names serves as the permitted spellings when checkValue gets it as allowed: the
// comparison is exact and case-sensitive, so "altop" does not match "alTop".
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
// Values are 0x00BBGGRR, with red in the low byte: clRed is 0x0000FF and clBlue 0xFF0000. Several
// names may share one value, as clWhite and clWindow do, so a value does not lead back to one
// name.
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
  throw py::value_error(std::string(prop) + ": " + want + ", not " + shown(v));
}

// A null list allows nothing, and a value that is no text or has no UTF-8 form is refused in the
// same way as an unknown name.
bool allowedText(py::handle v, const Names* allowed) {
  std::string s;
  return allowed && utf8(v, s) && std::find(allowed->begin(), allowed->end(), s) != allowed->end();
}
}  // namespace

const Names kColorNames = [] {
  Names n;
  for (auto& c : kColors) n.push_back(c.name);
  return n;
}();

// Gives -1 for an unknown name, because 0 is a real result, that of clBlack.
int colorValue(const char* name) {
  for (auto& c : kColors)
    if (std::strcmp(c.name, name) == 0) return c.value;
  return -1;
}

// ---- numbers --------------------------------------------------------------------------------

bool wholeOf(double v, Round how, long long lo, long long hi, long long& out) {
  // std::round takes halves away from zero, so 2.5 gives 3 and -2.5 gives -3, while trunc gives 2
  // and -2.
  double r = how == Round::Nearest ? std::round(v) : std::trunc(v);
  // 2^63 is the first double beyond long long; NaN fails both tests
  if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0)) return false;
  // The cast must follow the test above, since converting a double outside the range of long long
  // is undefined behaviour.
  out = static_cast<long long>(r);
  return out >= lo && out <= hi;
}

long long boundedWhole(double v, Round how, long long lo, long long hi) {
  long long out;
  if (wholeOf(v, how, lo, hi, out)) return out;
  // Reached for values out of range and for NaN. NaN compares false with 0, so it ends at lo, as
  // minus infinity does.
  return v > 0 ? hi : lo;
}

QPoint pixelOf(const QPointF& p) {
  return {int(boundedWhole(p.x(), Round::Nearest, INT_MIN, INT_MAX)),
          int(boundedWhole(p.y(), Round::Nearest, INT_MIN, INT_MAX))};
}

std::string shown(py::handle v) {
  PyObject* r = PyObject_Repr(v.ptr());
  if (!r) {  // an int of more digits than the interpreter writes, or a repr that fails
    PyErr_Clear();
    return std::string("a ") + typeName(v) + " that cannot be shown";
  }
  std::string s;
  if (!utf8(py::reinterpret_steal<py::object>(r), s)) s = std::string("a ") + typeName(v);
  // The cut counts bytes of UTF-8: 77 of them plus three dots keep a long value at 80 within an
  // error message.
  return s.size() > 80 ? s.substr(0, 77) + "..." : s;
}

long long wholeNumber(const char* name, py::handle v, const Whole& range) {
  PyObject* o = v.ptr();
  // bool is a subclass of int in Python and would pass PyIndex_Check, so it is turned away first.
  // PyNumber_Index also takes integer-like objects of other libraries, but no floats.
  PyObject* n = PyBool_Check(o) || !PyIndex_Check(o) ? nullptr : PyNumber_Index(o);
  if (!n) {
    PyErr_Clear();
    throw py::type_error(std::string(name) + " takes an integer, not " + typeName(v));
  }
  int overflow = 0;
  // On overflow x is -1 and overflow holds the sign of the number, so x may be compared with the
  // range only where overflow is 0.
  long long x = PyLong_AsLongLongAndOverflow(n, &overflow);
  Py_DECREF(n);
  if (overflow == 0 && x >= range.lo && x <= range.hi) return x;
  // With clamp set, a number beyond an end becomes that end. For 0 to 10, both 50 and 10**30 give
  // 10, and -10**30 gives 0.
  if (range.clamp) return overflow > 0 || (overflow == 0 && x > range.hi) ? range.hi : range.lo;
  throw py::value_error(std::string(name) + " must be a whole number from " +
                        std::to_string(range.lo) + " to " + std::to_string(range.hi) + ", not " +
                        shown(v));
}

int boundedGeometry(long long value, bool size) {
  // A size starts at 0, while a position may go down to -kMaxGeometry. After the clamp the value
  // is meant for an int, so callers do their sums in long long first.
  return int(std::clamp<long long>(value, size ? 0 : -kMaxGeometry, kMaxGeometry));
}

// ---- texts ----------------------------------------------------------------------------------

bool utf8(py::handle v, std::string& out) {
  if (!PyUnicode_Check(v.ptr())) return false;
  Py_ssize_t n = 0;
  const char* s = PyUnicode_AsUTF8AndSize(v.ptr(), &n);
  if (!s) {  // lone surrogates
    PyErr_Clear();
    return false;
  }
  // The length is passed along, so a NUL inside the text does not cut it short.
  out.assign(s, size_t(n));
  return true;
}

QString qstr(py::handle v) {
  // A value that is no str goes through Python's str() here, so its own __str__ may run and raise.
  // Callers that want only real texts test first, as textArg does.
  py::str s(v);
  Py_ssize_t n = 0;
  if (const char* u = PyUnicode_AsUTF8AndSize(s.ptr(), &n)) return QString::fromUtf8(u, n);
  PyErr_Clear();
  // A lone surrogate has no UTF-8 form; UTF-16 holds it as it is.
  PyObject* b = PyUnicode_AsEncodedString(s.ptr(), "utf-16-le", "surrogatepass");
  if (!b) throw py::error_already_set();
  // The bytes are UTF-16 units of two bytes each, hence half the byte count as the length.
  QString out = QString::fromUtf16(reinterpret_cast<const char16_t*>(PyBytes_AS_STRING(b)),
                                   PyBytes_GET_SIZE(b) / 2);
  Py_DECREF(b);
  return out;
}
std::string text(const QString& s) {
  return s.toStdString();
}

QString textArg(const char* name, py::handle v) {
  if (!PyUnicode_Check(v.ptr()))
    throw py::type_error(std::string(name) + " takes a text, not " + typeName(v));
  return qstr(v);
}

QString pathArg(const char* name, py::handle v) {
  py::object p = py::reinterpret_borrow<py::object>(v);
  if (!PyUnicode_Check(v.ptr())) {
    // Takes path objects such as pathlib.Path. A bytes path comes back from PyOS_FSPath as bytes
    // and is refused by the next test.
    PyObject* f = PyOS_FSPath(v.ptr());
    if (!f || !PyUnicode_Check(f)) {
      Py_XDECREF(f);
      PyErr_Clear();
      throw py::type_error(std::string(name) + " takes a path as text, not " + typeName(v));
    }
    p = py::reinterpret_steal<py::object>(f);
  }
  std::string s;
  // Unlike qstr, which carries lone surrogates along, a path holding one is refused.
  if (!utf8(p, s)) throw py::value_error(std::string(name) + " is not UTF-8 text: " + shown(p));
  if (s.find('\0') != std::string::npos)
    throw py::value_error(std::string(name) + " holds a NUL character: " + shown(p));
  return QString::fromStdString(s);
}

bool truth(py::handle v) {
  // A text counts by its spelling: "True" is true, while "False", "true" and "1" are false.
  // Python's own truth test would call each of these nonempty texts true.
  if (PyUnicode_Check(v.ptr())) return PyUnicode_CompareWithASCIIString(v.ptr(), "True") == 0;
  return PyObject_IsTrue(v.ptr()) == 1;
}

bool flagArg(const char* name, py::handle v) {
  PyNumberMethods* n = Py_TYPE(v.ptr())->tp_as_number;
  // The nb_bool slot tells numbers from containers and texts: int and float have it, str and list
  // have only a length, so "False" or an empty list is refused instead of being read as a flag.
  // None passes and counts as false.
  if (!v.is_none() && !(n && n->nb_bool))
    throw py::type_error(std::string(name) + " takes True or False, not " + typeName(v));
  int on = PyObject_IsTrue(v.ptr());
  if (on < 0) {  // an array of many values, say
    PyErr_Clear();
    throw py::type_error(std::string(name) + " takes True or False, not " + typeName(v));
  }
  return on == 1;
}

// Integers and texts order their bytes differently: 0xFF8000 as an integer is blue 255, green 128,
// red 0, while the text "0xFF8000" or "#FF8000" is red 255, green 128, blue 0.
QColor toQColor(py::handle v) {
  if (PyUnicode_Check(v.ptr())) {
    std::string s, hex;
    // The result may be ignored: a text without UTF-8 form leaves s empty, which matches no branch
    // below and ends in badValue.
    utf8(v, s);
    if (s.rfind("0x", 0) == 0 || s.rfind("0X", 0) == 0) hex = s.substr(2);
    if (s.rfind("#", 0) == 0) hex = s.substr(1);
    // At most six digits, so stoul cannot overflow. Shorter texts are read as plain numbers, not
    // as CSS shorthand: "#F00" is 0x000F00, which gives green 15 and no red.
    if (!hex.empty() && hex.size() <= 6 &&
        hex.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos) {
      unsigned rgb = std::stoul(hex, nullptr, 16);
      return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    }
    int c = s.empty() ? -1 : colorValue(s.c_str());
    if (c >= 0) return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    badValue("Color", v, "a colour is 0x00BBGGRR, a text \"0xRRGGBB\" or a colour name");
  }
  if (PyBool_Check(v.ptr()) || !PyIndex_Check(v.ptr()))
    throw py::type_error("Color: a colour is an integer or a text, not " + typeName(v));
  // The clamp brings integers of any length into long long without an error of its own; what was
  // too large then fails the range test below with the colour message.
  long long c = wholeNumber("Color", v, {LLONG_MIN, LLONG_MAX, true});
  if (c < 0 || c > 0xFFFFFF) badValue("Color", v, "a colour lies in 0 .. 0xFFFFFF");
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

bool inSet(py::handle set, const char* name) {
  if (!set || set.is_none()) return false;
  for (auto item : set)
    if (PyUnicode_Check(item.ptr()) && PyUnicode_CompareWithASCIIString(item.ptr(), name) == 0)
      return true;
  return false;
}

// Each item goes through str(), order and duplicates stay as given, and None or a null handle
// yields an empty list.
Names setNames(py::handle set) {
  Names n;
  if (set && !set.is_none())
    for (auto item : set) n.push_back(py::str(item));
  return n;
}

// Returns the value to store, or throws before anything has changed. Some kinds are normalised
// (Int, Bool, Set), while others come back as the very object that was passed.
py::object checkValue(const char* prop, K kind, py::handle v, const Names* allowed,
                      const Whole* range) {
  switch (kind) {
    case K::Int:
      if (range) return py::int_(wholeNumber(prop, v, *range));
      // With the widest range and clamp set, no size is refused, so the call tests the type alone.
      // The line after keeps the full Python integer, even one beyond 64 bits.
      wholeNumber(prop, v, {LLONG_MIN, LLONG_MAX, true});  // refuses what is no whole number
      return py::reinterpret_steal<py::object>(PyNumber_Index(v.ptr()));
    case K::Bool:
      if (!PyBool_Check(v.ptr()) && !PyLong_Check(v.ptr()))
        throw py::type_error(std::string(prop) + " takes True or False, not " + typeName(v));
      // Integers are taken too and become a real bool, so 2 is stored as True.
      return py::bool_(PyObject_IsTrue(v.ptr()) == 1);
    case K::BoolText:
      if (PyBool_Check(v.ptr())) return py::reinterpret_borrow<py::object>(v);
      if (PyUnicode_Check(v.ptr()) && (PyUnicode_CompareWithASCIIString(v.ptr(), "True") == 0 ||
                                       PyUnicode_CompareWithASCIIString(v.ptr(), "False") == 0))
        return py::reinterpret_borrow<py::object>(v);
      // badValue does not return, so control does not run on into the Text case.
      badValue(prop, v, "takes True, False or the texts \"True\" and \"False\"");
    case K::Text:
      if (!PyUnicode_Check(v.ptr()))
        throw py::type_error(std::string(prop) + " takes a text, not " + typeName(v));
      return py::reinterpret_borrow<py::object>(v);
    case K::Enum:
      if (!allowedText(v, allowed))
        throw py::value_error(std::string(prop) + ": unknown value " + shown(v));
      return py::reinterpret_borrow<py::object>(v);
    case K::Set: {
      // A str is itself a sequence, and "akLeft" would otherwise be walked letter by letter. Sets
      // are no sequences in Python and need their own test.
      if (PyUnicode_Check(v.ptr()) || (!PySequence_Check(v.ptr()) && !PyAnySet_Check(v.ptr())))
        throw py::type_error(std::string(prop) + " takes a list of texts, not " + typeName(v));
      // The items go into a new list, so later changes to the caller's list do not get past this
      // check.
      py::list out;
      for (auto item : v) {
        if (!allowedText(item, allowed))
          throw py::value_error(std::string(prop) + ": unknown value " + shown(item));
        out.append(item);
      }
      return out;
    }
    case K::Color:
      // Called for its exceptions alone. The colour is stored as it was written, name or number,
      // and converted again where a QColor is needed.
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

// A getter of the property comes first, then the stored value, then the default. The default is
// returned without being stored, so the map holds just what was set.
py::object getProp(HostObject& h, const Prop& p) {
  if (p.get) return p.get(h);
  auto& map = p.kind == K::Event ? h.events : h.store;
  auto it = map.find(p.name);
  if (it != map.end()) return it->second;
  return p.dflt ? p.dflt() : py::none();
}

void setProp(HostObject& h, const Prop& p, py::handle v) {
  // The check runs before the map is touched, so a refused value leaves the old one in place. The
  // value is stored before apply runs, so code called from apply already reads the new one through
  // the map.
  py::object value = checkValue(p.name, p.kind, v, p.allowed, p.range);
  (p.kind == K::Event ? h.events : h.store)[p.name] = value;
  if (p.apply) p.apply(h, value);
}

// ---- fonts ----------------------------------------------------------------------------------

namespace {
long long mulDiv(long long a, long long b, long long c) {
  return boundedWhole(double(a) * double(b) / double(c), Round::Nearest, LLONG_MIN, LLONG_MAX);
}

// Pixels of character height per pixel of cell height, for a positive Font.Height.
double emPerCell(const QString& family) {
  static std::map<QString, double> cache;
  auto it = cache.find(family);
  if (it != cache.end()) return it->second;
  QFont f(family);
  f.setPixelSize(100);
  // Measured once per family at 100 pixels and kept for the life of the process. If the cell is
  // 125 pixels high at that size, the ratio is 0.8.
  double r = 100.0 / QFontMetricsF(f).height();
  cache[family] = r;
  return r;
}
}  // namespace

// A font is at most kMaxShown pixels high: no picture shows more of a glyph, and the text
// engine's own arithmetic overflows for fonts about twice as high.
void FontState::setHeight(long long pixels) {
  height = int(std::clamp<long long>(pixels, -kMaxShown, kMaxShown));
}
int FontState::size() const {
  // The sign flips between the two units: at 96 pixels and 72 points to the inch, a height of -16
  // is size 12, and a positive height gives a negative size.
  return int(-mulDiv(height, 72, 96));
}
void FontState::setSize(long long points) {
  const long long most = kMaxShown * 72 / 96;
  // Points are limited before they are multiplied and then rounded to whole pixels: 12 gives
  // height -16, and 11 gives 14.67, hence -15, which size() reads back as 11.
  setHeight(-mulDiv(std::clamp(points, -most, most), 96, 72));
}

// Tenths of a degree: a whole number or its text; any whole number is taken, as its angle.
void FontState::setOrientation(py::handle v) {
  py::object n;
  if (PyUnicode_Check(v.ptr())) {
    std::string t;
    // PyLong_FromString would also take blanks, a plus sign and underscores, so the text is held
    // to digits with at most one leading minus. The test for an empty text must come before t[0]
    // is read.
    bool digits = utf8(v, t) && !t.empty() && t != "-" &&
                  t.find_first_not_of("0123456789", t[0] == '-' ? 1 : 0) == std::string::npos;
    if (!digits) throw py::value_error("Orientation: tenths of a degree, not " + shown(v));
    n = py::reinterpret_steal<py::object>(PyLong_FromString(t.c_str(), nullptr, 10));
    if (!n) throw py::error_already_set();
  } else {
    n = checkValue("Orientation", K::Int, v, nullptr, nullptr);
  }
  // Python's remainder takes the sign of the divisor, so -900 becomes 2700, where % in C++ would
  // give -900. It also works on integers beyond 64 bits, and the result lies in 0 to 3599.
  PyObject* turn = PyNumber_Remainder(n.ptr(), py::int_(3600).ptr());
  if (!turn) throw py::error_already_set();
  tenths = int(PyLong_AsLong(turn));
  Py_DECREF(turn);
  // What is read back keeps the form that was set: the text as written, or the whole integer, not
  // the angle reduced to one turn.
  orientation = PyUnicode_Check(v.ptr()) ? py::reinterpret_borrow<py::object>(v) : n;
}

QColor FontState::qcolor() const {
  return color && !color.is_none() ? toQColor(color) : QColor(Qt::black);
}

QFont FontState::qfont() const {
  QFont f(name);
  // A negative height is the character height in pixels and is used as it is. A positive one is
  // the cell height and is scaled down: 20 at a ratio of 0.8 gives 16. Zero means the default of
  // 12.
  int px = height < 0 ? -height
           : height > 0
               ? int(boundedWhole(height * emPerCell(f.family()), Round::Nearest, 1, kMaxShown))
               : 12;
  f.setPixelSize(std::max(px, 1));
  f.setBold(std::find(style.begin(), style.end(), "fsBold") != style.end());
  f.setItalic(std::find(style.begin(), style.end(), "fsItalic") != style.end());
  f.setUnderline(std::find(style.begin(), style.end(), "fsUnderline") != style.end());
  f.setStrikeOut(std::find(style.begin(), style.end(), "fsStrikeOut") != style.end());
  return f;
}

void FontObj::changed() {
  // Must come before fontChanged, which for a Control chooses by this flag between the inherited
  // font and the object's own.
  host_->parentFont = false;
  host_->fontChanged();
}

// ---- host objects ---------------------------------------------------------------------------

HostObject::~HostObject() = default;

namespace {
const char* kHostProp = "corvane_host";

// Holds one Python reference for as long as its Qt parent lives, since Qt deletes children with
// their parent. The constructor touches the reference count, so it must run with the GIL held.
class Keeper : public QObject {
 public:
  Keeper(QObject* parent, PyObject* o) : QObject(parent), obj(o) { Py_INCREF(o); }
  ~Keeper() override {
    // Widgets may outlive the interpreter at exit. Taking the GIL or dropping the reference would
    // then be invalid, so the reference is simply left.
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

// Gives null for a null widget and for one that tagWidget has not marked, so callers can walk
// through plain Qt widgets. The property is a bare pointer and does not keep the host alive.
HostObject* hostOf(const QWidget* w) {
  if (!w) return nullptr;
  QVariant v = w->property(kHostProp);
  return v.isValid() ? static_cast<HostObject*>(v.value<void*>()) : nullptr;
}

void tagWidget(QWidget* w, HostObject* h) {
  // The pointer is stored as HostObject* turned into void*, and hostOf casts back to exactly that
  // type. Storing a derived pointer directly could give a wrong address on the way back.
  w->setProperty(kHostProp, QVariant::fromValue(static_cast<void*>(h)));
}

HostObject* HostObject::hostParent() const {
  QWidget* s = surface();
  // Skips untagged widgets in between, so the result is the nearest host above, not necessarily
  // that of the direct Qt parent.
  for (QWidget* p = s ? s->parentWidget() : nullptr; p; p = p->parentWidget())
    if (HostObject* h = hostOf(p)) return h;
  return nullptr;
}

// Climbs while parentFont is set and ends at the first host with a font of its own, or at the
// topmost host, whose font then counts despite its flag. The reference points into that host and
// is valid only while it lives.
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
  // Made on first use and then kept, so repeated reads give the same Python object. It gets the
  // address of this host's font, so edits through it reach the font itself.
  if (!fontObj) fontObj = py::cast(FontObj(self(), &font, this));
  return fontObj;
}

// Stored values and handlers can refer back to this object. Dropping them here breaks such cycles,
// which plain reference counting would not free.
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
  // Turns use after the window is gone into a Python-visible error; methods that go through
  // widget() need no null test of their own.
  if (!w) throw std::runtime_error(std::string("the window of this ") + cls + " is gone");
  return w;
}

void Control::fontChanged() {
  QWidget* wd = widget();
  if (parentFont) {
    // A default QFont has no attribute set explicitly, so Qt lets the widget inherit the font of
    // its parent again.
    wd->setFont(QFont());
  } else {
    wd->setFont(font.qfont());
  }
  applyPalette();
  // A new font can change what autoSize returns, so the parent places its controls again once the
  // font is set.
  if (wd->parentWidget()) relayout(wd->parentWidget());
  placedHook();
}

void Control::applyPalette() {
  QWidget* wd = widget();
  // Starting from the parent's palette rather than the widget's own drops colours set earlier, so
  // switching back to parentColor or parentFont takes effect.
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
  // The control's own palette is renewed first because children start from their parent's.
  // findChildren goes through all depths, and widgets without a Control are passed over.
  for (QWidget* child : widget()->findChildren<QWidget*>())
    if (auto* c = dynamic_cast<Control*>(hostOf(child))) c->applyPalette();
}

void Control::setBounds(const QRect& r) {
  bounds = r;
  QWidget* p = widget()->parentWidget();
  // The parent's size at this moment is the base from which placed() measures later growth, so it
  // must be set together with bounds and before relayout.
  ref = p && hasParent ? p->size() : QSize();
  if (p && hasParent) {
    relayout(p);
  } else {
    // Without a parent there is no layout pass, so laid is set here to match the geometry that is
    // applied.
    laid = r;
    widget()->setGeometry(r);
  }
  placedHook();
}

void Control::applyVisible() {
  // Without a parent the widget stays hidden, since Qt would show it as a window of its own.
  widget()->setVisible(visible && hasParent);
  // Showing or hiding an aligned control takes or frees its strip, so its siblings move as well.
  if (hasParent) relayout(widget()->parentWidget());
}

QRect Control::placed(const QRect&, const QSize& ps) const {
  // With no usable reference size the growth of the parent cannot be measured, and the bounds
  // stand as they were set.
  if (!ref.isValid() || ref.isEmpty()) return bounds;
  // in 64 bits, and held within what a widget can hold
  auto axis = [](long long pos, long long len, bool lo, bool hi, long long now, long long was) {
    auto at = [](long long v) { return boundedGeometry(v, false); };
    if (lo && hi) return std::pair{int(pos), boundedGeometry(len + now - was, true)};
    if (hi) return std::pair{at(pos + now - was), int(len)};
    if (lo) return std::pair{int(pos), int(len)};
    long long centre = was > 0 ? boundedWhole((pos + len / 2.0) * double(now) / double(was),
                                              Round::Nearest, -2 * kMaxGeometry, 2 * kMaxGeometry)
                               : pos + len / 2;
    return std::pair{at(centre - len / 2), int(len)};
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
  // Acts only on a changed rectangle, and laid is updated before setGeometry, so a layout pass
  // started by the resize finds nothing left to do for this control.
  auto put = [](Control* c, const QRect& r) {
    if (c->laid != r) {
      c->laid = r;
      c->w->setGeometry(r);  // held within the widget's largest size
      // a widget that is not shown gets its resize event only when shown
      if (!c->w->isVisible()) relayout(c->w);
      c->placedHook();
    }
  };
  // The order settles the corners: top and bottom strips take the full width first, and left and
  // right ones share the height that remains. In a 100 by 100 area, a top control 20 high leaves a
  // left one 80 high. Within one kind, the order of the Qt children decides.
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
          // QRect::bottom() is top + height - 1, hence the + 1. In an area of rows 0 to 99, a
          // control 20 high gets y 80, and the new bottom is 79.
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
          // The area is not reduced here, so several visible alClient controls get the same
          // rectangle.
          r = client;
      }
      put(c, r);
    }
  }
  for (Control* c : kids) {
    // Visible aligned controls are done. Hidden ones come through here too and are placed by their
    // anchors, taking nothing from the client area.
    if (c->align != alNone && c->align != alCustom && c->visible) continue;
    // The full size of the parent is passed, not the client area, because setBounds recorded ref
    // as the full size as well.
    QRect r = c->placed(client, parent->size());
    QSize want = c->autoSize();
    // An invalid size from autoSize means the control keeps the size that placed() gave it.
    if (want.isValid()) r.setSize(want);
    put(c, r);
  }
}

void Control::fire(const char* event) {
  // Taken before the events map is read, since that map holds Python objects and the caller may be
  // Qt code running without the GIL.
  py::gil_scoped_acquire gil;
  auto it = events.find(event);
  if (it == events.end() || it->second.is_none()) return;
  callHandler(it->second, OnError::Message, py::make_tuple(self()));
}

// ---- events and errors ----------------------------------------------------------------------

QString exceptionLine(py::handle type, py::handle value) {
  try {
    py::object lines = py::module_::import("traceback").attr("format_exception_only")(type, value);
    // format_exception_only returns several lines for a syntax error, so they are joined before
    // trimming.
    return qstr(py::str("").attr("join")(lines)).trimmed();
  } catch (py::error_already_set&) {
    return qstr(py::getattr(type, "__name__", py::str("exception")));
  }
}

void printTraceback(const QString& heading, py::handle type, py::handle value, py::handle tb) {
  try {
    py::object out = py::module_::import("sys").attr("stdout");
    // sys.stdout is None in a Python started without a console; there is then nowhere to write.
    if (out.is_none()) return;
    py::object lines = py::module_::import("traceback")
                           .attr("format_exception")(type, value, tb ? tb : py::none());
    out.attr("write")(heading.toStdString());
    out.attr("write")(py::str("").attr("join")(lines));
    out.attr("flush")();
  } catch (py::error_already_set&) {
    // standard output is gone, or cannot take the text: the log line says what failed
  }
}

void reportError(py::error_already_set& e, OnError mode) {
  QString msg;
  try {
    msg = qstr(e.value());  // a text with lone surrogates is shown as it is
  } catch (py::error_already_set&) {
    // an exception whose str() fails is told by its type
  }
  // An exception raised without arguments has an empty text, so a bare ValueError() is shown as
  // "ValueError".
  if (msg.isEmpty()) msg = qstr(py::getattr(e.type(), "__name__", py::str("exception")));
  printTraceback({}, e.type(), e.value(), e.trace());
  logLine(Level::Error, exceptionLine(e.type(), e.value()));
  // The dialog comes last because it blocks until it is closed; traceback and log line are out by
  // then.
  if (mode == OnError::Message) showMessage(msg, true);
}

// Needs the GIL. A missing handler or a failed one gives a null object, which differs from the
// None of a handler that returns nothing, so callers must test the result before using it.
py::object callHandler(const py::object& handler, OnError mode, const py::tuple& args,
                       bool busyCursor) {
  if (!handler || handler.is_none()) return {};
  bool cursor = busyCursor && mode == OnError::Message;
  if (cursor) QApplication::setOverrideCursor(Qt::WaitCursor);
  py::object result;
  try {
    result = handler(*args);
  } catch (py::error_already_set& e) {
    // The wait cursor is removed before a dialog can open, and the flag is cleared so that the
    // restore at the end does not pop a cursor pushed by someone else.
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
  // Allocated once and not freed, so a line logged while static objects are being destroyed still
  // finds the list.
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
  // The context is held in a QPointer: once that object is deleted, its listener is skipped.
  // Earlier entries are not replayed; a new listener reads them from logEntries().
  listeners().emplace_back(context, std::move(fn));
}

QObject* logHub() {
  // The hub belongs to the thread that makes the first call, and from then on entries are appended
  // and listeners called in that thread.
  static QObject* hub = new QObject;
  return hub;
}

const std::vector<LogEntry>& logEntries() {
  return entries();
}

void logLine(Level level, const QString& text) {
  QObject* hub = logHub();
  // Captures by value, because a queued call runs after logLine has returned and its arguments are
  // gone.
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
  // In test mode the text is recorded and no dialog opens, as there is nobody to close it.
  if (testState().on) {
    testState().messages.push_back(text.toStdString());
    return;
  }
  QMessageBox box(error ? QMessageBox::Warning : QMessageBox::Information, "Corvane", text,
                  QMessageBox::Ok, activeHostWindow());
  // Lies on top of a wait cursor that a handler may have set, so the dialog is used with a normal
  // arrow; the restore below brings the former one back.
  QApplication::setOverrideCursor(Qt::ArrowCursor);
  // The dialog runs its own event loop. Holding the GIL through it would stop other Python threads
  // until it closes, and releasing it without holding it is an error, hence the test.
  if (PyGILState_Check()) {
    py::gil_scoped_release release;
    box.exec();
  } else {
    box.exec();
  }
  QApplication::restoreOverrideCursor();
}

}  // namespace corvane
