#include "app/EditCommands.h"

#include "editor/widgets/Coloring.h"
#include "editor/widgets/JumpLine.h"
#include "app/Main.h"
#include "music/NoteConverter.h"
#include "editor/widgets/NuvoEdit.h"
#include "commands/CommandIds.h"
#include "commands/CommandRegistry.h"

#include <QAction>
#include <QActionGroup>
#include <QCursor>

TEditCommands::TEditCommands(TOrlentaMainForm& form, TCommandRegistry& commands)
    : QObject(&form), form_(form), commands_(commands) {}

void TEditCommands::Install() {
  using namespace CommandId;
  TNuvoEdit* edit = form_.Edit;
  connect(commands_.AddAction(Undo, QStringLiteral("元に戻す(&U)"), QKeySequence(QStringLiteral("Ctrl+Z"))),
          &QAction::triggered, edit, &QPlainTextEdit::undo);
  commands_.AddAction(Redo, QStringLiteral("<コマンド> やり直し(&R)"), QKeySequence(QStringLiteral("Ctrl+Y")))
      ->setVisible(false);
  connect(commands_.AddAction(Cut, QStringLiteral("切り取り(&T)"), QKeySequence(QStringLiteral("Ctrl+X"))),
          &QAction::triggered, edit, &QPlainTextEdit::cut);
  connect(commands_.AddAction(CopyClipboard, QStringLiteral("コピー(&C)"), QKeySequence(QStringLiteral("Ctrl+C"))),
          &QAction::triggered, edit, &QPlainTextEdit::copy);
  connect(commands_.AddAction(Paste, QStringLiteral("貼り付け(&P)"), QKeySequence(QStringLiteral("Ctrl+V"))),
          &QAction::triggered, edit, &QPlainTextEdit::paste);
  connect(commands_.AddAction(SelectAll, QStringLiteral("すべて選択(&A)"), QKeySequence(QStringLiteral("Ctrl+A"))),
          &QAction::triggered, edit, &QPlainTextEdit::selectAll);
  // Search and replace arrive with their dialogs.
  commands_.AddAction(Find, QStringLiteral("検索(&F)..."), QKeySequence(QStringLiteral("Ctrl+F")), false);
  commands_.AddAction(FindNext, QStringLiteral("次を検索(&N)"), QKeySequence(QStringLiteral("F3")), false);
  commands_.AddAction(Replace, QStringLiteral("置き換え(&E)..."), QKeySequence(QStringLiteral("Ctrl+H")), false);
  jumpLine_ = new TJumpLine(edit, &form_);
  connect(commands_.AddAction(Jump, QStringLiteral("指定行に移動(&G)"), QKeySequence(QStringLiteral("Ctrl+G"))),
          &QAction::triggered, this, &TEditCommands::JumpClick);

  // The notation notes are inserted in.
  auto* group = new QActionGroup(this);
  const char* notations[NoteTypeCount] = {"イタリア式(&0)", "ドイツ式(&1)", "英米式(&2)"};
  for (int tag = 0; tag < NoteTypeCount; ++tag) {
    QAction* item = commands_.AddAction(NoteTypeItem(tag), QString::fromUtf8(notations[tag]));
    item->setCheckable(true);
    item->setChecked(tag == 0);
    item->setData(tag);
    group->addAction(item);
    connect(item, &QAction::triggered, this, [tag] { Music::TNoteConverter::Shared().SetNoteType(tag); });
  }

  QAction* coloring =
      commands_.AddAction(ColoringOnOff, QStringLiteral("色分け(&C)"), QKeySequence(QStringLiteral("Ctrl+R")));
  coloring->setCheckable(true);
  connect(coloring, &QAction::toggled, this, [this](bool on) {
    if (TColoring* coloring = form_.Coloring()) coloring->SetEnabled(on);
  });
}

void TEditCommands::JumpClick() {
  TNuvoEdit* edit = form_.Edit;
  const QPoint pointer = form_.mapFromGlobal(QCursor::pos());
  const QPoint inside =
      form_.rect().contains(pointer) ? pointer : edit->mapTo(&form_, edit->cursorRect().bottomLeft());
  jumpLine_->Popup(inside);
}
