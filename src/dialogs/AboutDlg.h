#pragma once
// The about box: three blocks of credits over a gradient — Orlenta itself
// (from the program's version information), the Zelmo program Orlenta
// serves, and the VAD script engine.  The labels filled from the version
// information read "読み込み中..." until half a second after the box is
// shown; the window keeps painting meanwhile.  A click on a link label
// opens its web page or starts a mail, and closes the box.

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

class TOrlentaVersionDialog : public QDialog {
  Q_OBJECT
 public:
  // A value of the version information by its name ("ProductName",
  // "ProductVersion", "LegalCopyright", "Comments", "ホームページ",
  // "ホームページ2", "メールアドレス"); nullopt when the information lacks it.
  using TVersionSource = std::function<std::optional<QString>(const QString& name)>;

  static constexpr int kFillDelayMs = 500;
  static const QString kLoading;  // "読み込み中..."

  explicit TOrlentaVersionDialog(QWidget* parent = nullptr, TVersionSource source = {});

  // How the fill waits for its |ms|: a single-shot timer on |dialog| unless
  // a scheduler is set (the tests run the fill when they choose; {} puts the
  // timer back).
  using TFillScheduler = std::function<void(int ms, QObject* dialog, std::function<void()> fill)>;
  static void SetFillScheduler(TFillScheduler scheduler);

  // The program's own version information.
  static std::optional<QString> ProgramVersionValue(const QString& name);

  // Fills the Orlenta block and the VAD version (FormShow does it after the
  // delay).  A missing value is reported ("QueryVersionInfo:" and the
  // reason) and the labels not filled by then keep "読み込み中...".
  void FillLabels();
  // Opens |target| (a web page, or a mail address with "mailto:") and
  // closes the box.
  void MailAddrClick(const QString& target);
  bool Filled() const { return filled_; }

  // The Orlenta block.
  QLabel* ProgramIcon = nullptr;
  QLabel* ProductName = nullptr;
  QLabel* Version = nullptr;
  QLabel* Copyright = nullptr;
  QLabel* URL = nullptr;
  QLabel* URL2 = nullptr;
  QLabel* MailAddr = nullptr;
  QLabel* Comment = nullptr;
  // The Zelmo block.
  QLabel* ZelmoIcon = nullptr;
  QLabel* ZelmoProductName = nullptr;
  QLabel* ZelmoCopyright = nullptr;
  QLabel* ZelmoMailAddr = nullptr;
  QLabel* ZelmoURL = nullptr;
  // The VAD block.
  QLabel* VADIcon = nullptr;
  QLabel* VADProduct = nullptr;
  QLabel* VADVersion = nullptr;
  QLabel* VADCopyright = nullptr;
  QLabel* PPAURL = nullptr;
  QPushButton* OK = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QLabel* Text(const char* name, const QString& text);
  QLabel* Link(const char* name, const QString& text, const QString& target);
  static void SetLink(QLabel* label, const QString& caption, const QString& target);
  static TFillScheduler& FillScheduler();

  TVersionSource source_;
  bool started_ = false;
  bool filled_ = false;
};
