// Forms: the main window (toolbar, client area, log, status line) and the plain form used for
// dialogs and picture windows. Script classes derive from them without calling the base
// initialiser, so the native window is built when the object is allocated.
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDockWidget>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextBlock>
#include <QTimer>
#include <QToolBar>

#include "host.h"

namespace corvane {

class FormImpl;

namespace {
// Holds plain pointers to open forms in order of creation and owns none of them. start() adds a
// form; closedByUser() and the destructor take it out. The vector is never deleted, so a form
// destroyed during program exit can still reach it.
std::vector<FormImpl*>& registry() {
  static auto* r = new std::vector<FormImpl*>;
  return *r;
}
// The last text given to setTaskText(), kept so that a main window built while a task runs can
// show it at once.
QString g_task;

// Frees a closed window with all it holds. Its widgets are deleted first, while this keeps the
// Python objects of the form and its controls alive; then each drops what it holds, which breaks
// the references back to the form (a control's owner, a handler bound to the window) that the
// interpreter's collector cannot see, and the objects go.
class Release : public QObject {
 public:
  // Each pointer is valid for as long as the object beside it is held.
  std::vector<std::pair<HostObject*, py::object>> held;
  ~Release() override {
    if (!Py_IsInitialized()) {
      // The interpreter is gone, so the references are abandoned without counting them down; a
      // normal decrement here would touch freed interpreter state.
      for (auto& entry : held) entry.second.release();
      return;
    }
    py::gil_scoped_acquire gil;
    // Two passes: every host drops its references while all of them are still held, and only then
    // do the objects go. No pointer in the list can dangle during the first pass.
    for (auto& [host, object] : held) host->releasePython();
    held.clear();
  }
};
}  // namespace

// The client area: hosts the controls at their pixel geometry and lays them out on resize.
class ClientArea : public QWidget {
 public:
  using QWidget::QWidget;
  std::function<void()> onClose;

 protected:
  void resizeEvent(QResizeEvent*) override {
    py::gil_scoped_acquire gil;  // controls read their properties while placed
    relayout(this);
  }
  void paintEvent(QPaintEvent*) override {
    // The host is found through the tag set in start(). The whole area is filled here because
    // start() turns off Qt's own background fill.
    if (HostObject* h = hostOf(this)) QPainter(this).fillRect(rect(), h->effectiveColor());
  }
  void closeEvent(QCloseEvent* e) override {
    // The hook only queues the deletion of this widget, so accepting the event afterwards still
    // works on a live object.
    if (onClose) onClose();
    e->accept();
  }
};

// The same close hook for a window whose client area is a nested child: closing the window sends
// the close event to the top widget, not to the child.
class MainWindow : public QMainWindow {
 public:
  using QMainWindow::QMainWindow;
  std::function<void()> onClose;

 protected:
  void closeEvent(QCloseEvent* e) override {
    if (onClose) onClose();
    e->accept();
  }
};

// State and behaviour shared by both kinds of form. A subclass constructor must set top and
// client; formNew then links the Python object and calls start(), which registers the form.
// Closing queues the deletion of the widgets and then of what Python holds, so a script may still
// own a form whose window is gone. Methods that need the window therefore go through area() or
// window(), which throw in that case.
class FormImpl : public HostObject {
 public:
  explicit FormImpl(py::object ownerForm) : owner(std::move(ownerForm)) {
    // A form is the root for inherited font and colour, so it takes neither from a parent.
    parentFont = false;
    parentColor = false;
    color = QColor(240, 240, 240);
  }
  // Covers a form destroyed without being closed; after closedByUser() the erase finds nothing and
  // does no harm.
  ~FormImpl() override {
    auto& r = registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
  }
  // A counted reference to the owner form, or None. It is dropped in releasePython().
  py::object owner;
  // Becomes null by itself when Qt deletes the window, which is what the null checks on top and
  // client rely on.
  QPointer<QWidget> top;
  QPointer<ClientArea> client;
  // Set once by closedByUser() and never reset. It turns true before the widgets are deleted, so
  // top may still be non-null for a while.
  bool closed = false;
  bool fitPending = false;
  QSize designed;  // the client size the controls were laid out for (at EndUIAutoCreation)

  // Gives null after the window is gone, where area() throws.
  QWidget* surface() const override { return client; }
  ClientArea* area() const {
    if (!client) throw std::runtime_error("this window has been closed");
    return client;
  }
  QWidget* window() const {
    // Called only for its exception, so that a closed window is reported before top is used.
    area();
    return top;
  }

  // Runs after construction because it needs self(), which formNew sets up, and because
  // fontChanged() is virtual. In a dialog top and client are the same widget.
  void start() {
    // no window is larger than a screen can show: its backing store and a grab of it are as large
    top->setMaximumSize(kMaxShown, kMaxShown);
    client->setMaximumSize(kMaxShown, kMaxShown);
    tagWidget(client, this);
    client->setAutoFillBackground(false);
    // Takes effect for dialogs, where the client is the window itself; MainForm sets the hook on
    // its own window. A second call would stop at the closed flag.
    client->onClose = [this] { closedByUser(); };
    keepAlive(top, self());
    registry().push_back(this);
    fontChanged();
  }

  void fontChanged() override {
    area()->setFont(font.qfont());
    QPalette pal = client->palette();
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
      pal.setColor(role, font.qcolor());
    client->setPalette(pal);
    // Laid out again after the font has changed, since the controls are placed inside the same
    // area.
    relayout(client);
  }
  void colorChanged() override {
    area()->update();
    // The search is recursive, so controls nested in panels are reached too. Widgets without a
    // host, or whose host is not a Control, are passed over by the cast.
    for (QWidget* child : client->findChildren<QWidget*>())
      if (auto* c = dynamic_cast<Control*>(hostOf(child))) c->applyPalette();
  }

  // A negative value leaves that dimension alone: (300, -1) changes only the width. Here the
  // window size is the client size, as top and client are one widget; MainForm overrides this to
  // allow for what surrounds its client area.
  virtual void setClientSize(int w, int h) {
    if (w >= 0) window()->resize(w, top->height());
    if (h >= 0) window()->resize(top->width(), h);
    // Qt holds back the resize event of a hidden window until it is shown, so the controls must be
    // placed by hand here.
    if (!top->isVisible()) relayout(client);
    scheduleFit();
  }

  // The single path for closing, whether by the user or by a script. The form leaves the registry
  // before afterClose(), because MainForm's version looks there for the main windows that remain.
  void closedByUser() {
    if (closed) return;
    closed = true;
    auto& r = registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
    if (top) {
      // Deferred because this runs inside the close event of that very widget.
      top->deleteLater();
      releaseAfter();
    }
    afterClose();
  }

  // Queued behind the deletion of the widgets, so that it runs once they are gone.
  void releaseAfter() {
    py::gil_scoped_acquire gil;
    auto* release = new Release;
    // The controls are collected now, while their widgets can still be searched; by the time the
    // Release is destroyed they are gone.
    release->held.emplace_back(this, self());
    if (client)
      for (QWidget* child : client->findChildren<QWidget*>())
        if (auto* c = dynamic_cast<Control*>(hostOf(child)))
          release->held.emplace_back(c, c->self());
    release->deleteLater();
  }

  void releasePython() override {
    HostObject::releasePython();
    owner = py::none();
  }
  // Called last in closedByUser(). Doing nothing here means that closing a dialog never ends the
  // program.
  virtual void afterClose() {}

  void show() {
    window()->show();
    top->raise();
    raiseStayOnTop();
    // Without a window manager a window is stacked when the display maps it, which may come
    // after this call: raise the windows that stay on top again once it has.
    for (int delay : {0, 150, 600}) QTimer::singleShot(delay, top, [] { raiseStayOnTop(); });
    // Comes after the window is shown, since a hidden window is not fitted.
    scheduleFit();
  }

  // Windows that stay on top stay above all others, with or without a window manager.
  static void raiseStayOnTop() {
    // Also called from timers, where the lock may not be held, and reading FormStyle touches
    // Python objects.
    py::gil_scoped_acquire gil;
    for (FormImpl* f : registry())
      if (f->top && f->top->isVisible() &&
          std::string(py::str(f->getOr("FormStyle", "fsNormal"))) == "fsStayOnTop")
        f->top->raise();
  }

  // Merges requests: setting Left, Top, Width and Height in a row gives one fit when control
  // returns to the event loop. With top as the timer's context, deleting the window cancels the
  // call.
  void scheduleFit() {
    if (fitPending || !top || !top->isVisible()) return;
    fitPending = true;
    QTimer::singleShot(0, top, [this] {
      // Cleared before the fit so that an exception or a later change does not block further
      // requests.
      fitPending = false;
      fitOnScreen();
    });
  }

  // Brings a window that lies off the screen, or is larger than it, onto the screen.
  void fitOnScreen() {
    py::gil_scoped_acquire gil;
    QWidget* t = window();
    QScreen* s = t->screen() ? t->screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    QRect avail = s->availableGeometry();
    QRect frame = t->frameGeometry();
    // Size of the window frame. With a frame of 816 x 639 around a window of 800 x 600 these are
    // 16 and 39, so on an available area of 1366 x 728 the window may be at most 1350 x 689.
    int extraW = frame.width() - t->width(), extraH = frame.height() - t->height();
    // Lifts the fixed size that an earlier fit may have set at its end; otherwise the resizes
    // below would have no effect.
    t->setMinimumSize(0, 0);
    t->setMaximumSize(kMaxShown, kMaxShown);
    // Grows towards the designed height first, so that the limit computed next applies to the
    // grown window.
    if (int grow = heightShort(); grow > 0) t->resize(t->width(), t->height() + grow);
    int w = std::min(t->width(), avail.width() - extraW);
    int h = std::min(t->height(), avail.height() - extraH);
    // After heightShort(), which measures the window as it is, and before the shrinking, so that a
    // window cut to the screen scrolls.
    keepDesignedSize();
    if (w != t->width() || h != t->height()) t->resize(w, h);
    std::string pos = py::str(getOr("Position", "poDesigned"));
    QPoint at = t->pos();
    // All four modes centre the frame on the available area. For a frame of 816 x 639 on 1366 x
    // 728 at the origin, the centre (682, 363) less (408, 319) gives (274, 44). This happens at
    // each fit, so a visible form with such a Position returns there after Left or Top is set.
    if (pos == "poScreenCenter" || pos == "poDesktopCenter" || pos == "poMainFormCenter" ||
        pos == "poOwnerFormCenter")
      at = avail.center() - QPoint((w + extraW) / 2, (h + extraH) / 2);
    // QRect's right() is left + width - 1, hence the + 1: a frame 816 wide on a 1366 area may
    // start at 550 at most. The size limits above keep the upper bound from falling below the
    // lower one, which std::clamp requires.
    at.setX(std::clamp(at.x(), avail.left(), avail.right() + 1 - (w + extraW)));
    at.setY(std::clamp(at.y(), avail.top(), avail.bottom() + 1 - (h + extraH)));
    if (at != t->pos()) t->move(at);
    std::string border = py::str(getOr("BorderStyle", "bsSizeable"));
    // Borders that do not allow sizing are enforced through a fixed size, renewed at each fit.
    if (border != "bsSizeable" && border != "bsSizeToolWin") t->setFixedSize(t->size());
  }

  // A main window lower than its design scrolls rather than squeezing its panels: anchored
  // controls may narrow with the window but never lose height.
  virtual void keepDesignedSize() {}
  // How much higher the window must be for its client area to get its designed height.
  virtual int heightShort() const { return 0; }

  // Reads the stored property value, or the given default if none is stored. It handles Python
  // objects, so the caller must hold the lock.
  py::object getOr(const char* name, const char* dflt) {
    auto it = store.find(name);
    return it == store.end() ? py::str(dflt) : it->second;
  }

  void applyFlags() {
    QWidget* t = window();
    // Read first, because changing window flags makes Qt hide the window; without the show() at
    // the end a visible form would vanish.
    bool wasVisible = t->isVisible();
    std::string style = py::str(getOr("FormStyle", "fsNormal"));
    std::string border = py::str(getOr("BorderStyle", "bsSizeable"));
    t->setWindowFlag(Qt::WindowStaysOnTopHint, style == "fsStayOnTop");
    t->setWindowFlag(Qt::FramelessWindowHint, border == "bsNone");
    t->setWindowFlag(Qt::Tool, border == "bsToolWindow" || border == "bsSizeToolWin");
    if (wasVisible) show();
  }
};

// A form whose single widget is both window and client area.
class DialogForm : public FormImpl {
 public:
  explicit DialogForm(py::object ownerForm) : FormImpl(std::move(ownerForm)) {
    auto* area = new ClientArea;
    // Closing a dialog that happens to be the last visible window must not end the application.
    area->setAttribute(Qt::WA_QuitOnClose, false);
    area->resize(640, 480);
    top = area;
    client = area;
  }
};

class ToolbarButton {
 public:
  // The toolbar owns the action, so this turns null once the window is deleted and act() then
  // throws.
  QPointer<QAction> action;
  py::object onClick;
  // The last index used for the icon, kept because an icon cannot be turned back into its index.
  int imageIndex = -1;
  bool showCaption = true;
  QAction* act() const {
    if (!action) throw std::runtime_error("this toolbar button is gone");
    return action;
  }
};

// The client area sits in a scroll area in the middle of the window, between the toolbar and the
// log dock. Its pixel size therefore differs from the window's, which is why the sizing methods
// are overridden.
class MainForm : public FormImpl {
 public:
  explicit MainForm(py::object ownerForm) : FormImpl(std::move(ownerForm)) {
    auto* mw = new MainWindow;
    // Whether the program ends is decided in afterClose() instead.
    mw->setAttribute(Qt::WA_QuitOnClose, false);
    mw->onClose = [this] { closedByUser(); };
    toolbar = mw->addToolBar("Tools");
    toolbar->setMovable(false);
    toolbar->setIconSize(QSize(16, 16));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto* area = new ClientArea;
    scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // The client follows the size of the view until its minimum height, set in keepDesignedSize(),
    // is larger; from then on it scrolls vertically.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(area);
    mw->setCentralWidget(scroll);
    auto* dock = new QDockWidget("Log", mw);
    dock->setObjectName("log");
    // The closable feature is left out, so the log can be moved or floated but not closed.
    dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    log = new QPlainTextEdit(dock);
    log->setReadOnly(true);
    // Limits memory in long runs: beyond 5000 blocks the oldest are dropped.
    log->setMaximumBlockCount(5000);
    log->setMinimumHeight(48);
    dock->setWidget(log);
    mw->addDockWidget(Qt::BottomDockWidgetArea, dock);
    mw->resizeDocks({dock}, {72}, Qt::Vertical);  // low enough for a 1080-pixel screen
    status = new QLabel;
    mw->statusBar()->addWidget(status, 1);
    top = mw;
    client = area;
    // Replays what was logged before this window existed, ahead of new entries, so that the order
    // is kept.
    for (const LogEntry& e : logEntries()) showLine(e);
    onLog(log, [this](const LogEntry& e) { showLine(e); });
    showTask(g_task);
    mw->resize(800, 600);
  }
  QToolBar* toolbar;
  std::vector<py::object> buttons;  // until the window is released
  QPlainTextEdit* log;
  QLabel* status;
  QScrollArea* scroll;

  void keepDesignedSize() override {
    if (!designed.isEmpty()) client->setMinimumHeight(designed.height());
  }
  // Positive when the view is too low: a design of 700 in a view of 640 gives 60. Zero or a
  // negative result makes fitOnScreen() leave the height alone.
  int heightShort() const override {
    return designed.isEmpty() ? 0 : designed.height() - scroll->viewport()->height();
  }

  void showLine(const LogEntry& e) {
    // A cursor separate from the widget's own, so text the user has selected is not disturbed.
    QTextCursor cur(log->document());
    cur.movePosition(QTextCursor::End);
    // An empty document already has one block; starting another would leave a blank first line.
    if (!log->document()->isEmpty()) cur.insertBlock();
    QTextCharFormat fmt;
    fmt.setForeground(e.level == Level::Error ? QColor(176, 0, 32) : QColor(20, 90, 40));
    cur.insertText(QDateTime::currentDateTime().toString("hh:mm:ss  ") + e.text, fmt);
    log->verticalScrollBar()->setValue(log->verticalScrollBar()->maximum());
  }
  void showTask(const QString& task) {
    status->setText(task.isEmpty() ? QString("Ready") : "Working: " + task);
    // Paints at once rather than at the next pass of the event loop, so the text appears even if a
    // long task blocks that loop right after.
    status->repaint();
  }

  void setClientSize(int w, int h) override {
    QWidget* t = window();
    // Brings the layout up to date, because the differences taken next are only right when the
    // scroll area has its current size.
    t->layout()->activate();
    // The client area fills the scroll area, which a hidden window resizes only when shown.
    int dw = t->width() - scroll->width(), dh = t->height() - scroll->height();
    // Adds what surrounds the view: with a window of 800 x 600 and a view 480 high, dh is 120, so
    // a client height of 500 needs a window 620 high.
    t->resize(w >= 0 ? w + dw : t->width(), h >= 0 ? h + dh : t->height());
    // Applies the new size to the layout now, as a hidden window would otherwise wait until it is
    // shown.
    t->layout()->setGeometry(t->rect());
    client->resize(w >= 0 ? w : client->width(), h >= 0 ? h : client->height());
    if (!t->isVisible()) relayout(client);
    scheduleFit();
  }

  void releasePython() override {
    FormImpl::releasePython();
    // A script may still hold the button after the list is cleared, so the handler, which can
    // refer back to the form, is dropped explicitly.
    for (const py::object& button : buttons) button.cast<ToolbarButton&>().onClick = py::object();
    buttons.clear();
  }

  void afterClose() override {
    if (!g_launcherMode) return;
    // This form has already left the registry, so a match means another main window is open.
    // Dialogs do not keep the program running.
    for (FormImpl* f : registry())
      if (dynamic_cast<MainForm*>(f)) return;
    QApplication::quit();
  }

  py::object registerButton(const QString& caption, int image, bool showCaption) {
    auto* b = new ToolbarButton;
    b->imageIndex = image;
    b->showCaption = showCaption;
    QAction* a = toolbar->addAction(hostIcon(image), caption);
    a->setToolTip(caption);
    if (!showCaption) a->setIconText(QString());
    b->action = a;
    // Python owns the button from here on; b stays valid only while a reference to obj exists.
    py::object obj = py::cast(b, py::return_value_policy::take_ownership);
    keepAlive(a, obj);
    buttons.push_back(obj);
    PyObject* raw = obj.ptr();
    // The slot captures plain pointers, so it adds no reference of its own and relies on the
    // button object outliving the action. The list in buttons is cleared by the Release queued
    // behind the deletion of the widgets. With the action as context, the connection ends with it.
    QObject::connect(a, &QAction::triggered, a, [b, raw] {
      py::gil_scoped_acquire gil;
      callHandler(b->onClick, OnError::Message,
                  py::make_tuple(py::reinterpret_borrow<py::object>(raw)));
    });
    return obj;
  }
};

void setTaskText(const QString& text) {
  g_task = text;
  for (FormImpl* f : registry())
    if (auto* m = dynamic_cast<MainForm*>(f)) m->showTask(text);
}

// Returns counted references, so the forms stay alive while the caller goes through the list, even
// if one is closed meanwhile.
std::vector<py::object> openForms() {
  std::vector<py::object> out;
  for (FormImpl* f : registry())
    if (!f->closed && f->top) out.push_back(f->self());
  return out;
}

QWidget* activeHostWindow() {
  if (QWidget* w = QApplication::activeWindow()) return w;
  // When no window of the application is active, the oldest visible form is used; null if there is
  // none.
  for (FormImpl* f : registry())
    if (f->top && f->top->isVisible()) return f->top;
  return nullptr;
}

namespace {

// The tp_new slot that pybind11 installed, saved in registerForms() before it is replaced. It
// serves both form types.
newfunc g_pybindNew = nullptr;

// Allocation of a form object: the native window exists before any initialiser runs, so a
// script class need not call the base initialiser.
template <class T>
PyObject* formNew(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
  PyObject* self = g_pybindNew(type, args, kwargs);
  if (!self) return nullptr;
  try {
    py::object owner = py::none();
    // Only a first positional argument that is a form becomes the owner; anything else is ignored
    // here and leaves None.
    if (args && PyTuple_Size(args) > 0) {
      py::handle first = PyTuple_GET_ITEM(args, 0);
      if (py::isinstance<FormImpl>(first)) owner = py::reinterpret_borrow<py::object>(first);
    }
    auto* inst = reinterpret_cast<py::detail::instance*>(self);
    auto v_h = inst->get_value_and_holder(py::detail::get_type_info(typeid(T)));
    T* form = new T(owner);
    // The order matters: init_instance registers the pointer and builds the holder from it, so the
    // slot must be filled first, and start() needs the finished Python object.
    v_h.value_ptr() = form;
    form->pyself = self;
    v_h.type->init_instance(inst, nullptr);
    form->start();
    return self;
  } catch (py::error_already_set& e) {
    Py_DECREF(self);
    // The error is restored after the object is dropped, so that the teardown does not run with an
    // exception pending.
    e.restore();
  } catch (std::exception& e) {
    Py_DECREF(self);
    // Python calls this through a C function pointer, so a C++ exception must be turned into a
    // Python error and not leave the function.
    PyErr_SetString(PyExc_RuntimeError, e.what());
  }
  return nullptr;
}

// An unchecked cast: use it only for hosts known to be forms, as in the property table below.
FormImpl& F(HostObject& h) {
  return static_cast<FormImpl&>(h);
}

std::vector<Prop> formProps() {
  // Builds one of six similar properties. The index is at once the place in geo, the case in the
  // switch and the place in the getter's array, so the three must keep the same order.
  auto geometry = [](int which) {
    return Prop{
        .name = nullptr,
        .kind = K::Int,
        .apply =
            [which](HostObject& h, const py::object& v) {
              FormImpl& f = F(h);
              QWidget* t = f.window();
              int n = v.cast<int>();
              switch (which) {
                case 0:
                  t->move(n, t->y());
                  break;
                case 1:
                  t->move(t->x(), n);
                  break;
                case 2:
                  t->resize(n, t->height());
                  break;
                case 3:
                  t->resize(t->width(), n);
                  break;
                case 4:
                  f.setClientSize(n, -1);
                  break;
                case 5:
                  f.setClientSize(-1, n);
                  break;
              }
              f.scheduleFit();
            },
        .get =
            [which](HostObject& h) {
              FormImpl& f = F(h);
              QWidget* t = f.window();
              // Read from the live widgets, so the result reflects resizing by the user and by
              // fitOnScreen().
              int v[] = {
                  t->x(), t->y(), t->width(), t->height(), f.client->width(), f.client->height()};
              return py::object(py::int_(v[which]));
            },
        .range = which >= 2 ? &kSizeRange : &kPlaceRange};
  };
  std::vector<Prop> props;
  const char* geo[] = {"Left", "Top", "Width", "Height", "ClientWidth", "ClientHeight"};
  for (int i = 0; i < 6; ++i) {
    props.push_back(geometry(i));
    props.back().name = geo[i];
  }
  // The value is not used: applyFlags() reads both styles from the store, since the window flags
  // depend on the two together.
  auto flags = [](HostObject& h, const py::object&) { F(h).applyFlags(); };
  std::vector<Prop> rest = {
      {"Caption", K::Text, nullptr, DS(""),
       [](HostObject& h, const py::object& v) { F(h).window()->setWindowTitle(qstr(v)); }},
      {"Color", K::Color, nullptr, D(0xF0F0F0),
       [](HostObject& h, const py::object& v) {
         h.color = toQColor(v);
         h.colorChanged();
       }},
      {"Font", K::Any, nullptr, nullptr, nullptr, [](HostObject& h) { return h.fontObject(); },
       true},
      {"Visible", K::Bool, nullptr, nullptr,
       [](HostObject& h, const py::object& v) {
         if (truth(v))
           F(h).show();
         else
           F(h).window()->hide();
       },
       [](HostObject& h) {
         FormImpl& f = F(h);
         // Avoids window(), so that asking a closed form gives False instead of an exception.
         return py::object(py::bool_(f.top && !f.closed && f.top->isVisible()));
       }},
      {"BorderStyle", K::Enum, &kFormBorderStyle, DS("bsSizeable"), flags},
      {"FormStyle", K::Enum, &kFormStyle, DS("fsNormal"), flags},
      {"Position", K::Enum, &kPosition, DS("poDefaultPosOnly"),
       [](HostObject& h, const py::object&) { F(h).scheduleFit(); }},
      {"WindowState", K::Enum, &kWindowState, DS("wsNormal"),
       [](HostObject& h, const py::object& v) {
         std::string s = py::str(v);
         QWidget* t = F(h).window();
         t->setWindowState(s == "wsMaximized"   ? Qt::WindowMaximized
                           : s == "wsMinimized" ? Qt::WindowMinimized
                                                : Qt::WindowNoState);
       }},
      {"DoubleBuffered", K::Bool, nullptr, DB(false)},
      {"KeyPreview", K::Bool, nullptr, DB(false)},
      {"StyleName", K::Text, nullptr, DS("")},
      {"TextHeight", K::Int, nullptr, D(15), {}, {}, false, nullptr},
      {"PixelsPerInch", K::Int, nullptr, D(96), {}, {}, false, nullptr},
      {"Name", K::Text, nullptr, DS("")},
      {"ExternalTypeName", K::Text, nullptr, DS("")},
      {"IsConfigurationLoaded", K::Bool, nullptr, nullptr, nullptr,
       [](HostObject&) { return py::object(py::bool_(testState().configurationLoaded)); }, true},
  };
  props.insert(props.end(), rest.begin(), rest.end());
  return props;
}

}  // namespace

void registerForms(py::module_& m, py::module_& types) {
  py::class_<FontObj> font(types, "Font");
  auto fontProp = [&](const char* name, auto get, auto set) {
    font.def_property(name, get, [set](FontObj& f, py::handle v) {
      set(*f.s, v);
      // Skipped when the setter throws, so a rejected value causes no update.
      f.changed();
    });
  };
  fontProp(
      "Height", [](FontObj& f) { return f.s->height; },
      [](FontState& s, py::handle v) {
        s.setHeight(wholeNumber("Height", v, {LLONG_MIN, LLONG_MAX, true}));
      });
  fontProp(
      "Size", [](FontObj& f) { return f.s->size(); },
      [](FontState& s, py::handle v) {
        s.setSize(wholeNumber("Size", v, {LLONG_MIN, LLONG_MAX, true}));
      });
  fontProp(
      "Name", [](FontObj& f) { return text(f.s->name); },
      [](FontState& s, py::handle v) { s.name = textArg("Name", v); });
  fontProp(
      "Charset", [](FontObj& f) { return f.s->charset; },
      [](FontState& s, py::handle v) { s.charset = int(wholeNumber("Charset", v, kIntRange)); });
  fontProp(
      "Color", [](FontObj& f) { return f.s->color ? f.s->color : py::int_(0); },
      [](FontState& s, py::handle v) { s.color = checkValue("Color", K::Color, v); });
  fontProp(
      "Style", [](FontObj& f) { return py::cast(f.s->style); },
      [](FontState& s, py::handle v) {
        s.style = setNames(checkValue("Style", K::Set, v, &kFontStyle));
      });
  fontProp(
      "Orientation",
      [](FontObj& f) {
        // An orientation that is unset or None reads as 0.
        return f.s->orientation && !f.s->orientation.is_none() ? f.s->orientation : py::int_(0);
      },
      [](FontState& s, py::handle v) { s.setOrientation(v); });

  py::class_<ToolbarButton>(types, "ToolbarButton")
      .def_property(
          "OnClick", [](ToolbarButton& b) { return b.onClick ? b.onClick : py::none(); },
          [](ToolbarButton& b, py::handle v) { b.onClick = checkValue("OnClick", K::Event, v); })
      .def_property(
          "Caption", [](ToolbarButton& b) { return text(b.act()->text()); },
          [](ToolbarButton& b, py::handle v) { b.act()->setText(textArg("Caption", v)); })
      .def_property(
          "ImageIndex", [](ToolbarButton& b) { return b.imageIndex; },
          [](ToolbarButton& b, py::handle v) {
            int i = int(wholeNumber("ImageIndex", v, kIntRange));
            // The index is stored last, so if the action is gone and act() throws, the old value
            // stays.
            b.act()->setIcon(hostIcon(i));
            b.imageIndex = i;
          })
      .def_property(
          "Visible", [](ToolbarButton& b) { return b.act()->isVisible(); },
          [](ToolbarButton& b, py::handle v) { b.act()->setVisible(flagArg("Visible", v)); })
      .def_property(
          "Enabled", [](ToolbarButton& b) { return b.act()->isEnabled(); },
          [](ToolbarButton& b, py::handle v) { b.act()->setEnabled(flagArg("Enabled", v)); });

  py::class_<FormImpl> base(types, "FormBase", py::dynamic_attr());
  addProps(base, formProps());
  base.def("Show", [](FormImpl& f) { f.show(); })
      .def("Hide", [](FormImpl& f) { f.window()->hide(); })
      .def("Close",
           [](FormImpl& f) {
             // Closing a form twice does nothing, while Show and Hide on a closed form throw.
             if (f.top && !f.closed) f.top->close();
           })
      .def("log_ok", [](FormImpl&, py::object t) { logLine(Level::Ok, qstr(t)); })
      .def("log_error", [](FormImpl&, py::object t) { logLine(Level::Error, qstr(t)); })
      .def("EndUIAutoCreation",
           [](FormImpl& f) {
             // Counts the calls: 1 after the first, 2 after the second.
             f.store["_ui_created"] = py::int_(
                 f.store.count("_ui_created") ? f.store["_ui_created"].cast<int>() + 1 : 1);
             // Only the first call records the design size; later calls lay the controls out again
             // but keep the original reference.
             if (f.designed.isEmpty()) f.designed = f.area()->size();
             relayout(f.area());
           })
      .def("TranslateString", [](FormImpl&, py::handle section, py::object t) {
        auto& tr = testState().translations;
        // Looked up by section and text together; a text without a translation is returned
        // unchanged.
        auto it = tr.find({text(textArg("TranslateString: section", section)), text(qstr(t))});
        return it == tr.end() ? py::object(t) : py::object(py::str(it->second));
      });

  // A no-op initialiser: the window was built at allocation, so a second construction is
  // skipped; it lets frmCvForm() and Form(owner) be called directly.
  auto noInit = [](py::detail::value_and_holder&, py::args, py::kwargs) {};
  py::class_<MainForm, FormImpl> main(m, "frmCvForm", py::dynamic_attr());
  // The marker makes pybind11 pass its value holder in place of self, which is the first parameter
  // noInit expects.
  main.def("__init__", noInit, py::detail::is_new_style_constructor())
      .def(
          "RegisterToolbarButton",
          [](MainForm& f, py::handle caption, py::handle image, py::handle showCaption) {
            // Throws for a closed window before registerButton() uses toolbar, a plain pointer
            // that does not turn null when the window is deleted.
            f.area();
            return f.registerButton(
                textArg("RegisterToolbarButton: caption", caption),
                int(wholeNumber("RegisterToolbarButton: image_index", image, kIntRange)),
                flagArg("RegisterToolbarButton: show_caption", showCaption));
          },
          py::arg("caption"), py::arg("image_index") = -1, py::arg("show_caption") = true);
  py::class_<DialogForm, FormImpl> dialog(m, "Form", py::dynamic_attr());
  dialog.def("__init__", noInit, py::detail::is_new_style_constructor());

  auto* mt = reinterpret_cast<PyTypeObject*>(main.ptr());
  auto* dt = reinterpret_cast<PyTypeObject*>(dialog.ptr());
  // Must be saved before the slots are replaced, or formNew would call itself. Classes that
  // scripts derive later inherit the new slot, and formNew receives their own type.
  g_pybindNew = mt->tp_new;
  mt->tp_new = formNew<MainForm>;
  dt->tp_new = formNew<DialogForm>;
}

// Used by the test part.
QWidget* formWindow(py::handle form) {
  return form.cast<FormImpl&>().window();
}
QWidget* formClient(py::handle form) {
  return form.cast<FormImpl&>().area();
}
void formResizeClient(py::handle form, int w, int h) {
  // Goes through the virtual method, so a main window also allows for its toolbar, log and status
  // line.
  form.cast<FormImpl&>().setClientSize(w, h);
}
void formClose(py::handle form) {
  FormImpl& f = form.cast<FormImpl&>();
  if (f.top && !f.closed) f.top->close();
}
QToolBar* formToolbar(py::handle form) {
  // The cast throws for a dialog, which has no toolbar.
  return form.cast<MainForm&>().toolbar;
}
bool isForm(py::handle o) {
  return py::isinstance<FormImpl>(o);
}
bool clickToolbarButton(py::handle o) {
  if (!py::isinstance<ToolbarButton>(o)) return false;
  // Runs the connected handler before returning. The result true only says that the object is a
  // button, not that a handler was set.
  o.cast<ToolbarButton&>().act()->trigger();
  return true;
}

}  // namespace corvane
