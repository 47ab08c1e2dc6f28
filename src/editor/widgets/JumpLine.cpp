#include "editor/widgets/JumpLine.h"

#include "editor/widgets/NuvoEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

TJumpLine::TJumpLine(TNuvoEdit* editor, QWidget* parent) : QFrame(parent), editor_(editor) {
  setObjectName(QStringLiteral("JumpLine"));
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setLineWidth(2);
  setAutoFillBackground(true);
  value_ = new QSpinBox(this);
  value_->setObjectName(QStringLiteral("LineJumpValue"));
  value_->setMinimum(1);
  value_->setMaximum(255);
  // No label names the box (the one below only shows the last line).
  value_->setAccessibleName(QStringLiteral("移動先の行"));
  maxLine_ = new QLabel(QStringLiteral("/255行"), this);
  maxLine_->setObjectName(QStringLiteral("MaxLine"));
  maxLine_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 2);
  layout->setSpacing(1);
  layout->addWidget(value_);
  layout->addWidget(maxLine_);
  setMinimumSize(71, 47);
  value_->installEventFilter(this);
  value_->findChild<QLineEdit*>()->installEventFilter(this);
  hide();
}

void TJumpLine::Popup(const QPoint& topLeft) {
  adjustSize();
  QPoint where = topLeft;
  // Keep the whole box inside the window.
  if (parentWidget()) {
    where.setX(std::clamp(where.x(), 0, std::max(0, parentWidget()->width() - width())));
    where.setY(std::clamp(where.y(), 0, std::max(0, parentWidget()->height() - height())));
  }
  move(where);
  JumpLineEnter();
  show();
  raise();
  value_->setFocus();
  value_->selectAll();
}

void TJumpLine::JumpLineEnter() {
  const int lines = editor_->LineCount();
  maxLine_->setText(QStringLiteral("/%1行").arg(lines));
  value_->setMaximum(std::max(1, lines));
  value_->setValue(editor_->CaretLine() + 1);
}

void TJumpLine::Jump() {
  editor_->MoveCaretToLine(value_->value() - 1);
  editor_->setFocus();
  editor_->ensureCursorVisible();
}

void TJumpLine::PopExit() { hide(); }

bool TJumpLine::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      const bool plain = (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
      if (plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        value_->interpretText();
        Jump();
        return true;
      }
      if (plain && key->key() == Qt::Key_Escape) {
        editor_->setFocus();
        return true;
      }
      break;
    }
    case QEvent::MouseButtonDblClick:
      value_->interpretText();
      Jump();
      return true;
    case QEvent::FocusOut:
      // Leaving the box (Enter, Escape or a click elsewhere) hides it.
      // The new focus widget is known only after the event; look then.
      QTimer::singleShot(0, this, [this] {
        if (!isAncestorOf(QApplication::focusWidget())) PopExit();
      });
      break;
    default:
      break;
  }
  return QFrame::eventFilter(watched, event);
}
