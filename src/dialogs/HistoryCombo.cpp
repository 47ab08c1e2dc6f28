#include "dialogs/HistoryCombo.h"

#include "common/AppDir.h"
#include "common/Codec.h"
#include "common/FileIO.h"
#include "common/History.h"
#include "common/HistoryLists.h"
#include "editor/IniFile.h"
#include "platform/EditBoxes.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

namespace {

QString Shown(const QString& path) { return QDir::toNativeSeparators(path); }

// One entry per line: CR, LF and CR LF all end a line; the line break after
// the last entry does not start another one.
QStringList SplitLines(const QString& text) {
  QString normal = Cp932::NormalizeLineEnds(text);
  if (normal.isEmpty()) return {};
  if (normal.endsWith(u'\n')) normal.chop(1);
  return normal.split(u'\n');
}

}  // namespace

THistoryCombo::THistoryCombo(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  // A pasted search or replacement text is kept whole.
  KeepWholeText(*this);
  // The box's width comes from its layout, never from its entries: one
  // long entry would make the dialog wider than the screen.
  setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  setMinimumContentsLength(kShownChars);
  // The history rules decide what enters the list, at destruction; Enter
  // must not add the text on its own (Qt's default appends it).
  setInsertPolicy(QComboBox::NoInsert);
  connect(this, &QComboBox::editTextChanged, this, [this] { storedSinceEdit_ = false; });
}

THistoryCombo::~THistoryCombo() {
  if (loaded_ && !storedSinceEdit_) SaveHistory();
}

void THistoryCombo::SetLoadFileValue(int value) {
  if (value >= ltLoadSelfIni && value <= ltOwnerInsert) loadFile_ = TLoadType(value);
}

QStringList THistoryCombo::Entries() const {
  QStringList entries;
  entries.reserve(count());
  for (int i = 0; i < count(); ++i) entries << itemText(i);
  return entries;
}

void THistoryCombo::SetEntries(const QStringList& entries) {
  // Filling an empty editable combo selects its first item and so replaces
  // the typed text; the text belongs to the user (or the owner's default).
  const QString text = currentText();
  const bool blocked = blockSignals(true);
  clear();
  addItems(entries);
  setCurrentIndex(-1);
  setEditText(text);
  blockSignals(blocked);
}

QString THistoryCombo::HistoryPath() const {
  switch (loadFile_) {
    case ltLoadSelfIni:
      return AppDir() + AppExeName() + QStringLiteral(".ini");
    case ltLoadIni:
    case ltLoadFromFile:
      if (fileName_.isEmpty()) return QString();
      return QDir::cleanPath(QDir(AppDir()).absoluteFilePath(fileName_));
    case ltOwnerInsert:
      break;
  }
  return QString();
}

bool THistoryCombo::Fail(const QString& message, QString* errorMessage) {
  if (errorMessage) *errorMessage = message;
  emit HistoryFailed(message);
  return false;
}

void THistoryCombo::showEvent(QShowEvent* event) {
  QComboBox::showEvent(event);
  // By now the owner has built its labels and named what it wanted to.
  if (accessibleName().isEmpty()) TakeNameFromLabel();
  if (!loadTried_) LoadHistory();
}

void THistoryCombo::TakeNameFromLabel() {
  for (QLabel* label : window()->findChildren<QLabel*>()) {
    if (label->buddy() == this && !CaptionAsName(label->text()).isEmpty()) {
      NameByLabel(*label, *this);
      return;
    }
  }
  setAccessibleName(QStringLiteral("入力履歴"));
}

bool THistoryCombo::LoadHistory(QString* errorMessage) {
  loadTried_ = true;
  loaded_ = true;
  storedSinceEdit_ = false;
  unreadablePath_.clear();
  if (loadFile_ == ltOwnerInsert) {
    if (onNeedLoad_) onNeedLoad_(*this);
    return true;
  }
  const QString path = HistoryPath();
  if (path.isEmpty()) {
    SetEntries({});
    return true;
  }
  return loadFile_ == ltLoadFromFile ? LoadFromText(path, errorMessage) : LoadFromIni(path, errorMessage);
}

bool THistoryCombo::LoadFromIni(const QString& path, QString* errorMessage) {
  TIniFile ini(path);
  if (const TIniRead read = ini.Load(); !read) {
    SetEntries({});
    unreadablePath_ = path;
    return Fail(QStringLiteral("履歴ファイル「%1」を読み込めません。\r\n%2").arg(Shown(path), read.reason), errorMessage);
  }
  SetEntries(ini.ReadStrings(section_, key_));
  return true;
}

bool THistoryCombo::LoadFromText(const QString& path, QString* errorMessage) {
  const QFileInfo info(path);
  if (!info.exists() && !info.isSymLink()) {
    SetEntries({});
    return true;
  }
  const TFileBytes read = ReadFileBytes(path);
  if (!read) {
    SetEntries({});
    unreadablePath_ = path;
    return Fail(QStringLiteral("履歴ファイル「%1」を読み込めません。\r\n%2").arg(Shown(path), read.reason), errorMessage);
  }
  const QByteArray& bytes = read.value;
  SetEntries(SplitLines(Cp932::Decode(bytes)));
  return true;
}

bool THistoryCombo::SaveHistory(QString* errorMessage) {
  // Storing entries that were never loaded would replace the history with
  // the one text typed here.
  if (!loadTried_ && !LoadHistory(errorMessage)) return false;
  QStringList entries = Entries();
  if (AddToHistory(entries, currentText(), topOfNew_, historyCount_)) SetEntries(entries);
  // A store that failed is tried again when the combo is destroyed.
  storedSinceEdit_ = Store(errorMessage);
  return storedSinceEdit_;
}

bool THistoryCombo::Store(QString* errorMessage) {
  if (loadFile_ == ltOwnerInsert) {
    if (onNeedSave_) onNeedSave_(*this);
    return true;
  }
  const QString path = HistoryPath();
  if (path.isEmpty())
    return Fail(QStringLiteral("履歴を保存するファイルが指定されていません。"), errorMessage);
  if (path == unreadablePath_) {
    // What the file holds was never read; writing would replace it.
    return Fail(QStringLiteral("履歴ファイル「%1」は読み込めなかったため、上書きしませんでした。").arg(Shown(path)),
                errorMessage);
  }
  if (loadFile_ == ltLoadSelfIni) {
    // The program's own folder does not exist before its first write.
    MakePrivateFolder(QFileInfo(path).absolutePath());
  }
  return loadFile_ == ltLoadFromFile ? StoreToText(path, errorMessage) : StoreToIni(path, errorMessage);
}

bool THistoryCombo::StoreToIni(const QString& path, QString* errorMessage) {
  const QStringList entries = Entries();
  bool named = true;
  const TIniUpdate written =
      TIniFile::Update(path, [&](TIniFile& ini) { named = ini.WriteStrings(section_, key_, entries); });
  if (!written)
    return Fail(QStringLiteral("履歴を保存できませんでした。\r\n%1").arg(written.message), errorMessage);
  if (!named) {
    return Fail(QStringLiteral("履歴のセクション名「%1」またはキー名「%2」はINIファイルに書けません。").arg(section_, key_),
                errorMessage);
  }
  return true;
}

bool THistoryCombo::StoreToText(const QString& path, QString* errorMessage) {
  const QByteArray bytes = Cp932::FileBytes(Entries().join(u'\n'), Cp932::TLastLineEnd::Always);
  if (const TResult written = WriteFileAtomically(path, bytes); !written)
    return Fail(QStringLiteral("履歴を保存できませんでした。\r\n%1").arg(written.message), errorMessage);
  return true;
}

void HistoryListsNeedLoad(THistoryCombo& combo, THistoryLists* lists) {
  const THistoryLists& from = lists ? *lists : HistoryLists();
  combo.SetEntries(from[combo.Tag()]);
}

void HistoryListsNeedSave(THistoryCombo& combo, THistoryLists* lists) {
  THistoryLists& to = lists ? *lists : HistoryLists();
  to[combo.Tag()] = combo.Entries();
}

void UseHistoryList(THistoryCombo& combo, int tag, THistoryLists* lists) {
  combo.SetLoadFile(ltOwnerInsert);
  combo.SetTag(tag);
  combo.SetOnNeedLoad([lists](THistoryCombo& c) { HistoryListsNeedLoad(c, lists); });
  combo.SetOnNeedSave([lists](THistoryCombo& c) { HistoryListsNeedSave(c, lists); });
}
