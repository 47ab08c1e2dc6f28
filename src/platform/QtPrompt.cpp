#include "platform/QtPrompt.h"

#include "platform/EditBoxes.h"
#include "platform/FileDialogColumns.h"
#include "platform/FileDialogTexts.h"
#include "platform/QtTextsJa.h"

#include "platform/EditBoxes.h"
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

namespace {

struct ButtonInfo {
  TPromptButton ours;
  QMessageBox::StandardButton qt;
};

constexpr ButtonInfo kButtons[] = {
    {pbOk, QMessageBox::Ok},         {pbCancel, QMessageBox::Cancel},
    {pbYes, QMessageBox::Yes},       {pbNo, QMessageBox::No},
    {pbAbort, QMessageBox::Abort},   {pbRetry, QMessageBox::Retry},
    {pbIgnore, QMessageBox::Ignore}, {pbYesToAll, QMessageBox::YesToAll},
    {pbNoToAll, QMessageBox::NoToAll},
};

QMessageBox::Icon IconOf(TPromptKind kind) {
  switch (kind) {
    case TPromptKind::Warning: return QMessageBox::Warning;
    case TPromptKind::Error: return QMessageBox::Critical;
    case TPromptKind::Information: return QMessageBox::Information;
    case TPromptKind::Confirmation: return QMessageBox::Question;
  }
  return QMessageBox::NoIcon;
}

// Japanese captions: Qt's own translations may not be installed.
QString CaptionOf(TPromptButton button) {
  switch (button) {
    case pbOk: return QStringLiteral("OK");
    case pbCancel: return QStringLiteral("キャンセル");
    case pbYes: return QStringLiteral("はい(&Y)");
    case pbNo: return QStringLiteral("いいえ(&N)");
    case pbAbort: return QStringLiteral("中止(&A)");
    case pbRetry: return QStringLiteral("再試行(&R)");
    case pbIgnore: return QStringLiteral("無視(&I)");
    case pbYesToAll: return QStringLiteral("すべてはい(&L)");
    case pbNoToAll: return QStringLiteral("すべていいえ");
    default: return {};
  }
}

// Message texts use CR LF; Qt wants LF.
QString Lf(QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n'); }

}  // namespace

bool InstallQtTranslations() {
  // File types in the file dialogs follow the default locale, which is the
  // system's (often C or English on Linux).
  QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
  auto* translator = new QTranslator(QCoreApplication::instance());
  const bool loaded =
      translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  if (loaded) QCoreApplication::installTranslator(translator);
  else delete translator;
  // Installed last, so asked first, for the texts qtbase_ja lacks.
  static TQtTextsJa* const missing = [] {
    auto* texts = new TQtTextsJa(QCoreApplication::instance());
    QCoreApplication::installTranslator(texts);
    return texts;
  }();
  (void)missing;
  return loaded;
}

TQtPrompt::TQtPrompt(std::function<QWidget*()> parent) : parent_(std::move(parent)) {}

void TQtPrompt::Beep(TPromptKind) { QApplication::beep(); }

TPromptButton TQtPrompt::Message(const TMessageRequest& request) {
  Beep(request.kind);
  QMessageBox box(IconOf(request.kind),
                  request.caption.isEmpty() ? QApplication::applicationDisplayName() : request.caption,
                  Lf(request.text), QMessageBox::NoButton, parent_ ? parent_() : nullptr);
  for (const ButtonInfo& b : kButtons) {
    if (!(request.buttons & b.ours)) continue;
    QPushButton* button = box.addButton(b.qt);
    button->setText(CaptionOf(b.ours));
    if (b.ours == request.defaultButton) box.setDefaultButton(button);
  }
  if (request.buttons & pbCancel) box.setEscapeButton(QMessageBox::Cancel);
  else if (request.buttons & pbNo) box.setEscapeButton(QMessageBox::No);
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  const QMessageBox::StandardButton which = box.standardButton(clicked);
  for (const ButtonInfo& b : kButtons)
    if (b.qt == which) return b.ours;
  return (request.buttons & pbCancel) ? pbCancel : (request.buttons & pbNo) ? pbNo : pbOk;
}

QStringList TQtPrompt::QtFilters(const QString& filter) {
  QStringList result;
  const QStringList parts = filter.split(u'|');
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(u';', u' ');
    result << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
  }
  return result;
}

TFileAnswer TQtPrompt::RunFileDialog(const TFileRequest& request, bool save) {
  QFileDialog dialog(parent_ ? parent_() : nullptr, request.title, request.initialDir);
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  // Sizes, dates and column headers in Japanese, and columns wide enough
  // for them.
  dialog.setProxyModel(new TFileDialogTexts(&dialog));
  TFileDialogColumns::Fit(dialog);
  // The program's descriptions already name their patterns ("Zelmoファイル(*.zmo,*.128)").
  dialog.setOption(QFileDialog::HideNameFilterDetails, true);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  const QStringList filters = QtFilters(request.filter);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.value(std::max(0, request.filterIndex - 1)));
  }
  if (!request.defaultExt.isEmpty()) dialog.setDefaultSuffix(request.defaultExt);
  if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);
  if (request.preview && customizeFileDialog) customizeFileDialog(dialog);
  TFileAnswer answer;
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return answer;
  answer.accepted = true;
  answer.path = QDir::toNativeSeparators(dialog.selectedFiles().first());
  // The dialog names the chosen filter by what it shows: the description alone.
  const QString chosen = dialog.selectedNameFilter();
  answer.filterIndex = request.filterIndex;
  for (qsizetype i = 0; i < filters.size(); ++i)
    if (filters[i] == chosen || filters[i].startsWith(chosen + QStringLiteral(" ("))) {
      answer.filterIndex = static_cast<int>(i) + 1;
      break;
    }
  return answer;
}

TFileAnswer TQtPrompt::OpenFile(const TFileRequest& request) { return RunFileDialog(request, false); }

TFileAnswer TQtPrompt::SaveFile(const TFileRequest& request) { return RunFileDialog(request, true); }

TInputAnswer TQtPrompt::Input(const TInputRequest& request) {
  QInputDialog dialog(parent_ ? parent_() : nullptr);
  dialog.setWindowTitle(request.caption.isEmpty() ? QApplication::applicationDisplayName() : request.caption);
  dialog.setLabelText(Lf(request.prompt));
  // The box exists from here on; its limit is set before the text, which
  // it would cut.  No limit asked: the whole text, not QLineEdit's 32 767
  // characters.
  dialog.setInputMode(QInputDialog::TextInput);
  if (auto* edit = dialog.findChild<QLineEdit*>()) {
    if (request.maxLength > 0) edit->setMaxLength(request.maxLength);
    else KeepWholeText(*edit);
  }
  dialog.setTextValue(request.value);
  dialog.setOkButtonText(QStringLiteral("OK"));
  dialog.setCancelButtonText(QStringLiteral("キャンセル"));
  TInputAnswer answer;
  if (dialog.exec() == QDialog::Accepted) {
    answer.accepted = true;
    answer.value = dialog.textValue();
  }
  return answer;
}
