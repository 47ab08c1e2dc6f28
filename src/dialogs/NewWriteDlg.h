#pragma once
// The new-file dialog: the song's title and data, whether to write the
// comment header, the creation date and the editor line; the song data can
// be saved to and loaded from a basic-data file (".zbd").  Created for one
// use and freed; the three history boxes (lists 3, 4 and 5) record their
// texts however the dialog closes.

#include "dialogs/SongHeader.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class THistoryCombo;

class TNewWriteDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpTopic = 16;
  // List 5 is shared with the TEXT history of the special-syntax palette,
  // which keeps 20 entries; the arranger box must not cut it to 10.
  static constexpr int kArrangerHistoryCount = 20;

  explicit TNewWriteDialog(QWidget* parent = nullptr);

  // The entries of the genre list.
  static QStringList Genres();

  // The song data as the controls hold it, and back (the title, the header
  // switch and the date are left as they are by SetBasicData).
  TSongData Data() const;
  void SetBasicData(const TSongData& data);
  // The document OK starts.
  QString NewDocumentText() const { return SongHeader::NewDocumentText(Data()); }

  void SaveToFileClick();
  void LoadFromFileClick();
  void HelpBtnClick();

  QLineEdit* Title = nullptr;
  QGroupBox* SongData = nullptr;
  QCheckBox* OutPutHeader = nullptr;
  THistoryCombo* Composer = nullptr;
  THistoryCombo* Lylics = nullptr;
  THistoryCombo* Arranger = nullptr;
  QComboBox* Genre = nullptr;
  QLineEdit* MailAddress = nullptr;
  QLineEdit* URL = nullptr;
  QCheckBox* UseMakeDate = nullptr;
  QDateEdit* MakeDate = nullptr;
  QCheckBox* EditerTag = nullptr;
  QPushButton* SaveToFile = nullptr;
  QPushButton* LoadFromFile = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* HelpBtn = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PlaceHeaderSwitch();

  bool centred_ = false;
};
