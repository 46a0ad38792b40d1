// The tree view: nodes with check boxes whose changes are asked for (OnCheckStateChanging) and
// told (OnCheckStateChanged), and OnClick for a click or Enter on a node's row.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <unordered_map>

#include "host.h"

namespace corvane {

namespace {

// Shows a Qt tree widget to Python as a control whose nodes are handles, not pointers. A handle
// carries an id, and the widget's id map turns it into the live item on each use, so whatever
// deletes items must also take them out of that map. Mouse and key events reach the delegate
// through the Qt view, and the delegate passes box toggles to the control, which asks the script
// and then stores and reports the new state. The registration code binds nodes, the node list and
// the tree's properties onto the same methods, and a few free functions locate or select nodes for
// tests.
enum Role { IdRole = Qt::UserRole + 1, ImageRole, SelectedImageRole, FocusedRole };

class TreeCtl;

class TreeWidget : public QTreeWidget {
 public:
  TreeWidget(QWidget* parent, TreeCtl* c) : QTreeWidget(parent), ctl(c) {}
  TreeCtl* ctl;
  // Set by the delegate when a mouse event lands on a check box, so that mouseReleaseEvent can
  // tell a toggle from a click on the row.
  bool checkHit = false;
  // Holds the nodes of all levels, not just the top one. An entry must go before its item is
  // deleted, or a handle would resolve to a dangling pointer.
  std::unordered_map<quint64, QTreeWidgetItem*> items;
  // Ids only count up and are not reset by Clear, so a handle to a deleted node cannot come to
  // mean a newer one.
  quint64 nextId = 1;

  // Gives the rectangle of one part of a row in viewport coordinates; a part name other than
  // "check" or "expander" gives the text.
  QRect partRect(QTreeWidgetItem* item, const std::string& part);

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
};

// Toggles a check box only through the tree, which asks the script first.
class CheckDelegate : public QStyledItemDelegate {
 public:
  CheckDelegate(TreeWidget* t) : QStyledItemDelegate(t), tree(t) {}
  TreeWidget* tree;
  using QStyledItemDelegate::initStyleOption;
  // A text wider than its row is drawn a little smaller rather than cut off.
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    // Works on a copy filled from the index, because the text, font and check box of the row must
    // be known before the room for the text can be measured.
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const int room = tree->style()->subElementRect(QStyle::SE_ItemViewItemText, &opt, tree).width();
    const int need = opt.fontMetrics.horizontalAdvance(opt.text) + 6;
    if (room > 0 && need > room) {
      QFont font = opt.font;
      const long long size = QFontInfo(font).pixelSize();
      // Shrinks in proportion but never below three quarters of the size. With size 12, room 90
      // and need 100 the result is max(9, 10) = 10; with room 50 it is max(9, 6) = 9, and such a
      // text can still be too long. The 64-bit size keeps size * room from overflowing.
      font.setPixelSize(int(std::max(size * 3 / 4, size * room / need)));
      // Starts again from the option as given, since the base paint fills in the index's data
      // itself.
      QStyleOptionViewItem smaller(option);
      smaller.font = font;
      smaller.fontMetrics = QFontMetrics(font);
      QStyledItemDelegate::paint(painter, smaller, index);
      return;
    }
    QStyledItemDelegate::paint(painter, option, index);
  }
  bool editorEvent(QEvent* e, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
};

QRect TreeWidget::partRect(QTreeWidgetItem* item, const std::string& part) {
  QModelIndex index = indexFromItem(item);
  QRect row = visualRect(index);
  QStyleOptionViewItem opt;
  initViewItemOption(&opt);
  opt.rect = row;
  opt.index = index;
  // The cast relies on the TreeCtl constructor having installed a CheckDelegate. Without this call
  // the option would not know of a check box or text, and the rectangles below would be wrong.
  static_cast<CheckDelegate*>(itemDelegate())->initStyleOption(&opt, index);
  if (part == "check")
    return style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, this);
  // The expander is the strip one indentation wide just left of the row: with an indentation of 19
  // and a row starting at 19, it covers x from 0 to 18.
  if (part == "expander")
    return {row.left() - indentation(), row.top(), indentation(), row.height()};
  return style()->subElementRect(QStyle::SE_ItemViewItemText, &opt, this);
}

class TreeCtl : public Control {
 public:
  static constexpr const char* kName = "TreeView";
  explicit TreeCtl(py::object o) : Control(o, kName) {
    auto* t = new TreeWidget(o.is_none() ? nullptr : formClient(o), this);
    t->setHeaderHidden(true);
    t->setColumnCount(1);
    t->setItemDelegate(new CheckDelegate(t));
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setExpandsOnDoubleClick(true);
    parentColor = false;
    color = Qt::white;
    attach(t, {0, 0, 121, 97});
  }
  TreeWidget* tree() const { return static_cast<TreeWidget*>(widget()); }
  bool checkBoxes() { return truth(getProp(*this, {"CheckBoxes", K::Bool, nullptr, DB(false)})); }
  void applyPalette() override {
    // The base class goes first, so that the Base role, which item views use for their background,
    // ends up with this control's effective color.
    Control::applyPalette();
    QPalette pal = tree()->palette();
    pal.setColor(QPalette::Base, effectiveColor());
    tree()->setPalette(pal);
  }

  // Appends a new item under parent, or at the top level when parent is null, and enters it in the
  // id map. The tree owns the item from then on.
  QTreeWidgetItem* add(QTreeWidgetItem* parent, const QString& text) {
    auto* item = new QTreeWidgetItem;
    item->setText(0, text);
    // Leaves out the user-checkable flag, so Qt's own delegate code does not flip a box without
    // asking the script.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    quint64 id = tree()->nextId++;
    item->setData(0, IdRole, id);
    tree()->items[id] = item;
    // An item has a box only when its check state role holds a value, so the role stays unset when
    // CheckBoxes is off at the time of adding.
    if (checkBoxes()) item->setData(0, Qt::CheckStateRole, Qt::Unchecked);
    if (parent)
      parent->addChild(item);
    else
      tree()->addTopLevelItem(item);
    return item;
  }
  // Drops an item and its whole subtree from the id map without deleting anything. It reads ids
  // from the items, so it must run before they are deleted.
  void forget(QTreeWidgetItem* item) {
    for (int i = 0; i < item->childCount(); ++i) forget(item->child(i));
    tree()->items.erase(item->data(0, IdRole).toULongLong());
  }
  void deleteChildren(QTreeWidgetItem* item) {
    // takeChildren detaches the children and returns its own list, so deleting them does not
    // disturb the loop; deleting a child also deletes its descendants.
    for (QTreeWidgetItem* child : item->takeChildren()) {
      forget(child);
      delete child;
    }
  }

  // State 0 = no box, 1 = unchecked, 2 = checked, 3 = partly.
  static int state(QTreeWidgetItem* item) {
    QVariant v = item->data(0, Qt::CheckStateRole);
    if (!v.isValid()) return 0;
    auto s = Qt::CheckState(v.toInt());
    return s == Qt::Checked ? 2 : s == Qt::PartiallyChecked ? 3 : 1;
  }
  void setState(QTreeWidgetItem* item, int s, bool tell);
  void userToggle(QTreeWidgetItem* item);
  py::object node(QTreeWidgetItem* item);
  void click() { fire("OnClick"); }
};

// A node: a handle on an item of a tree, by the item's id.
struct Node {
  // Holds a reference to the tree's Python object for as long as the handle lives, because ctl
  // beside it is a plain pointer.
  py::object treeObj;
  TreeCtl* ctl;
  quint64 id;
  // Looks the id up on every call and throws once the node is gone, so callers need no check for
  // null.
  QTreeWidgetItem* item() const {
    auto it = ctl->tree()->items.find(id);
    if (it == ctl->tree()->items.end()) throw std::runtime_error("this tree node was deleted");
    return it->second;
  }
};

struct Nodes {
  py::object treeObj;
  TreeCtl* ctl;
};

// Wraps an item in a new handle and turns null into None, which lets callers pass on a missing
// parent, sibling or selection unchecked.
py::object TreeCtl::node(QTreeWidgetItem* item) {
  if (!item) return py::none();
  return py::cast(Node{self(), this, item->data(0, IdRole).toULongLong()});
}

// Stores state s and, if tell is set and the state differs, fires OnCheckStateChanged. State 0
// takes the box away without an event. Any other state gives a box to a node that had none, and
// that counts as a change, from 0 to s.
void TreeCtl::setState(QTreeWidgetItem* item, int s, bool tell) {
  if (s == 0) {
    item->setData(0, Qt::CheckStateRole, QVariant());
    return;
  }
  Qt::CheckState qs = s == 2 ? Qt::Checked : s == 3 ? Qt::PartiallyChecked : Qt::Unchecked;
  // Must be read before setData, which overwrites the old state.
  bool changed = state(item) != s;
  item->setData(0, Qt::CheckStateRole, qs);
  if (!tell || !changed) return;
  auto it = events.find("OnCheckStateChanged");
  if (it != events.end() && !it->second.is_none())
    callHandler(it->second, OnError::Message, py::make_tuple(self(), node(item), s));
}

// Handles a toggle by the user, unlike setState, which scripts reach directly and which does not
// ask. Checked goes to unchecked, while unchecked and partly checked both go to checked, so a
// partly checked box is 3, then 2, then 1. With no OnCheckStateChanging handler the change goes
// straight through.
void TreeCtl::userToggle(QTreeWidgetItem* item) {
  int old = state(item);
  if (old == 0) return;
  int now = old == 2 ? 1 : 2;
  auto it = events.find("OnCheckStateChanging");
  if (it != events.end() && !it->second.is_none()) {
    py::gil_scoped_acquire gil;
    // The handler receives the new state before the old one: ticking an empty box passes 2, then
    // 1.
    py::object answer = callHandler(it->second, OnError::Message,
                                    py::make_tuple(self(), node(item), now, old, true));
    if (!answer) return;  // the handler failed
    const bool allowed = truth(answer);
    if (PyErr_Occurred()) {  // an answer without a truth value (an array of several values) refuses
      PyErr_Clear();
      PyErr_Format(PyExc_TypeError, "OnCheckStateChanging must answer True or False, not %s",
                   Py_TYPE(answer.ptr())->tp_name);
      // The constructor takes over the pending Python error, so the error has to be set just
      // before, and none is left pending afterwards.
      py::error_already_set refused;
      reportError(refused, OnError::Message);
      return;
    }
    if (!allowed) return;  // refused
  }
  // The lock taken above ended with its block, and setState may build Python arguments and call a
  // handler.
  py::gil_scoped_acquire gil;
  setState(item, now, true);
}

bool CheckDelegate::editorEvent(QEvent* e, QAbstractItemModel* model,
                                const QStyleOptionViewItem& option, const QModelIndex& index) {
  QTreeWidgetItem* item = tree->itemFromIndex(index);
  // Rows without a box keep the standard behaviour.
  if (!item || TreeCtl::state(item) == 0)
    return QStyledItemDelegate::editorEvent(e, model, option, index);
  auto type = e->type();
  if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
      type == QEvent::MouseButtonDblClick) {
    auto* me = static_cast<QMouseEvent*>(e);
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    QRect box = tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, tree);
    // Returning false leaves the event to the view, so clicks beside the box still select the row.
    if (me->button() != Qt::LeftButton || !box.contains(pixelOf(me->position()))) return false;
    tree->checkHit = true;
    // Press and double click on the box are consumed as well, but only the release toggles, so
    // that one click does not toggle twice.
    if (type == QEvent::MouseButtonRelease) tree->ctl->userToggle(item);
    return true;
  }
  if (type == QEvent::KeyPress) {
    int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Space || key == Qt::Key_Select) {
      tree->ctl->userToggle(item);
      return true;
    }
  }
  return false;
}

void TreeWidget::mouseReleaseEvent(QMouseEvent* e) {
  // A press on a box has already set the flag, so it is cleared here; the base call below sets it
  // again only if the release itself hits a box.
  checkHit = false;
  QPoint pos = pixelOf(e->position());
  QTreeWidget::mouseReleaseEvent(e);
  if (e->button() != Qt::LeftButton || checkHit) return;
  QModelIndex index = indexAt(pos);
  // indexAt also finds a row when the point is in its indentation, so the rectangle test keeps
  // clicks on the expander from firing OnClick.
  if (index.isValid() && visualRect(index).contains(pos)) ctl->click();
}

void TreeWidget::keyPressEvent(QKeyEvent* e) {
  // Enter without a current item falls through to the base class, as do the other keys; Space
  // reaches the delegate that way.
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && currentItem()) {
    ctl->click();
    return;
  }
  QTreeWidget::keyPressEvent(e);
}

// Brings an item's icon in line with its image index. Without Images, without an index or with a
// negative one, an empty icon clears what was there.
void setIcon(TreeCtl& t, QTreeWidgetItem* item) {
  bool images = t.store.count("Images") && !t.store["Images"].is_none();
  QVariant v = item->data(0, ImageRole);
  item->setIcon(0, images && v.isValid() && v.toInt() >= 0 ? hostIcon(v.toInt()) : QIcon());
}

// Turns a state name or number into 0 to 3. Names count by their place in kCheckStates, and values
// above 3 fold into partly checked, so 5 gives 3 while 6 raises an error.
int checkStateOf(py::handle v) {
  if (PyUnicode_Check(v.ptr())) {
    std::string s;
    utf8(v, s);
    auto it = std::find(kCheckStates.begin(), kCheckStates.end(), s);
    if (it == kCheckStates.end()) throw py::value_error("CheckState: unknown value " + shown(v));
    int i = int(it - kCheckStates.begin());
    return i > 3 ? 3 : i;
  }
  long long i = wholeNumber("CheckState", v, {LLONG_MIN, LLONG_MAX, true});
  if (i < 0 || i > 5) throw py::value_error("CheckState: unknown value " + shown(v));
  return i > 3 ? 3 : int(i);
}

// A tree node, or None where `none` allows it.
Node* nodeArg(const char* name, py::handle v, bool none = true) {
  if (none && v.is_none()) return nullptr;
  if (!py::isinstance<Node>(v))
    throw py::type_error(std::string(name) + " takes a TreeNode" + (none ? " or None" : "") +
                         ", not " + std::string(Py_TYPE(v.ptr())->tp_name));
  return &v.cast<Node&>();
}

}  // namespace

void registerTree(py::module_& m, py::module_& types) {
  py::class_<Node> node(types, "TreeNode");
  auto roleProp = [&](const char* name, int role, py::object dflt) {
    node.def_property(
        name,
        [role, dflt](Node& n) {
          QVariant v = n.item()->data(0, role);
          return v.isValid() ? py::object(py::int_(v.toInt())) : dflt;
        },
        [role, name](Node& n, py::handle v) {
          n.item()->setData(0, role, int(wholeNumber(name, v, kIntRange)));
          setIcon(*n.ctl, n.item());
        });
  };
  roleProp("ImageIndex", ImageRole, py::int_(-1));
  roleProp("SelectedIndex", SelectedImageRole, py::int_(-1));
  node.def_property(
          "Text", [](Node& n) { return text(n.item()->text(0)); },
          [](Node& n, py::handle v) { n.item()->setText(0, qstr(checkValue("Text", K::Text, v))); })
      .def_property_readonly("Count", [](Node& n) { return n.item()->childCount(); })
      .def("GetItem",
           [](Node& n, py::handle index) {
             QTreeWidgetItem* it = n.item();
             long long i = wholeNumber("GetItem: index", index, kIndexRange);
             // Negative indexes do not count from the end; they raise IndexError like those past
             // it.
             if (i < 0 || i >= it->childCount())
               throw py::index_error("GetItem: no child " + std::to_string(i) + " of " +
                                     text(it->text(0)));
             return n.ctl->node(it->child(int(i)));
           })
      .def("getNextSibling",
           [](Node& n) {
             QTreeWidgetItem* it = n.item();
             QTreeWidgetItem* p = it->parent();
             QTreeWidget* t = n.ctl->tree();
             int i = p ? p->indexOfChild(it) : t->indexOfTopLevelItem(it);
             // Past the last sibling Qt returns null, which becomes None.
             QTreeWidgetItem* next = p ? p->child(i + 1) : t->topLevelItem(i + 1);
             return n.ctl->node(next);
           })
      .def("DeleteChildren", [](Node& n) { n.ctl->deleteChildren(n.item()); })
      .def("Delete",
           [](Node& n) {
             QTreeWidgetItem* it = n.item();
             // Has to come before the delete, as it walks the item's children. The item's
             // destructor then detaches it from its parent or tree.
             n.ctl->forget(it);
             delete it;
           })
      .def_property_readonly("Parent", [](Node& n) { return n.ctl->node(n.item()->parent()); })
      .def_property_readonly("Index",
                             [](Node& n) {
                               QTreeWidgetItem* it = n.item();
                               return it->parent() ? it->parent()->indexOfChild(it)
                                                   : n.ctl->tree()->indexOfTopLevelItem(it);
                             })
      .def_property(
          "Expanded", [](Node& n) { return n.item()->isExpanded(); },
          [](Node& n, py::handle v) {
            n.item()->setExpanded(truth(checkValue("Expanded", K::Bool, v)));
          })
      .def_property(
          "Checked", [](Node& n) { return TreeCtl::state(n.item()) == 2; },
          [](Node& n, py::handle v) {
            bool on = truth(checkValue("Checked", K::Bool, v));
            // A script's assignment fires OnCheckStateChanged but does not ask
            // OnCheckStateChanging. Setting False on a partly checked node makes it unchecked.
            n.ctl->setState(n.item(), on ? 2 : 1, true);
          })
      .def_property(
          "CheckState", [](Node& n) { return kCheckStates[TreeCtl::state(n.item())]; },
          [](Node& n, py::handle v) { n.ctl->setState(n.item(), checkStateOf(v), true); })
      .def_property(
          "CheckedState", [](Node& n) { return TreeCtl::state(n.item()); },
          [](Node& n, py::handle v) { n.ctl->setState(n.item(), checkStateOf(v), true); })
      .def_property(
          "Focused", [](Node& n) { return n.item()->data(0, FocusedRole).toBool(); },
          [](Node& n, py::handle v) {
            n.item()->setData(0, FocusedRole, truth(checkValue("Focused", K::Bool, v)));
          })
      .def_property(
          "Selected", [](Node& n) { return n.item()->isSelected(); },
          [](Node& n, py::handle v) {
            // Setting True makes the node current, whereas False only deselects it and leaves it
            // current.
            if (flagArg("Selected", v))
              n.ctl->tree()->setCurrentItem(n.item());
            else
              n.item()->setSelected(false);
          })
      .def("__eq__",
           [](Node& a, py::object b) {
             // Each lookup makes a new handle, so equality goes by tree and id. It does not
             // resolve the item, and thus still works for a deleted node.
             return py::isinstance<Node>(b) && b.cast<Node&>().ctl == a.ctl &&
                    b.cast<Node&>().id == a.id;
           })
      .def("__hash__", [](Node& n) { return std::hash<quint64>()(n.id); })
      .def("__repr__", [](Node& n) { return "<TreeNode " + text(n.item()->text(0)) + ">"; });

  // Resolves an optional node argument to its item, with null meaning the top level. The tree
  // check keeps an item from being added under another tree's item, which would put its id in the
  // wrong map.
  auto parentOf = [](Nodes& ns, py::handle p, const char* name) -> QTreeWidgetItem* {
    Node* n = nodeArg(name, p);
    if (!n) return nullptr;
    if (n->ctl != ns.ctl) throw py::value_error("the node belongs to another tree");
    return n->item();
  };
  py::class_<Nodes>(types, "TreeNodes")
      .def("AddChild",
           [parentOf](Nodes& ns, py::handle parent, py::object t) {
             return ns.ctl->node(ns.ctl->add(parentOf(ns, parent, "AddChild: parent"), qstr(t)));
           })
      .def("Add",
           [parentOf](Nodes& ns, py::handle sibling, py::object t) {
             QTreeWidgetItem* s = parentOf(ns, sibling, "Add: sibling");
             // Uses only the sibling's parent: the new node goes to the end of that level, not
             // next to the sibling.
             return ns.ctl->node(ns.ctl->add(s ? s->parent() : nullptr, qstr(t)));
           })
      .def("Clear",
           [](Nodes& ns) {
             // Empties the map along with the widget, so that older handles throw instead of
             // reaching deleted items.
             ns.ctl->tree()->items.clear();
             ns.ctl->tree()->clear();
           })
      .def_property_readonly("Count", [](Nodes& ns) { return int(ns.ctl->tree()->items.size()); });

  py::class_<TreeCtl, Control> tree(m, TreeCtl::kName);
  defInit<TreeCtl>(tree);
  auto T = [](HostObject& h) -> TreeCtl& { return static_cast<TreeCtl&>(h); };
  addProps(
      tree,
      {{"Items", K::Any, nullptr, nullptr, nullptr,
        [T](HostObject& h) {
          return py::cast(Nodes{h.self(), &T(h)});
        },
        true},
       {"TopItem", K::Any, nullptr, nullptr,
        [T](HostObject& h, const py::object& v) {
          // None is accepted and scrolls nowhere.
          if (Node* n = nodeArg("TopItem", v)) T(h).tree()->scrollToItem(n->item());
        },
        [T](HostObject& h) { return T(h).node(T(h).tree()->topLevelItem(0)); }},
       {"Selected", K::Any, nullptr, nullptr,
        [T](HostObject& h, const py::object& v) {
          TreeWidget* t = T(h).tree();
          if (Node* n = nodeArg("Selected", v)) {
            t->setCurrentItem(n->item());
          } else {
            t->clearSelection();
            t->setCurrentItem(nullptr);
          }
        },
        [T](HostObject& h) {
          QTreeWidgetItem* it = T(h).tree()->currentItem();
          // A node can be current without being selected, for instance after its Selected was set
          // to False; the tree then reports None.
          return T(h).node(it && it->isSelected() ? it : nullptr);
        }},
       {"Images", K::Any, nullptr, DN(),
        [T](HostObject& h, const py::object&) {
          // Ignores the value it is given, since setIcon reads Images from the store and relies on
          // the new value being there already.
          for (auto& [id, item] : T(h).tree()->items) setIcon(T(h), item);
        }},
       {"CheckBoxes", K::Bool, nullptr, DB(false)},
       {"ReadOnly", K::Bool, nullptr, DB(false)},
       {"RowSelect", K::Bool, nullptr, DB(false),
        [T](HostObject& h, const py::object& v) {
          T(h).tree()->setSelectionBehavior(truth(v) ? QAbstractItemView::SelectRows
                                                     : QAbstractItemView::SelectItems);
        }},
       {"Indent",
        K::Int,
        nullptr,
        D(19),
        [T](HostObject& h, const py::object& v) { T(h).tree()->setIndentation(v.cast<int>()); },
        {},
        false,
        &kShownRange},
       {"BorderStyle", K::Enum, &kBorderStyle, DS("bsSingle"),
        [T](HostObject& h, const py::object& v) {
          T(h).tree()->setFrameShape(std::string(py::str(v)) == "bsNone" ? QFrame::NoFrame
                                                                         : QFrame::StyledPanel);
        }},
       {"ShowLines", K::Bool, nullptr, DB(true)},
       {"ShowRoot", K::Bool, nullptr, DB(true)},
       {"ShowButtons", K::Bool, nullptr, DB(true)},
       {"HideSelection", K::Bool, nullptr, DB(true)},
       {"OnCheckStateChanged", K::Event},
       {"OnCheckStateChanging", K::Event},
       {"OnChange", K::Event}});
}

// Used by the test part: a point of a node's row ("text", "check" or "expander"), in the
// coordinates of the tree's viewport, and the viewport itself.
QPoint nodePoint(py::handle nodeObj, const std::string& part, QWidget** viewport) {
  Node& n = *nodeArg("node", nodeObj, false);
  TreeWidget* t = n.ctl->tree();
  // Scrolls first, because the rectangle is relative to the viewport and would be out of date
  // after a scroll.
  t->scrollToItem(n.item());
  *viewport = t->viewport();
  return t->partRect(n.item(), part).center();
}
QWidget* treeOfNode(py::handle nodeObj) {
  // Does not look up the item, so it also works for a handle whose node was deleted.
  return nodeArg("node", nodeObj, false)->ctl->tree();
}
void selectNode(py::handle nodeObj) {
  Node& n = *nodeArg("node", nodeObj, false);
  n.ctl->tree()->setCurrentItem(n.item());
}

}  // namespace corvane
