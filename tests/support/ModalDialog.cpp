#include "ModalDialog.h"

#include "HangGuard.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

bool WithModalWidget(const std::function<void()>& open, const std::function<bool(QWidget&)>& act) {
  THangGuard guard(std::chrono::seconds(120), "a modal dialog that does not close");
  bool seen = false;
  // The first turn of the event loop inside the dialog's own loop: it is
  // shown by then.
  QTimer::singleShot(0, [&] {
    QPointer<QWidget> modal = QApplication::activeModalWidget();
    if (!modal) return;
    seen = act(*modal);
    if (!modal || !modal->isVisible()) return;
    if (auto* dialog = qobject_cast<QDialog*>(modal.data())) dialog->reject();
    else modal->close();
  });
  open();
  return seen;
}
