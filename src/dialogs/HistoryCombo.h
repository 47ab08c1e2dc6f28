#pragma once
// A combo box (free text with a drop-down list) that remembers what was
// typed into it.
//
// Life of the entries: they are loaded when the combo is first shown (or
// earlier, when the owner calls LoadHistory), and when the combo is
// destroyed its current text joins them through AddToHistory and they are
// stored.  So a dialog closed with Cancel still records its texts.  Loading
// at the first show, rather than in the constructor, lets the owner set the
// tag, the load type and the callbacks right after creating the combo, the
// way it sets any other property, without a separate "now load" call.
//
// Where the entries come from and go to (LoadFile):
//  ltLoadSelfIni   the INI file named like the executable with ".ini", in
//                  the program's own folder (AppDir), as one comma text under
//                  Section / Key;
//  ltLoadIni       the INI file FileName, same layout;
//  ltLoadFromFile  the text file FileName, one entry per line; loaded only
//                  when it exists;
//  ltOwnerInsert   the owner's callbacks OnNeedLoad / OnNeedSave (nothing is
//                  loaded or stored while they are not set).
// Files are code page 932 with CR LF.  An INI file is read afresh and only
// Section / Key changed when storing, so everything else in it is kept.  A
// relative FileName is taken relative to AppDir.
//
// A combo that was never loaded (never shown) stores nothing: its empty
// entries would otherwise replace the history.
//
// Failures: a combo has no window of its own for messages, and storing
// happens while it is destroyed, so nothing is shown from here.  A failed
// load or store leaves the file as it was and emits HistoryFailed with a
// Japanese message; an owner that wants to tell the user calls SaveHistory
// itself before destroying the combo (false and the message) or connects
// HistoryFailed to an object that outlives it.

#include <QComboBox>
#include <QString>
#include <QStringList>

#include <functional>

class THistoryLists;

enum TLoadType { ltLoadSelfIni, ltLoadIni, ltLoadFromFile, ltOwnerInsert };

class THistoryCombo : public QComboBox {
  Q_OBJECT
  Q_PROPERTY(int LoadFile READ LoadFileValue WRITE SetLoadFileValue)
  Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)
  Q_PROPERTY(QString Section READ Section WRITE SetSection)
  Q_PROPERTY(QString Key READ Key WRITE SetKey)
  Q_PROPERTY(int HistoryCount READ HistoryCount WRITE SetHistoryCount)
  Q_PROPERTY(bool TopOfNew READ TopOfNew WRITE SetTopOfNew)
  Q_PROPERTY(int Tag READ Tag WRITE SetTag)

 public:
  // The owner's load and save events; they receive the combo.  They may run
  // while the owner itself is being destroyed (its child combos go last),
  // so they must use the combo they are given, never the owner's members.
  using TNotify = std::function<void(THistoryCombo&)>;

  // The characters the box has room for at least, whatever its entries.
  static constexpr int kShownChars = 20;

  explicit THistoryCombo(QWidget* parent = nullptr);
  ~THistoryCombo() override;

  TLoadType LoadFile() const { return loadFile_; }
  void SetLoadFile(TLoadType type) { loadFile_ = type; }
  const QString& FileName() const { return fileName_; }
  void SetFileName(const QString& name) { fileName_ = name; }
  const QString& Section() const { return section_; }
  void SetSection(const QString& section) { section_ = section; }
  const QString& Key() const { return key_; }
  void SetKey(const QString& key) { key_ = key; }
  // The limit handed to AddToHistory (0: none).
  int HistoryCount() const { return historyCount_; }
  void SetHistoryCount(int count) { historyCount_ = count < 0 ? 0 : count; }
  // Handed to AddToHistory as moveToFront.
  bool TopOfNew() const { return topOfNew_; }
  void SetTopOfNew(bool on) { topOfNew_ = on; }
  // Free for the owner; the standard handlers take it as the list number.
  int Tag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }

  void SetOnNeedLoad(TNotify handler) { onNeedLoad_ = std::move(handler); }
  void SetOnNeedSave(TNotify handler) { onNeedSave_ = std::move(handler); }
  const TNotify& OnNeedLoad() const { return onNeedLoad_; }
  const TNotify& OnNeedSave() const { return onNeedSave_; }

  // The drop-down's items, in order.  Setting them keeps the typed text.
  QStringList Entries() const;
  void SetEntries(const QStringList& entries);

  // The path LoadFile and FileName name (empty for ltOwnerInsert).
  QString HistoryPath() const;

  // Fills the entries as LoadFile says; runs by itself at the first show.
  // The typed text stays.  False (with the message, also emitted) when a
  // file exists but cannot be read; the entries are then empty and that
  // file is not overwritten later.
  bool LoadHistory(QString* errorMessage = nullptr);
  bool IsLoaded() const { return loaded_; }

  // Adds the current text with AddToHistory and stores the entries as
  // LoadFile says; runs by itself when the combo is destroyed, unless it ran
  // successfully since the text last changed.  Called before any load, it
  // loads first.  False (with the message, also emitted) when the file could
  // not be written; the file is then as it was, the entries stay in the
  // combo and the destructor tries once more.
  bool SaveHistory(QString* errorMessage = nullptr);

 signals:
  void HistoryFailed(const QString& message);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  int LoadFileValue() const { return int(loadFile_); }
  void SetLoadFileValue(int value);
  bool Fail(const QString& message, QString* errorMessage);
  bool Store(QString* errorMessage);
  bool LoadFromIni(const QString& path, QString* errorMessage);
  bool LoadFromText(const QString& path, QString* errorMessage);
  bool StoreToIni(const QString& path, QString* errorMessage);
  bool StoreToText(const QString& path, QString* errorMessage);
  void TakeNameFromLabel();

  TLoadType loadFile_ = ltOwnerInsert;
  QString fileName_;
  QString section_ = QStringLiteral("EnumLog");
  QString key_ = QStringLiteral("HistoryCombo");
  int historyCount_ = 10;
  bool topOfNew_ = false;
  int tag_ = 0;
  TNotify onNeedLoad_;
  TNotify onNeedSave_;

  bool loadTried_ = false;   // the first show loads only once
  bool loaded_ = false;      // something may be stored
  bool storedSinceEdit_ = false;
  QString unreadablePath_;   // a file that existed but could not be read
};

// The standard owner handlers for the seven process-wide history lists
// (|lists|, HistoryLists() when null): loading makes the entries a copy of
// the list whose number is the combo's tag, storing makes that list a copy
// of the entries.  The tag is read at the moment of loading or storing.
void HistoryListsNeedLoad(THistoryCombo& combo, THistoryLists* lists = nullptr);
void HistoryListsNeedSave(THistoryCombo& combo, THistoryLists* lists = nullptr);

// Hooks both handlers to |combo| (and sets ltOwnerInsert and |tag|): the one
// call a dialog makes for each of its history boxes.
void UseHistoryList(THistoryCombo& combo, int tag, THistoryLists* lists = nullptr);
