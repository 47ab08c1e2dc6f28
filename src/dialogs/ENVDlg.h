#pragma once
// "作曲環境の設定": the author's data, the programs' paths, the MIDI device,
// the separator and key map, the Zelmo options and external players, the
// colours of the colouring and the editor's font, on four pages.  Every
// change is made on working copies (Values()); the caller applies them only
// when the dialog is confirmed with OK.

#include "dialogs/ENVSettings.h"
#include "dialogs/ENVValues.h"

#include <QDialog>

class QButtonGroup;
class QDialogButtonBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QComboBox;
class TColorCombo;
class TFontNameCombo;

class TOrlentaENVDialog : public QDialog {
  Q_OBJECT

 public:
  // |context| supplies the device list, the paths and the two small
  // dialogs; |values| are the working copies to start from.
  TOrlentaENVDialog(const TENVContext& context, const TENVValues& values, QWidget* parent = nullptr);

  // The working copies with everything the user changed.
  TENVValues Values() const;

  // The help topic of each page, in page order.
  static constexpr int kHelpTopics[4] = {30, 32, 34, 36};

  // Controls by their role names.
  QTabWidget* PageControl = nullptr;
  QLineEdit* Name = nullptr;
  QLineEdit* Addr = nullptr;
  QLineEdit* HP = nullptr;
  QTableWidget* PathList = nullptr;
  QComboBox* MIDIDevice = nullptr;
  // The MIDI keyboard's input port: "なし" first; each entry's data is the
  // port's name (empty for none).
  QComboBox* MIDIInput = nullptr;
  QLineEdit* SeparateChar = nullptr;
  QButtonGroup* UseKeymap = nullptr;
  QLineEdit* CustomPlayer = nullptr;
  QListWidget* CustomPlayerList = nullptr;
  QPushButton* CAdd = nullptr;
  QPushButton* CRemove = nullptr;
  QPushButton* CEdit = nullptr;
  QLineEdit* ZelmoDefault = nullptr;
  QListWidget* CustomOpen = nullptr;
  QPushButton* Add = nullptr;
  QPushButton* Remove = nullptr;
  QPushButton* Edit = nullptr;
  QListWidget* ColoringList = nullptr;
  QPushButton* SaveToFile = nullptr;
  QPushButton* LoadFromFile = nullptr;
  QListWidget* MembersList = nullptr;
  TColorCombo* ColorCombo = nullptr;
  TFontNameCombo* FontNames = nullptr;
  QSpinBox* FontSize = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* HelpBtn = nullptr;

  // The handlers, public so that tests and scripts reach the same paths as
  // the buttons.
  void HelpBtnClick();
  void PathListDblClick(int row);
  void ZelmoDefaultEllipsisClick();
  void AddClick();
  void RemoveClick();
  void EditClick();
  void CustomOpenClick();
  void CustomPlayerEllipsisClick();
  void CAddClick();
  void CRemoveClick();
  void CEditClick();
  void CustomPlayerListClick();
  void ColoringListClick();
  void MembersListClick();
  void ColorComboChange(int color);
  void SaveToFileClick();
  void LoadFromFileClick();

 private:
  QWidget* BuildSelfData();
  QWidget* BuildBasicProps();
  QWidget* BuildPlaysProp();
  QWidget* BuildColoringProps();
  void FillFromValues();
  void FillInputPorts();
  // The swatches of the colour entries and the member letters.
  void RefreshSwatches();
  // The shared steps of the two list groups.
  void AddEntry(QListWidget* list, bool option);
  void EditEntry(QListWidget* list, bool option);
  void RemoveEntry(QListWidget* list, QPushButton* remove, QPushButton* edit);
  bool RunEntryDialog(bool option, QString& entry, bool hideTitle);
  static QStringList Entries(const QListWidget* list);

  TENVContext context_;
  TENVValues values_;  // the colours live here while the dialog is open
};
