#include "app/EditCommands.h"

#include "editor/widgets/BracketHighlight.h"
#include "editor/widgets/Coloring.h"
#include "editor/widgets/LineGutter.h"
#include "editor/widgets/JumpLine.h"
#include "app/Main.h"
#include "music/NoteConverter.h"
#include "editor/widgets/NuvoEdit.h"
#include "commands/CommandIds.h"
#include "commands/CommandRegistry.h"
#include "common/Codec.h"
#include "common/Escape.h"
#include "common/Prompt.h"
#include "dialogs/ReplaceDlg.h"
#include "dialogs/HistoryCombo.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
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
  connect(commands_.AddAction(Find, QStringLiteral("検索(&F)..."), QKeySequence(QStringLiteral("Ctrl+F"))),
          &QAction::triggered, this, &TEditCommands::FindClick);
  connect(commands_.AddAction(FindNext, QStringLiteral("次を検索(&N)"), QKeySequence(QStringLiteral("F3"))),
          &QAction::triggered, this, &TEditCommands::FindNextClick);
  connect(commands_.AddAction(Replace, QStringLiteral("置き換え(&E)..."), QKeySequence(QStringLiteral("Ctrl+H"))),
          &QAction::triggered, this, &TEditCommands::ReplaceClick);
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

  // Line numbers and the bracket partner, both off until the settings say.
  auto* gutter = new TLineGutter(edit);
  QAction* lineNumbers = commands_.AddAction(LineNumbersOnOff, QStringLiteral("行番号(&L)"));
  lineNumbers->setCheckable(true);
  connect(lineNumbers, &QAction::toggled, gutter, &TLineGutter::SetShown);
  auto* brackets = new TBracketHighlight(edit);
  QAction* bracketsItem = commands_.AddAction(BracketsOnOff, QStringLiteral("対応する括弧の強調(&B)"));
  bracketsItem->setCheckable(true);
  connect(bracketsItem, &QAction::toggled, brackets, &TBracketHighlight::SetEnabled);
}

void TEditCommands::JumpClick() {
  TNuvoEdit* edit = form_.Edit;
  const QPoint pointer = form_.mapFromGlobal(QCursor::pos());
  const QPoint inside =
      form_.rect().contains(pointer) ? pointer : edit->mapTo(&form_, edit->cursorRect().bottomLeft());
  jumpLine_->Popup(inside);
}

// ---------------------------------------------------------------------------
// Search and replace

namespace {

// The escape option: "\\n" → CR LF, "\\t" → TAB, "\\l" → the character 0.
QString Expanded(const QString& text, bool escapes) { return escapes ? UnescapeText(text, efControl) : text; }

}  // namespace

void TEditCommands::FindClick() {
  TSearchDialog dialog(&form_);
  if (dialog.exec() != TSearchDialog::mrOk) return;
  DoFindReplace(dialog.SearchText->currentText(), std::nullopt, dialog.ExpandEnt->isChecked(), false,
                dialog.ToTop->isChecked(), dialog.MatchCase->isChecked(), dialog.WordWhole->isChecked());
}

void TEditCommands::FindNextClick() {
  DoFindReplace(LastFindText, std::nullopt, false, false, false, LastMatchCase, LastWholeWord);
}

void TEditCommands::ReplaceClick() {
  TReplaceDialog dialog(&form_);
  const int result = dialog.exec();
  const bool escapes = dialog.ExpandEnt->isChecked();
  const bool toTop = dialog.ToTop->isChecked();
  const bool matchCase = dialog.MatchCase->isChecked();
  const bool wholeWord = dialog.WordWhole->isChecked();
  if (result == TSearchDialog::mrOk) {
    DoFindReplace(dialog.SearchText->currentText(), std::nullopt, escapes, false, toTop, matchCase, wholeWord);
  } else if (result == TSearchDialog::mrYes) {
    DoFindReplace(dialog.SearchText->currentText(), dialog.ReplaceText->currentText(), escapes,
                  dialog.LoopReplace->isChecked(), toTop, matchCase, wholeWord);
  }
}

void TEditCommands::DoFindReplace(const QString& findText, const std::optional<QString>& replacement,
                                  bool escapes, bool loop, bool toTop, bool matchCase, bool wholeWord) {
  TNuvoEdit* edit = form_.Edit;
  LastFindText = Expanded(findText, escapes);
  LastWholeWord = wholeWord;
  LastMatchCase = matchCase;
  // An empty text finds nothing: nothing moves either.
  if (LastFindText.isEmpty()) return;
  QString with;
  if (replacement) {
    with = Expanded(*replacement, escapes);
    // The document is saved in code page 932: a replacement it cannot
    // hold would be lost on saving, so it is refused before anything
    // changes.
    if (!Cp932::CanEncode(with)) {
      InformBox(QStringLiteral("置き換える文字列に、シフトJIS(コードページ932)で表せない文字が含まれているため、"
                               "置き換えられません。"),
                TPromptKind::Error);
      return;
    }
  }
  if (toTop) edit->SetSelection(0, 0);
  if (!replacement) edit->FindText(LastFindText, LastWholeWord, LastMatchCase, false);
  else
    edit->ReplaceText(LastFindText, with, LastWholeWord, LastMatchCase, loop, false, [](const QString& question) {
      TMessageRequest request;
      request.kind = TPromptKind::Confirmation;
      request.caption = QStringLiteral("確認");
      request.buttons = pbYes | pbNo | pbAbort | pbYesToAll;
      request.defaultButton = pbYes;
      request.text = question;
      return Prompt().Message(request);
    });
}
