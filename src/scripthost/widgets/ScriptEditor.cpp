#include "scripthost/widgets/ScriptEditor.h"

#include "platform/Fonts.h"
#include "common/Codec.h"
#include "common/FileIO.h"
#include "common/Prompt.h"
#include "scripthost/widgets/ScriptHost.h"
#include "scripthost/ScriptTemplate.h"
#include "scripthost/widgets/TextFileDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kOpenFilter = QStringLiteral("VADスクリプト(*.p2s)|*.p2s|全てのファイル(*)|*|");
const QString kSaveFilter = QStringLiteral("VADスクリプトファイル(*.p2s)|*.p2s|");
const QString kExtension = QStringLiteral("p2s");

}  // namespace

TPPAScriptEditor::TPPAScriptEditor(QWidget* owner, const QString& lastSource, const QString& scriptFolder)
    : QDialog(owner), scriptFolder_(scriptFolder) {
  setObjectName(QStringLiteral("PPAScriptEditor"));
  setWindowTitle(QStringLiteral("スクリプトエディタ"));
  setSizeGripEnabled(true);
  resize(512, 321);

  AFEdit = new QPlainTextEdit(this);
  AFEdit->setObjectName(QStringLiteral("AFEdit"));
  // The window's one text area has no label; its caption names it.
  AFEdit->setAccessibleName(QStringLiteral("スクリプト"));
  QFont font = JapaneseFont(FixedFontName(), 12);
  font.setFixedPitch(true);
  AFEdit->setFont(font);
  AFEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
  AFEdit->setWordWrapMode(QTextOption::NoWrap);
  AFEdit->setTabChangesFocus(false);
  AFEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  AFEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  ControlPanel = new QWidget(this);
  ControlPanel->setObjectName(QStringLiteral("ControlPanel"));
  auto* right = new QVBoxLayout(ControlPanel);
  right->setContentsMargins(4, 0, 0, 0);
  NewWrite = AddButton(ControlPanel, QStringLiteral("NewWrite"), QStringLiteral("新規作成(&N)"));
  LoadFromFile = AddButton(ControlPanel, QStringLiteral("LoadFromFile"), QStringLiteral("開く(&O)"));
  SaveToFile = AddButton(ControlPanel, QStringLiteral("SaveToFile"), QStringLiteral("保存(&S)"));
  ExecScript = AddButton(ControlPanel, QStringLiteral("ExecScript"), QStringLiteral("実行(&E)"));
  right->addStretch(1);

  CtrlPanel = new QWidget(this);
  CtrlPanel->setObjectName(QStringLiteral("CtrlPanel"));
  auto* bottom = new QHBoxLayout(CtrlPanel);
  bottom->setContentsMargins(0, 4, 0, 0);
  bottom->addStretch(1);
  Close = AddButton(CtrlPanel, QStringLiteral("Close"), QStringLiteral("閉じる(&C)"));
  Help = AddButton(CtrlPanel, QStringLiteral("Help"), QStringLiteral("ヘルプ(&H)"));

  auto* top = new QHBoxLayout;
  top->setContentsMargins(0, 0, 0, 0);
  top->addWidget(AFEdit, 1);
  top->addWidget(ControlPanel);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(6, 6, 6, 6);
  outer->addLayout(top, 1);
  outer->addWidget(CtrlPanel);

  connect(NewWrite, &QPushButton::clicked, this, &TPPAScriptEditor::NewWriteClick);
  connect(LoadFromFile, &QPushButton::clicked, this, &TPPAScriptEditor::LoadFromFileClick);
  connect(SaveToFile, &QPushButton::clicked, this, &TPPAScriptEditor::SaveToFileClick);
  connect(ExecScript, &QPushButton::clicked, this, &QDialog::accept);
  connect(Close, &QPushButton::clicked, this, &QDialog::reject);
  connect(Help, &QPushButton::clicked, this, &TPPAScriptEditor::HelpClick);

  FormCreate(lastSource);
}

QPushButton* TPPAScriptEditor::AddButton(QWidget* panel, const QString& name, const QString& caption) {
  auto* button = new QPushButton(caption, panel);
  button->setObjectName(name);
  // Clicking works; the tab key stays in the script text.
  button->setFocusPolicy(Qt::ClickFocus);
  button->setAutoDefault(false);
  panel->layout()->addWidget(button);
  return button;
}

void TPPAScriptEditor::FormCreate(const QString& lastSource) {
  // A failure to create the folder only means the dialogs start elsewhere.
  // Made for the user alone, as the program's own folder above it.
  MakePrivateFolder(scriptFolder_);
  AFEdit->setPlainText(lastSource.isEmpty() ? ScriptTemplate::Text() : lastSource);
  if (!AFEdit->document()->isEmpty()) AFEdit->selectAll();
  AFEdit->setFocus();
}

QString TPPAScriptEditor::ScriptText() const { return AFEdit->toPlainText(); }

void TPPAScriptEditor::NewWriteClick() { AFEdit->setPlainText(ScriptTemplate::Text()); }

void TPPAScriptEditor::LoadFromFileClick() {
  TFileRequest request;
  request.initialDir = scriptFolder_;
  request.filter = kOpenFilter;
  request.defaultExt = kExtension;
  const TFileAnswer answer = TextFileDialog::Open(request);
  if (!answer.accepted) return;
  const TFileBytes read = ReadFileBytes(answer.path);
  if (!read) {
    ShowResult(read);
    return;
  }
  QString text = Cp932::DecodeLines(read.value);
  if (text.endsWith(u'\n')) text.chop(1);
  AFEdit->setPlainText(text);
  AFEdit->selectAll();
}

void TPPAScriptEditor::SaveToFileClick() {
  TFileRequest request;
  request.initialDir = scriptFolder_;
  request.filter = kSaveFilter;
  request.defaultExt = kExtension;
  const TFileAnswer answer = TextFileDialog::Save(request);
  if (!answer.accepted) return;
  QString path = answer.path;
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".") + kExtension;
  int unencodable = 0;
  const QByteArray bytes = Cp932::FileBytes(ScriptText(), Cp932::TLastLineEnd::Always, &unencodable);
  if (unencodable > 0 &&
      !AskYesNo(QStringLiteral("スクリプトにはファイルに保存できない文字が含まれています。\r\n"
                               "それらを「?」に置き換えて保存しますか？"),
                TPromptKind::Confirmation, false))
    return;
  ShowResult(WriteFileAtomically(path, bytes));
}

void TPPAScriptEditor::HelpClick() {
  if (OnHelp) OnHelp(kHelpTopic);
}

void UseScriptEditorClick(QWidget* owner, TScriptHost& host, const QString& scriptFolder,
                          const std::function<void(int)>& help) {
  TPPAScriptEditor editor(owner, host.SourceText(), scriptFolder);
  editor.OnHelp = help;
  if (editor.exec() == QDialog::Accepted) host.RunScript(editor.ScriptText(), false);
}
