#include "scripthost/widgets/TextFileDialog.h"

#include "platform/Fonts.h"
#include "common/Codec.h"
#include "platform/QtPrompt.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace TextFileDialog {
namespace {

// Runs |ask| with the text preview in place of the Qt prompt's usual
// preview hook, putting the old hook back afterwards.
template <class Ask>
TFileAnswer WithPreview(const TFileRequest& request, Ask ask) {
  TFileRequest withPreview = request;
  withPreview.preview = true;
  auto* qtPrompt = dynamic_cast<TQtPrompt*>(&Prompt());
  if (!qtPrompt) return ask(withPreview);
  auto previous = qtPrompt->customizeFileDialog;
  qtPrompt->customizeFileDialog = [](QFileDialog& dialog) { Attach(dialog); };
  struct Restore {
    TQtPrompt* prompt;
    std::function<void(QFileDialog&)> hook;
    ~Restore() { prompt->customizeFileDialog = std::move(hook); }
  } restore{qtPrompt, std::move(previous)};
  return ask(withPreview);
}

}  // namespace

TFileAnswer Open(const TFileRequest& request) {
  return WithPreview(request, [](const TFileRequest& r) { return Prompt().OpenFile(r); });
}

TFileAnswer Save(const TFileRequest& request) {
  return WithPreview(request, [](const TFileRequest& r) { return Prompt().SaveFile(r); });
}

QString PreviewText(const QString& path) {
  if (path.contains(u'*') || path.contains(u'?')) return {};
  const QFileInfo info(path);
  if (!info.isFile()) return {};
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return Cp932::DecodeLines(file.read(kPreviewBytes));
}

QString ExtensionOfFilter(const QString& qtFilter) {
  // "説明 (*.p2s *.txt)" → the first pattern's extension.
  static const QRegularExpression patterns(QStringLiteral("\\(([^)]*)\\)\\s*$"));
  const QRegularExpressionMatch m = patterns.match(qtFilter);
  const QString list = m.hasMatch() ? m.captured(1) : qtFilter;
  const QString first = list.split(u' ', Qt::SkipEmptyParts).value(0);
  const qsizetype dot = first.lastIndexOf(u'.');
  if (dot < 0) return {};
  const QString ext = first.mid(dot + 1);
  return ext.contains(u'*') || ext.contains(u'?') ? QString() : ext;
}

void Attach(QFileDialog& dialog) {
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  auto* panel = new QWidget(&dialog);
  panel->setObjectName(QStringLiteral("PreviewPanel"));
  auto* box = new QVBoxLayout(panel);
  box->setContentsMargins(0, 4, 0, 0);
  auto* check = new QCheckBox(QStringLiteral("内容をプレビューする(&P)"), panel);
  check->setObjectName(QStringLiteral("PreviewCheck"));
  check->setChecked(true);
  auto* view = new QPlainTextEdit(panel);
  view->setObjectName(QStringLiteral("PreviewText"));
  view->setReadOnly(true);
  view->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont font = JapaneseFont(FixedFontName(), 12);
  font.setFixedPitch(true);
  view->setFont(font);
  view->setMinimumHeight(120);
  box->addWidget(check);
  box->addWidget(view);
  if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
    grid->addWidget(panel, grid->rowCount(), 0, 1, grid->columnCount());
  } else if (dialog.layout()) {
    dialog.layout()->addWidget(panel);
  }

  auto show = [check, view](const QString& path) {
    if (check->isChecked()) view->setPlainText(PreviewText(path));
  };
  QObject::connect(&dialog, &QFileDialog::currentChanged, view, show);
  QObject::connect(check, &QCheckBox::toggled, view, [view](bool on) {
    if (!on) view->clear();
  });
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
    const QString ext = ExtensionOfFilter(filter);
    dialog.setDefaultSuffix(ext);
    // The name typed so far follows the filter's extension.
    auto* nameEdit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!nameEdit || ext.isEmpty()) return;
    QString name = nameEdit->text();
    if (name.isEmpty() || name.contains(u'*') || name.contains(u'?')) return;
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot > 0) name.truncate(dot);
    nameEdit->setText(name + u'.' + ext);
  });
}

}  // namespace TextFileDialog
