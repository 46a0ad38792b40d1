// The module Corvane: the application object, messages, geometry values, constants, the start
// of a tool (Corvane._host) and the test part (Corvane._testing).
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QMouseEvent>
#include <QScreen>
#include <QThread>
#include <QToolBar>
#include <cstdlib>

#include "host.h"

namespace corvane {

void paintBoxMouseMove(py::handle box, int x, int y);
QPoint nodePoint(py::handle node, const std::string& part, QWidget** viewport);
QWidget* treeOfNode(py::handle node);
void selectNode(py::handle node);
bool clickToolbarButton(py::handle o);

namespace {

std::string g_toolbox;

// ---- Point and Rect: plain C types, so a list of 20,000 points is read without lookups -----

int pointInit(PyObject* self, PyObject* args, PyObject* kw) {
  static const char* names[] = {"x", "y", nullptr};
  PyObject *x = nullptr, *y = nullptr;
  if (!PyArg_ParseTupleAndKeywords(args, kw, "|OO", const_cast<char**>(names), &x, &y)) return -1;
  auto* p = reinterpret_cast<PointObj*>(self);
  try {
    p->x = x ? coordinate("Point: X", x) : 0;
    p->y = y ? coordinate("Point: Y", y) : 0;
  } catch (py::builtin_exception& e) {
    e.set_error();
    return -1;
  }
  return 0;
}

PyObject* pointRepr(PyObject* self) {
  auto* p = reinterpret_cast<PointObj*>(self);
  return PyUnicode_FromFormat("Point(%lld, %lld)", p->x, p->y);
}

PyObject* pointCompare(PyObject* a, PyObject* b, int op) {
  if ((op != Py_EQ && op != Py_NE) || Py_TYPE(b) != Py_TYPE(a)) Py_RETURN_NOTIMPLEMENTED;
  auto *p = reinterpret_cast<PointObj*>(a), *q = reinterpret_cast<PointObj*>(b);
  bool eq = p->x == q->x && p->y == q->y;
  return PyBool_FromLong(op == Py_EQ ? eq : !eq);
}

int rectInit(PyObject* self, PyObject* args, PyObject* kw) {
  static const char* names[] = {"left", "top", "right", "bottom", nullptr};
  static const char* shownNames[] = {"Rect: Left", "Rect: Top", "Rect: Right", "Rect: Bottom"};
  PyObject* v[4] = {nullptr, nullptr, nullptr, nullptr};
  if (!PyArg_ParseTupleAndKeywords(args, kw, "|OOOO", const_cast<char**>(names), &v[0], &v[1],
                                   &v[2], &v[3]))
    return -1;
  auto* r = reinterpret_cast<RectObj*>(self);
  long long* f[] = {&r->l, &r->t, &r->r, &r->b};
  try {
    for (int i = 0; i < 4; ++i) *f[i] = v[i] ? coordinate(shownNames[i], v[i]) : 0;
  } catch (py::builtin_exception& e) {
    e.set_error();
    return -1;
  }
  return 0;
}

PyObject* rectRepr(PyObject* self) {
  auto* r = reinterpret_cast<RectObj*>(self);
  return PyUnicode_FromFormat("Rect(%lld, %lld, %lld, %lld)", r->l, r->t, r->r, r->b);
}

// The fields read back the values given; a value is set through the same conversion as in the
// constructor.
template <class Obj, long long Obj::*member>
PyGetSetDef field(const char* name, const char* shownName) {
  return {name,
          [](PyObject* self, void*) -> PyObject* {
            return PyLong_FromLongLong(reinterpret_cast<Obj*>(self)->*member);
          },
          [](PyObject* self, PyObject* v, void* what) -> int {
            if (!v) {
              PyErr_SetString(PyExc_AttributeError, "a field of a Point or Rect stays");
              return -1;
            }
            try {
              reinterpret_cast<Obj*>(self)->*member = coordinate(static_cast<const char*>(what), v);
            } catch (py::builtin_exception& e) {
              e.set_error();
              return -1;
            }
            return 0;
          },
          nullptr, const_cast<char*>(shownName)};
}

PyGetSetDef pointFields[] = {field<PointObj, &PointObj::x>("X", "Point: X"),
                             field<PointObj, &PointObj::y>("Y", "Point: Y"),
                             {nullptr, nullptr, nullptr, nullptr, nullptr}};
PyGetSetDef rectFields[] = {field<RectObj, &RectObj::l>("Left", "Rect: Left"),
                            field<RectObj, &RectObj::t>("Top", "Rect: Top"),
                            field<RectObj, &RectObj::r>("Right", "Rect: Right"),
                            field<RectObj, &RectObj::b>("Bottom", "Rect: Bottom"),
                            {nullptr, nullptr, nullptr, nullptr, nullptr}};

py::object makeType(const char* name, int size, PyType_Slot* slots) {
  PyType_Spec layout{name, size, 0, Py_TPFLAGS_DEFAULT, slots};
  PyObject* t = PyType_FromSpec(&layout);
  if (!t) throw py::error_already_set();
  return py::reinterpret_steal<py::object>(t);
}

// ---- the application object -----------------------------------------------------------------

struct Application {};
struct ImageList {};

QString qtFilter(const QString& f) {
  if (f.isEmpty()) return "All files (*)";
  QStringList out;
  if (f.contains('|')) {
    QStringList parts = f.split('|');
    for (int i = 0; i + 1 < parts.size(); i += 2)
      out << parts[i] + " (" + parts[i + 1].split(';').join(' ') + ")";
  } else {
    QStringList pats = f.split(';', Qt::SkipEmptyParts);
    for (QString& p : pats) p = p.trimmed();
    out << "Files (" + pats.join(' ') + ")"
        << "All files (*)";
  }
  return out.join(";;");
}

// An answer queued by the test part, or in test mode "cancelled"; empty: ask the user.
py::object queuedAnswer(const char* kind, py::tuple args) {
  TestState& ts = testState();
  ts.requests.push_back(py::make_tuple(kind, args));
  auto& q = ts.answers[kind];
  if (!q.empty()) {
    py::object v = q.front();
    q.erase(q.begin());
    return v;
  }
  if (ts.on) return py::none();
  return {};
}

template <class F>
auto withoutGil(F f) {
  QApplication::setOverrideCursor(Qt::ArrowCursor);
  py::gil_scoped_release release;
  auto r = f();
  QApplication::restoreOverrideCursor();
  return r;
}

py::object openFiles(const std::string& title, const std::string& folder,
                     const std::string& filter) {
  py::object a = queuedAnswer("open_files", py::make_tuple(title, folder, filter));
  if (a) return a;
  QStringList files = withoutGil([&] {
    return QFileDialog::getOpenFileNames(activeHostWindow(), qstr(title), qstr(folder),
                                         qtFilter(qstr(filter)));
  });
  if (files.isEmpty()) return py::none();
  py::list out;
  for (const QString& f : files) out.append(text(f));
  return out;
}

py::object selectFolder(const std::string& title, const std::string& folder) {
  py::object a = queuedAnswer("select_directory", py::make_tuple(title, folder));
  if (a) return a;
  QString dir = withoutGil([&] {
    return QFileDialog::getExistingDirectory(
        activeHostWindow(), qstr(title.empty() ? "Select a folder" : title), qstr(folder));
  });
  return dir.isEmpty() ? py::object(py::none()) : py::object(py::str(text(dir)));
}

py::object saveFile(const std::string& title, const std::string& folder, const std::string& filter,
                    const std::string& name) {
  py::object a = queuedAnswer("save_file", py::make_tuple(title, folder, filter, name));
  if (a) return a.is_none() ? py::object(py::str("")) : a;
  QString start =
      QDir(qstr(folder.empty() ? QDir::currentPath().toStdString() : folder)).filePath(qstr(name));
  QString path = withoutGil([&] {
    return QFileDialog::getSaveFileName(activeHostWindow(), qstr(title), start,
                                        qtFilter(qstr(filter)));
  });
  QStringList pats = qstr(filter).split(';', Qt::SkipEmptyParts);
  if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty() && pats.size() == 1 &&
      pats[0].startsWith("*."))
    path += pats[0].mid(1);
  return py::str(text(path));
}

// The task marker: the status line names the task and the cursor is busy until it is left.
bool g_inTask = false;

void enterTask(py::object t) {
  QString task = qstr(t);
  testState().tasks.push_back(text(task));
  if (!g_inTask) QApplication::setOverrideCursor(Qt::WaitCursor);
  g_inTask = true;
  setTaskText(task);
}

void leaveTask() {
  if (g_inTask) QApplication::restoreOverrideCursor();
  g_inTask = false;
  setTaskText(QString());
}

// ---- starting a tool ------------------------------------------------------------------------

py::object runTool(py::handle toolbox, py::handle module) {
  QString dir = pathArg("toolbox_dir", toolbox);
  std::string name = text(textArg("module_name", module));
  g_toolbox = QFileInfo(dir).absoluteFilePath().toStdString();
  py::list path = py::module_::import("sys").attr("path");
  if (!path.contains(py::str(g_toolbox))) path.insert(0, g_toolbox);
  py::module_ tool = py::module_::import(name.c_str());
  tool.attr("run_app")();
  return tool;
}

void runEventLoop() {
  py::gil_scoped_release release;
  QApplication::exec();
}

void processEvents(int ms);

// Waits for the worker threads that are not daemons; their log lines still arrive meanwhile.
void waitForThreads() {
  py::module_ threading = py::module_::import("threading");
  py::object current = threading.attr("current_thread")();
  for (;;) {
    bool running = false;
    for (py::handle t : threading.attr("enumerate")())
      running |= !t.is(current) && !truth(t.attr("daemon"));
    processEvents(running ? 20 : 0);
    if (!running) return;
  }
}

int hostMain(py::handle dir, py::handle name) {
  g_launcherMode = true;
  try {
    runTool(dir, name);
  } catch (py::error_already_set& e) {
    reportError(e, OnError::Message);
  }
  if (!openForms().empty()) runEventLoop();
  waitForThreads();
  return 0;
}

// ---- test part ------------------------------------------------------------------------------

QWidget* widgetOf(py::handle o) {
  if (isForm(o)) return formWindow(o);
  if (!py::isinstance<Control>(o))
    throw py::type_error(std::string("a control or a form, not ") + Py_TYPE(o.ptr())->tp_name);
  return o.cast<Control&>().widget();
}

void processEvents(int ms) {
  py::gil_scoped_release release;
  QElapsedTimer t;
  t.start();
  do {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (ms > 0) QThread::msleep(1);
  } while (t.elapsed() < ms);
}

void sendClick(QWidget* target, QPoint at) {
  QPointF local(at), global(target->mapToGlobal(at));
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(target, &press);
  QApplication::sendEvent(target, &release);
}

void requireUsable(QWidget* w) {
  if (!w->isEnabled() || !w->isVisibleTo(w->window()) || w->isHidden())
    throw std::runtime_error("a user cannot reach this control: it is hidden or disabled");
}

void click(py::handle target) {
  if (clickToolbarButton(target)) return;
  QWidget* w = widgetOf(target);
  requireUsable(w);
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->click();
  sendClick(w, w->rect().center());
}

void choose(py::handle combo, py::handle at) {
  auto* cb = qobject_cast<QComboBox*>(widgetOf(combo));
  if (!cb) throw py::type_error("choose() takes a ComboBox");
  requireUsable(cb);
  long long index = wholeNumber("index", at, kIndexRange);
  if (index < 0 || index >= cb->count()) throw py::index_error("no item " + std::to_string(index));
  cb->setCurrentIndex(int(index));
  Q_EMIT cb->activated(int(index));
}

void clickNode(py::handle node, py::handle where) {
  std::string part = text(textArg("part", where));
  if (part != "text" && part != "check" && part != "expander")
    throw py::value_error("part is \"text\", \"check\" or \"expander\"");
  QWidget* viewport = nullptr;
  QPoint at = nodePoint(node, part, &viewport);
  sendClick(viewport, at);
}

void pressEnter(py::handle node) {
  selectNode(node);
  QWidget* t = treeOfNode(node);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(t, &press);
}

bool clipped(py::handle control) {
  QWidget* w = widgetOf(control);
  QFontMetrics fm(w->font());
  if (auto* b = qobject_cast<QAbstractButton*>(w))
    return fm.horizontalAdvance(b->text()) + (b->icon().isNull() ? 0 : 20) + 8 > b->width();
  if (auto* cb = qobject_cast<QComboBox*>(w))
    return fm.horizontalAdvance(cb->currentText()) + 26 > cb->width();
  py::object caption = py::getattr(control, "Caption", py::str(""));
  return fm.horizontalAdvance(qstr(caption)) > w->width();
}

}  // namespace

PyTypeObject *g_pointType = nullptr, *g_rectType = nullptr;

long long coordinate(const char* name, py::handle v) {
  PyObject* o = v.ptr();
  long long out = 0;
  int overflow = 0;
  if (PyLong_CheckExact(o)) {  // as the points of a curve come
    out = PyLong_AsLongLongAndOverflow(o, &overflow);
    if (!overflow) return out;
  } else if (PyFloat_Check(o)) {
    if (wholeOf(PyFloat_AS_DOUBLE(o), Round::TowardZero, LLONG_MIN, LLONG_MAX, out)) return out;
  } else if (PyObject* n = PyNumber_Long(o)) {  // what int() takes: numbers and their texts
    out = PyLong_AsLongLongAndOverflow(n, &overflow);
    Py_DECREF(n);
    if (!overflow) return out;
  } else {
    bool kind = PyErr_ExceptionMatches(PyExc_TypeError) ||
                (PyUnicode_Check(o) && PyErr_ExceptionMatches(PyExc_ValueError));
    PyErr_Clear();
    if (kind) throw py::type_error(std::string(name) + " takes a number, not " + shown(v));
  }
  throw py::value_error(std::string(name) + " must be a whole number from " +
                        std::to_string(LLONG_MIN) + " to " + std::to_string(LLONG_MAX) + ", not " +
                        shown(v));
}

bool pointValue(PyObject* o, long long& x, long long& y) {
  if (Py_TYPE(o) == g_pointType) {
    x = reinterpret_cast<PointObj*>(o)->x;
    y = reinterpret_cast<PointObj*>(o)->y;
    return true;
  }
  py::handle h(o);
  if (PyTuple_Check(o) || PyList_Check(o)) {
    if (PySequence_Size(o) != 2) return false;
    x = coordinate("X", h[py::int_(0)]);
    y = coordinate("Y", h[py::int_(1)]);
    return true;
  }
  if (!py::hasattr(h, "X") || !py::hasattr(h, "Y")) return false;
  x = coordinate("X", h.attr("X"));
  y = coordinate("Y", h.attr("Y"));
  return true;
}

bool rectValue(PyObject* o, long long (&ltrb)[4]) {
  if (Py_TYPE(o) == g_rectType) {
    auto* q = reinterpret_cast<RectObj*>(o);
    ltrb[0] = q->l, ltrb[1] = q->t, ltrb[2] = q->r, ltrb[3] = q->b;
    return true;
  }
  if ((PyTuple_Check(o) || PyList_Check(o)) && PySequence_Size(o) == 4) {
    py::handle h(o);
    const char* names[] = {"Left", "Top", "Right", "Bottom"};
    for (int i = 0; i < 4; ++i) ltrb[i] = coordinate(names[i], h[py::int_(i)]);
    return true;
  }
  return false;
}

void registerGeometry(py::module_& m) {
  static PyType_Slot pointSlots[] = {{Py_tp_init, reinterpret_cast<void*>(pointInit)},
                                     {Py_tp_new, reinterpret_cast<void*>(PyType_GenericNew)},
                                     {Py_tp_repr, reinterpret_cast<void*>(pointRepr)},
                                     {Py_tp_richcompare, reinterpret_cast<void*>(pointCompare)},
                                     {Py_tp_getset, pointFields},
                                     {0, nullptr}};
  static PyType_Slot rectSlots[] = {{Py_tp_init, reinterpret_cast<void*>(rectInit)},
                                    {Py_tp_new, reinterpret_cast<void*>(PyType_GenericNew)},
                                    {Py_tp_repr, reinterpret_cast<void*>(rectRepr)},
                                    {Py_tp_getset, rectFields},
                                    {0, nullptr}};
  py::object point = makeType("Corvane.Point", sizeof(PointObj), pointSlots);
  py::object rect = makeType("Corvane.Rect", sizeof(RectObj), rectSlots);
  g_pointType = reinterpret_cast<PyTypeObject*>(point.inc_ref().ptr());
  g_rectType = reinterpret_cast<PyTypeObject*>(rect.inc_ref().ptr());
  m.attr("Point") = point;
  m.attr("Rect") = rect;
}

void registerTesting(py::module_& m) {
  py::module_ t = m.def_submodule("_testing", "Drives the host as a user would, for tests.");
  t.def(
      "enable", [](py::handle on) { testState().on = flagArg("on", on); }, py::arg("on") = true,
      "Test mode: messages are recorded, dialogs never block (unanswered ones are cancelled).");
  t.def("reset", [] {
    TestState& s = testState();
    s.messages.clear();
    s.answers.clear();
    s.requests.clear();
    s.tasks.clear();
    s.translations.clear();
    s.configurationLoaded = false;
  });
  t.def(
      "process_events", [](py::handle ms) { processEvents(int(wholeNumber("ms", ms, kIntRange))); },
      py::arg("ms") = 0);
  t.def("click", &click, "Clicks a control or a toolbar button as a user would.");
  t.def("choose", &choose, "Chooses a combo box item as a user would (raises OnChange).");
  t.def("click_node", &clickNode, py::arg("node"), py::arg("part") = "text",
        "Clicks a tree node's text, check box or expander with the mouse.");
  t.def("toggle_check", [](py::handle node) { clickNode(node, py::str("check")); });
  t.def("press_enter", &pressEnter, "Selects a tree node and presses Enter on it.");
  t.def("mouse_click", [](py::handle c, py::handle x, py::handle y) {
    QWidget* w = widgetOf(c);
    auto* view = qobject_cast<QAbstractScrollArea*>(w);
    sendClick(view ? view->viewport() : w,
              {int(wholeNumber("x", x, kIntRange)), int(wholeNumber("y", y, kIntRange))});
  });
  t.def(
      "mouse_move",
      [](py::handle box, py::handle x, py::handle y) {
        paintBoxMouseMove(box, int(wholeNumber("x", x, kIntRange)),
                          int(wholeNumber("y", y, kIntRange)));
      },
      py::arg("paintbox"), py::arg("x"), py::arg("y"));
  t.def("resize", [](py::handle form, py::handle w, py::handle h) {
    if (!isForm(form))
      throw py::type_error(std::string("resize takes a form, not ") + Py_TYPE(form.ptr())->tp_name);
    formResizeClient(form, int(wholeNumber("width", w, kSizeRange)),
                     int(wholeNumber("height", h, kSizeRange)));
    processEvents(0);
  });
  t.def("windows", [] { return openForms(); });
  t.def("close", [](py::handle form) {
    formClose(form);
    processEvents(0);
  });
  t.def(
      "screenshot",
      [](py::object target, py::handle file) {
        QString path = pathArg("screenshot: path", file);
        QPixmap px;
        if (target.is_none()) {
          QScreen* s = QGuiApplication::primaryScreen();
          px = s->grabWindow(0);
        } else {
          px = widgetOf(target)->grab();
        }
        if (!px.save(path, "PNG")) throw std::runtime_error("cannot write " + text(path));
      },
      py::arg("target"), py::arg("path"));
  t.def("answer", [](py::handle what, py::object value) {
    std::string kind = text(textArg("kind", what));
    if (kind != "open_files" && kind != "select_directory" && kind != "save_file")
      throw py::value_error("kind is open_files, select_directory or save_file");
    if (kind == "open_files" && !value.is_none()) {  // the dialog gives a list of paths
      PyObject* list = PySequence_List(value.ptr());
      if (!list) {
        PyErr_Clear();
        throw py::type_error(std::string("an answer of open_files is a list of paths or None, "
                                         "not ") +
                             Py_TYPE(value.ptr())->tp_name);
      }
      value = py::reinterpret_steal<py::object>(list);
    }
    testState().answers[kind].push_back(value);
  });
  t.def("requests", [] { return testState().requests; });
  t.def("messages", [] { return testState().messages; });
  t.def("log", [] {
    py::list out;
    for (const LogEntry& e : logEntries())
      out.append(py::make_tuple(e.level == Level::Error ? "error" : "ok", text(e.text)));
    return out;
  });
  t.def("tasks", [] { return testState().tasks; });
  t.def("set_configuration_loaded",
        [](py::handle on) { testState().configurationLoaded = flagArg("on", on); });
  t.def("set_translation", [](py::handle section, py::handle s, py::handle translated) {
    testState().translations[{text(textArg("section", section)), text(textArg("text", s))}] =
        text(textArg("translated", translated));
  });
  t.def("clipped", &clipped, "Whether the caption or items of a control are cut off.");
  t.def("font", [](py::handle c) {
    QFont f = widgetOf(c)->font();
    return py::make_tuple(text(QFontInfo(f).family()), f.pixelSize());
  });
  t.def("toolbar", [](py::handle form) {
    py::list out;
    for (QAction* a : formToolbar(form)->actions())
      out.append(py::make_tuple(text(a->text()), !a->icon().isNull()));
    return out;
  });
  t.def("screen_size", [] {
    QRect g = QGuiApplication::primaryScreen()->availableGeometry();
    return py::make_tuple(g.x(), g.y(), g.width(), g.height());
  });
  t.def("frame", [](py::handle form) {
    QRect g = formWindow(form)->frameGeometry();
    return py::make_tuple(g.x(), g.y(), g.width(), g.height());
  });
}

}  // namespace corvane

using namespace corvane;

PYBIND11_MODULE(Corvane, m) {
  if (!QCoreApplication::instance()) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
        !std::getenv("QT_QPA_PLATFORM"))
      setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char arg0[] = "corvane";
    static char* argv[] = {arg0, nullptr};
    auto* a = new QApplication(argc, argv);
    a->setQuitOnLastWindowClosed(false);
    QApplication::setStyle("Fusion");
  }
  // The faces that scripts ask for are wider on this system than where they were designed.
  for (const char* face : {"Segoe UI", "Tahoma", "MS Sans Serif", "Microsoft YaHei"})
    QFont::insertSubstitutions(face, {"Open Sans", "Noto Sans CJK SC", "DejaVu Sans"});
  QFont appFont("Open Sans");
  appFont.setPixelSize(12);
  QApplication::setFont(appFont);
  logHub();

  m.doc() = "Scripting module of the Corvane desktop host.";
  py::module_ types = m.def_submodule("_types", "Classes of host objects.");
  registerGeometry(m);
  registerForms(m, types);
  registerControls(m, types);
  registerTree(m, types);
  registerPaint(m, types);
  registerTesting(m);

  py::class_<ImageList>(types, "ImageList")
      .def_property_readonly("Width", [](ImageList&) { return 16; })
      .def_property_readonly("Height", [](ImageList&) { return 16; })
      .def_property_readonly("Count", [](ImageList&) { return 500; });
  py::object images = py::cast(ImageList{});
  py::class_<Application>(types, "Application")
      .def(
          "get_current_toolbox_path",
          [](Application&, py::object) {
            if (g_toolbox.empty()) throw std::runtime_error("no tool folder has been set");
            return g_toolbox;
          },
          py::arg("name") = py::none())
      .def("directory_exists",
           [](Application&, py::handle p) {
             return QFileInfo(pathArg("directory_exists: path", p)).isDir();
           })
      .def("get_system_imagelist_16px", [images](Application&) { return images; })
      .def(
          "ui_show_open_files_dialog",
          [](Application&, py::handle title, py::handle folder, py::handle filter) {
            return openFiles(text(textArg("title", title)), text(textArg("folder", folder)),
                             text(textArg("filter", filter)));
          },
          py::arg("title") = "", py::arg("folder") = "", py::arg("filter") = "")
      .def(
          "ui_show_select_directory_dialog",
          [](Application&, py::handle title, py::handle folder) {
            return selectFolder(text(textArg("title", title)), text(textArg("folder", folder)));
          },
          py::arg("title") = "", py::arg("folder") = "")
      .def(
          "ui_show_save_file_dialog",
          [](Application&, py::handle title, py::handle folder, py::handle filter,
             py::handle name) {
            return saveFile(text(textArg("title", title)), text(textArg("folder", folder)),
                            text(textArg("filter", filter)), text(textArg("filename", name)));
          },
          py::arg("title") = "", py::arg("folder") = "", py::arg("filter") = "",
          py::arg("filename") = "")
      .def("enter_main_thread_task", [](Application&, py::object t) { enterTask(t); })
      .def("leave_main_thread_task", [](Application&) { leaveTask(); });
  m.attr("app") = Application{};
  m.def(
      "ShowMessage", [](py::object t) { showMessage(qstr(t)); }, py::arg("text"));

  py::list all;
  for (const char* name :
       {"app", "ShowMessage", "Rect", "Point", "frmCvForm", "Form", "GroupBox", "TreeView", "Label",
        "ComboBox", "Button", "CheckListBox", "Memo", "PaintBox", "StringGrid", "Image"})
    all.append(name);
  for (const std::string& name : kColorNames) {
    m.attr(name.c_str()) = colorValue(name.c_str());
    all.append(name);
  }
  const std::pair<const char*, int> consts[] = {{"DEFAULT_CHARSET", 1}, {"ANSI_CHARSET", 0},
                                                {"crDefault", 0},       {"crArrow", -2},
                                                {"crHourGlass", -11},   {"crHandPoint", -21}};
  for (auto& [name, value] : consts) {
    m.attr(name) = value;
    all.append(name);
  }
  m.attr("__all__") = all;

  py::module_ host = m.def_submodule("_host", "Starting a tool and running the event loop.");
  host.def("set_toolbox_path", [](py::handle p) {
    g_toolbox = QFileInfo(pathArg("toolbox_dir", p)).absoluteFilePath().toStdString();
  });
  host.def("run_tool", &runTool, py::arg("toolbox_dir"), py::arg("module_name") = "Kinvera",
           "Imports the tool from its folder and calls its run_app().");
  host.def("run_event_loop", &runEventLoop);
  host.def("wait_for_threads", &waitForThreads);
  host.def("main", &hostMain, py::arg("toolbox_dir"), py::arg("module_name") = "Kinvera",
           "Runs a tool until its last main window closes; returns the exit code.");

  // An uncaught exception of a worker thread is an error line in the log; its traceback goes to
  // standard output.
  py::cpp_function excepthook([](py::object a) {
    if (a.attr("exc_type").is(py::module_::import("builtins").attr("SystemExit"))) return;
    QString name = "?";
    try {
      if (!a.attr("thread").is_none()) name = qstr(a.attr("thread").attr("name"));
    } catch (py::error_already_set&) {
      // a thread object without a readable name keeps "?"
    }
    const QString heading = "Exception in thread " + name + ":";
    printTraceback(heading + "\n", a.attr("exc_type"), a.attr("exc_value"),
                   a.attr("exc_traceback"));
    logLine(Level::Error, heading + " " + exceptionLine(a.attr("exc_type"), a.attr("exc_value")));
  });
  host.attr("excepthook") = excepthook;
  py::module_::import("threading").attr("excepthook") = excepthook;
}
