#pragma once
// The effects palette: a member declaration, an instrument, a drum, the
// members to align, one of six plain effects with its value, or one of
// three special effects with three parameters, each put in front of the
// editor's selection by the "…" button of its row (the instrument also
// behind it).  A small diagram shows the special effect being set up.
// Every control starts from its designed state: nothing is stored.

#include <QFrame>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class TNuvoEdit;
class TSpEffectArea;

class TMembersTab : public QFrame {
  Q_OBJECT

 public:
  explicit TMembersTab(TNuvoEdit* edit, QWidget* parent = nullptr);

  // Fills the member, instrument and drum lists and selects their first
  // entries; the page calls it once, right after making the palette.
  void InitLists();

  // The special-effect text of the controls ("R=64.64.64").
  QString GetSpEffectText() const;

  QComboBox* CallMember = nullptr;
  QComboBox* Instruments = nullptr;
  QComboBox* Drams = nullptr;
  QLineEdit* Timings = nullptr;
  QComboBox* EffecList = nullptr;
  QSlider* Effect = nullptr;
  QLabel* EVisi = nullptr;
  QComboBox* SpEffecList = nullptr;
  QSlider* SpEffec1 = nullptr;
  QSlider* SpEffec2 = nullptr;
  QSlider* SpEffec3 = nullptr;
  QCheckBox* SpE1Opt = nullptr;
  QCheckBox* SpE2Opt = nullptr;
  QCheckBox* SpE3Opt = nullptr;
  TSpEffectArea* SpEfc = nullptr;
  QPushButton* DefaulValue = nullptr;
  QPushButton* SetMember = nullptr;
  QPushButton* SetInst = nullptr;
  QPushButton* SetDram = nullptr;
  QPushButton* SetTiming = nullptr;
  QPushButton* SetEffect = nullptr;
  QPushButton* SetSpEffect = nullptr;

 private:
  void BuildControls();
  QPushButton* MakeSetButton(const char* name, int tag, const QString& what);
  QSlider* MakeBar(const char* name, const QString& accessibleName);
  void SetClick(int tag);
  void RewriteEvisi();
  void RewriteSpMeater();
  void DefaulValueClick();
  void ReturnFocus();

  TNuvoEdit* edit_;
};
