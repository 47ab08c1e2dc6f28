#include "palettes/InsertPage.h"

#include "editor/Settings.h"
#include "editor/widgets/NuvoEdit.h"
#include "palettes/InsertTab.h"
#include "palettes/PaletteContext.h"

#include <QKeyEvent>

TInsTab* TInsertPage::InsTab() { return qobject_cast<TInsTab*>(Palette()); }

QWidget* TInsertPage::Build(QWidget* sheet) {
  TPaletteContext& context = Context();
  // The separator is read at each click, so a changed setting counts at once.
  TOrlentaSettings* settings = context.Settings;
  auto separator = [settings] { return settings ? settings->SeparatorChar : QStringLiteral("|"); };
  return new TInsTab(context.Edit, separator, sheet);
}

void TInsertPage::Placed() {
  TNuvoEdit* edit = Context().Edit;
  if (!edit) return;
  // Connected before the piano palette hears the editor's keys, so that in
  // keyboard mode the symbol goes in first and the key then plays.
  QObject::connect(edit, &TNuvoEdit::OnKeyDown, Sheet(), [this](QKeyEvent* event) {
    if (!event || !(event->modifiers() & Qt::ShiftModifier) || !(event->modifiers() & Qt::ControlModifier)) return;
    if (!TInsTab::ButtonForKey(event->key())) return;
    if (TInsTab* tab = InsTab()) tab->EditKeyDown(event);
  });
}
