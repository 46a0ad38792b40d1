// Corvane: the scripting module of the desktop host. Shared declarations of the value checks,
// the host object base (fonts, colours, placement) and the event dispatch.
#pragma once

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <climits>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace py = pybind11;
class QToolBar;

namespace corvane {

// ---- values handed to the host -------------------------------------------------------------
// Every value a script hands the host is converted here; one of the wrong kind or range is refused
// with the name of what it was given for, never in the binding library's words.

enum class K { Int, Bool, BoolText, Text, Enum, Set, Color, Event, Any };
using Names = std::vector<std::string>;

// The range of a whole number, and what becomes of one beyond it: refused, or kept at the edge.
struct Whole {
  long long lo, hi;
  bool clamp = false;
};
// Positions and sizes are held within what a widget can hold, so that no edge of a rectangle
// leaves int; what is shown of them is held within kMaxShown pixels on a side.
constexpr long long kMaxGeometry = QWIDGETSIZE_MAX;
constexpr int kMaxShown = 8192;
inline constexpr Whole kIntRange{INT_MIN, INT_MAX};
inline constexpr Whole kPlaceRange{-kMaxGeometry, kMaxGeometry, true};
inline constexpr Whole kSizeRange{0, kMaxGeometry, true};
inline constexpr Whole kPixelRange{-kMaxGeometry, kMaxGeometry, true};
inline constexpr Whole kShownRange{-kMaxShown, kMaxShown, true};  // what is drawn at that size
inline constexpr Whole kCoordinateRange{LLONG_MIN, LLONG_MAX};
inline constexpr Whole kIndexRange{LLONG_MIN, LLONG_MAX};  // then checked against the items

// Checks `v` against the kind of property `prop`; returns the value to store. A whole number is
// held in `range` (nullptr: any whole number, stored as given). Raises TypeError or ValueError
// naming the property and the value.
py::object checkValue(const char* prop, K kind, py::handle v, const Names* allowed = nullptr,
                      const Whole* range = &kIntRange);
long long wholeNumber(const char* name, py::handle v, const Whole& range);
bool truth(py::handle v);  // bools, and the texts "True"/"False"
// A flag argument of a method: None, a number or anything with __bool__.
bool flagArg(const char* name, py::handle v);
std::string shown(py::handle v);  // repr, shortened, for messages
int boundedGeometry(long long value, bool size);

// The one conversion of a floating-point value to a whole number: rounded half away from zero or
// toward zero, and kept within [lo, hi] (NaN gives lo).
enum class Round { Nearest, TowardZero };
long long boundedWhole(double v, Round how, long long lo, long long hi);
// The same for a value from a script: false when it is not a number or lies beyond [lo, hi].
bool wholeOf(double v, Round how, long long lo, long long hi, long long& out);
QPoint pixelOf(const QPointF& p);  // an event position

QString qstr(py::handle v);  // str(v); lone surrogates are kept
inline QString qstr(const std::string& s) {
  return QString::fromStdString(s);
}
std::string text(const QString& s);
QString textArg(const char* name, py::handle v);  // a text, refused by name when it is not one
QString pathArg(const char* name, py::handle v);  // a text or os.PathLike that is UTF-8, no NUL
bool utf8(py::handle v, std::string& out);        // a text that encodes as UTF-8

// Colours are 0x00BBGGRR integers. A text is a web-order hex "0xRRGGBB" / "#RRGGBB" or the name
// of a colour constant ("clRed").
QColor toQColor(py::handle v);
int colorValue(const char* name);  // the constants table; -1 when unknown
extern const Names kColorNames;

// Sets, as lists of texts.
bool inSet(py::handle set, const char* name);
Names setNames(py::handle set);

// ---- fonts ----------------------------------------------------------------------------------

struct FontState {
  QString name = "Segoe UI";
  int height = -12;  // < 0: character height in pixels; > 0: cell height; within ±kMaxShown
  int charset = 1;
  py::object color;  // as given; None = clWindowText
  Names style;
  py::object orientation;  // as given; None = 0
  int tenths = 0;          // the orientation in tenths of a degree, from 0 to 3599
  QColor qcolor() const;
  QFont qfont() const;
  int size() const;  // points at 96 dpi, rounded as MulDiv does
  void setSize(long long points);
  void setHeight(long long pixels);
  void setOrientation(py::handle v);
};

class HostObject;
class FontObj {
 public:
  FontObj(py::object owner, FontState* state, HostObject* host)
      : s(state), owner_(std::move(owner)), host_(host) {}
  FontState* s;
  void changed();

 private:
  py::object owner_;
  HostObject* host_;
};

// ---- host objects: controls and forms --------------------------------------------------------

enum Align { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
enum Anchor { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };

// Everything with a font and a colour that may come from its parent.
class HostObject {
 public:
  virtual ~HostObject();
  FontState font;
  bool parentFont = true;
  QColor color{240, 240, 240};
  bool parentColor = true;
  py::object fontObj;                        // FontObj, made on first use
  std::map<std::string, py::object> store;   // property values as given
  std::map<std::string, py::object> events;  // handlers

  virtual QWidget* surface() const = 0;  // where children and the font go
  virtual void fontChanged() = 0;
  virtual void colorChanged() {}
  HostObject* hostParent() const;
  const FontState& effectiveFont() const;
  QColor effectiveColor() const;
  PyObject* pyself = nullptr;  // the Python object that owns this one (borrowed)
  py::object self() const { return py::reinterpret_borrow<py::object>(pyself); }
  virtual QMargins insets() const { return {}; }  // what aligned children leave free
  py::object fontObject();
  // Drops the Python objects held here (font object, property values, handlers, owner), which
  // may refer back to this object's own Python object: once a window is closed and its widgets are
  // gone, it and its controls are freed with all they hold.
  virtual void releasePython();
};

// Host objects are found from their widgets through this property.
HostObject* hostOf(const QWidget* w);
void tagWidget(QWidget* w, HostObject* h);

// Keeps a Python object alive for as long as a Qt object lives: a shown window or a control
// stays alive without a reference from the script.
void keepAlive(QObject* qobj, py::handle pyobj);

class FormImpl;

class Control : public HostObject {
 public:
  Control(py::object owner, const char* cls);
  ~Control() override;
  const char* cls;
  QPointer<QWidget> w;
  py::object owner;  // the owning form
  QRect bounds;      // as set, relative to the parent
  QRect laid;        // as laid out; the widget shows at most kMaxShown pixels of it on a side
  QSize ref;         // the parent's client size when bounds were set
  int align = alNone;
  int anchors = akLeft | akTop;
  bool visible = true;
  bool hasParent = false;

  QWidget* widget() const;  // raises when the window is gone
  QWidget* surface() const override { return widget(); }
  void fontChanged() override;
  void colorChanged() override;
  void setBounds(const QRect& r);
  void setParent(py::handle parent);
  void applyVisible();
  QRect placed(const QRect& client, const QSize& parentSize) const;  // anchors only

  // hooks of the concrete controls
  virtual void placedHook() {}                   // after the geometry changed
  virtual QSize autoSize() const { return {}; }  // a size the control wants, or empty
  virtual void applyPalette();
  virtual bool acceptsChildren() const { return false; }
  void attach(QWidget* widget, QRect defaultBounds);  // called by the concrete constructors
  void started();                                     // after the Python object exists
  void fire(const char* event);                       // with the sender only; takes the GIL
  void releasePython() override;
  int margins[4] = {3, 3, 3, 3};
};

// Lays the children of `parent` out by Align and Anchors; `insets` is the part of the parent
// that aligned controls leave free (a group box's frame).
void relayout(QWidget* parent);
QMargins clientInsets(const QWidget* parent);

// ---- events and errors ----------------------------------------------------------------------

enum class OnError { Message, Log };

// Calls a handler with the GIL held. Errors are reported: with OnError::Message as a message box
// with the exception text and a line in the log with its type and text; with OnError::Log in the
// log only. The traceback goes to standard output, never into a message box or the log. Returns
// the handler's result, or an empty object after an error.
py::object callHandler(const py::object& handler, OnError mode, const py::tuple& args,
                       bool busyCursor = true);
void reportError(py::error_already_set& e, OnError mode);
// "ValueError: text", the exception's type and text as the interpreter's last traceback line.
// Never raises: a text that the interpreter cannot give keeps its lone surrogates, an exception
// whose str() fails is told by its type.
QString exceptionLine(py::handle type, py::handle value);
// Writes `heading` and the whole traceback to the interpreter's standard output, if it can.
void printTraceback(const QString& heading, py::handle type, py::handle value, py::handle tb);

// ---- log, messages, test mode ---------------------------------------------------------------

enum class Level { Ok, Error };
void logLine(Level level, const QString& text);  // any thread; queued to the window thread
struct LogEntry {
  Level level;
  QString text;
};
const std::vector<LogEntry>& logEntries();
QObject* logHub();
void onLog(QObject* context, std::function<void(const LogEntry&)> fn);  // while context lives

struct TestState {
  bool on = false;
  std::vector<std::string> messages;
  std::map<std::string, std::vector<py::object>> answers;  // dialog kind -> queued answers
  std::vector<py::object> requests;                        // (kind, args)
  std::vector<std::string> tasks;
  bool configurationLoaded = false;
  std::map<std::pair<std::string, std::string>, std::string> translations;
};
TestState& testState();
void showMessage(const QString& text, bool error = false);
extern bool g_launcherMode;

// ---- pieces made elsewhere ------------------------------------------------------------------

QIcon hostIcon(int index);
QWidget* activeHostWindow();
void registerForms(py::module_& m, py::module_& types);
void registerControls(py::module_& m, py::module_& types);
void registerTree(py::module_& m, py::module_& types);
void registerPaint(py::module_& m, py::module_& types);
void registerTesting(py::module_& m);
void registerGeometry(py::module_& m);
struct PointObj {
  PyObject_HEAD long long x;
  long long y;
};
struct RectObj {
  PyObject_HEAD long long l, t, r, b;
};
extern PyTypeObject *g_pointType, *g_rectType;
// A coordinate of a Point or Rect: a whole number, or a number cut toward zero, within 64 bits.
long long coordinate(const char* name, py::handle v);
// Point, a pair, or anything with X and Y; false when `o` is none of these.
bool pointValue(PyObject* o, long long& x, long long& y);
bool rectValue(PyObject* o, long long (&ltrb)[4]);  // Rect or four numbers
std::vector<py::object> openForms();
bool isForm(py::handle o);
QWidget* formWindow(py::handle form);
QWidget* formClient(py::handle form);
void formResizeClient(py::handle form, int w, int h);
void formClose(py::handle form);
QToolBar* formToolbar(py::handle form);

// The initialiser of a control class: Class(AOwner).
template <class T, class Cls>
void defInit(Cls& cls) {
  cls.def(
      "__init__",
      [](py::detail::value_and_holder& v_h, py::object owner) {
        if (!owner.is_none() && !isForm(owner))
          throw py::type_error(std::string(T::kName) + "(AOwner): the owner is a form, not " +
                               std::string(py::str(py::type::handle_of(owner))));
        T* c = new T(owner);
        v_h.value_ptr() = c;
        c->pyself = reinterpret_cast<PyObject*>(v_h.inst);
        c->started();
      },
      py::detail::is_new_style_constructor(), py::arg("AOwner"));
}
void setTaskText(const QString& text);

// The property table of one class: a setter stores the checked value under its name and then
// runs `apply`; the getter returns `get` when given, else the stored value or the default.
struct Prop {
  const char* name;
  K kind;
  const Names* allowed = nullptr;
  std::function<py::object()> dflt = {};
  std::function<void(HostObject&, const py::object&)> apply = {};
  std::function<py::object(HostObject&)> get = {};
  bool readOnly = false;
  const Whole* range = &kIntRange;  // of a K::Int; nullptr: any whole number, stored as given
};
template <class Cls>
void addProps(Cls& cls, const std::vector<Prop>& props);
py::object getProp(HostObject& h, const Prop& p);
void setProp(HostObject& h, const Prop& p, py::handle v);

template <class Cls>
void addProps(Cls& cls, const std::vector<Prop>& props) {
  using T = typename Cls::type;
  for (const Prop& p : props) {
    py::cpp_function getter([p](T& h) { return getProp(h, p); }, py::is_method(cls));
    if (p.readOnly) {
      cls.def_property_readonly(p.name, getter);
    } else {
      py::cpp_function setter([p](T& h, py::handle v) { setProp(h, p, v); }, py::is_method(cls));
      cls.def_property(p.name, getter, setter);
    }
  }
}

inline std::function<py::object()> D(long v) {
  return [v] { return py::int_(v); };
}
inline std::function<py::object()> DB(bool v) {
  return [v] { return py::bool_(v); };
}
inline std::function<py::object()> DS(const char* v) {
  return [v] { return py::str(v); };
}
inline std::function<py::object()> DN() {
  return [] { return py::none(); };
}

extern const Names kAlign, kAnchors, kBorderStyle, kFormBorderStyle, kBiDiMode, kAlignment,
    kScrollBars, kStyleElements, kFontStyle, kPosition, kFormStyle, kPenStyle, kBrushStyle,
    kComboStyle, kGridOptions, kCheckStates, kWindowState;

}  // namespace corvane
