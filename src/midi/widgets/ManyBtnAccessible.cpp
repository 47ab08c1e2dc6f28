#include "midi/widgets/ManyBtnAccessible.h"

#include "midi/widgets/ManyBtn.h"

#include <QAccessibleWidget>
#include <QPointer>

#include <map>

namespace {

// One cell: a push button with the cell's caption as its name.  Blank cells
// are there too (so indexes match cell numbers) but disabled.
class TCellAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  TCellAccessible(TManyBtn* grid, int cell) : grid_(grid), cell_(cell) {}

  bool isValid() const override { return grid_ && cell_ <= grid_->Cells(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return grid_ ? grid_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(grid_.data()); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  QString text(QAccessible::Text t) const override {
    if (!grid_ || (t != QAccessible::Name && t != QAccessible::Description)) return {};
    return grid_->Captions().At(cell_ - 1);
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!grid_) return {};
    const QRect local = grid_->CellRect(cell_);
    return QRect(grid_->mapToGlobal(local.topLeft()), local.size());
  }
  QAccessible::Role role() const override { return QAccessible::Button; }
  QAccessible::State state() const override {
    QAccessible::State s;
    if (!grid_) {
      s.invalid = true;
      return s;
    }
    s.disabled = !grid_->isEnabled() || grid_->Captions().At(cell_ - 1).isEmpty();
    s.invisible = !grid_->isVisible();
    s.pressed = grid_->IsDrawnPressed(cell_);
    s.checked = grid_->AllowRadio() && grid_->CurrentCell() == cell_;
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
  }

  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& name) override {
    if (name == pressAction() && grid_ && grid_->isEnabled()) grid_->ClickCell(cell_);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QPointer<TManyBtn> grid_;
  int cell_;
};

class TGridAccessible : public QAccessibleWidget {
 public:
  explicit TGridAccessible(TManyBtn* grid) : QAccessibleWidget(grid, QAccessible::Grouping) {}
  ~TGridAccessible() override {
    for (const auto& [cell, id] : cells_) QAccessible::deleteAccessibleInterface(id);
  }

  int childCount() const override { return Grid()->Cells(); }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount()) return nullptr;
    auto it = cells_.find(index + 1);
    if (it != cells_.end()) return QAccessible::accessibleInterface(it->second);
    auto* cell = new TCellAccessible(Grid(), index + 1);
    cells_[index + 1] = QAccessible::registerAccessibleInterface(cell);
    return cell;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (const auto& [cell, id] : cells_)
      if (QAccessible::accessibleInterface(id) == child) return cell - 1;
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    const QPoint local = Grid()->mapFromGlobal(QPoint(x, y));
    const int index = Model().CellIndexAt(local.x(), local.y());
    return index >= 1 && index <= Grid()->Cells() ? child(index - 1) : nullptr;
  }

 private:
  TManyBtn* Grid() const { return static_cast<TManyBtn*>(widget()); }
  TManyBtnModel Model() const {
    TManyBtnModel model;
    model.SetSize(Grid()->width(), Grid()->height());
    model.SetCells(Grid()->Cells());
    model.SetCols(Grid()->Cols());
    return model;
  }

  mutable std::map<int, QAccessible::Id> cells_;
};

QAccessibleInterface* Factory(const QString&, QObject* object) {
  if (auto* grid = qobject_cast<TManyBtn*>(object)) return new TGridAccessible(grid);
  return nullptr;
}

}  // namespace

namespace ManyBtnAccessible {

void Install() {
  static const bool installed = [] {
    QAccessible::installFactory(Factory);
    return true;
  }();
  (void)installed;
}

}  // namespace ManyBtnAccessible
