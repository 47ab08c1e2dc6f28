#include "dialogs/AboutDlg.h"

#include "common/Prompt.h"
#include "platform/Fonts.h"
#include "platform/VersionInfo.h"
#include "vad/VAD.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

const QString TOrlentaVersionDialog::kLoading = QStringLiteral("読み込み中...");

namespace {

// The gradient box behind the three blocks.
class TGradientBox : public QWidget {
 public:
  explicit TGradientBox(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("GradientBox")); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
    gradient.setColorAt(0, QColor(0xFF, 0xFF, 0xFF));
    gradient.setColorAt(1, QColor(0xC8, 0xD8, 0xF0));
    p.fillRect(rect(), gradient);
  }
};

// A small drawn icon: a rounded square in |colour| with a letter.
QPixmap BlockIcon(QChar letter, const QColor& colour) {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(colour);
  p.setPen(colour.darker(140));
  p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
  QFont font = JapaneseFont(UiFontName(), 18);
  font.setBold(true);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, QString(letter));
  return pixmap;
}

}  // namespace

std::optional<QString> TOrlentaVersionDialog::ProgramVersionValue(const QString& name) {
  static const std::pair<const char*, QString (*)()> kValues[] = {
      {"ProductName", VersionInfo::ProductName},   {"ProductVersion", VersionInfo::ProductVersion},
      {"LegalCopyright", VersionInfo::LegalCopyright}, {"Comments", VersionInfo::Comments},
      {"ホームページ", VersionInfo::HomePage},       {"ホームページ2", VersionInfo::SecondHomePage},
      {"メールアドレス", VersionInfo::MailAddress},
  };
  for (const auto& [key, value] : kValues)
    if (name == QString::fromUtf8(key)) return value();
  return std::nullopt;
}

TOrlentaVersionDialog::TOrlentaVersionDialog(QWidget* parent, TVersionSource source)
    : QDialog(parent), source_(source ? std::move(source) : TVersionSource(&ProgramVersionValue)) {
  setObjectName(QStringLiteral("OrlentaVersionDialog"));
  setWindowTitle(QStringLiteral("バージョン情報"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(512, 265);

  auto* box = new TGradientBox(this);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(box);

  auto icon = [this](const char* name, QChar letter, const QColor& colour, const QString& accessible) {
    auto* label = new QLabel(this);
    label->setObjectName(QString::fromLatin1(name));
    label->setPixmap(BlockIcon(letter, colour));
    label->setAccessibleName(accessible);
    return label;
  };

  // Orlenta.
  ProgramIcon = icon("ProgramIcon", u'O', QColor(0x30, 0x60, 0xB0), QStringLiteral("Orlentaのアイコン"));
  ProductName = Text("ProductName", kLoading);
  QFont bold = ProductName->font();
  bold.setBold(true);
  ProductName->setFont(bold);
  Version = Text("Version", kLoading);
  Copyright = Text("Copyright", kLoading);
  // The links are made in the order they read, which is the order Tab
  // visits them.
  URL = Link("URL", kLoading, QString());
  MailAddr = Link("MailAddr", kLoading, QString());
  URL2 = Link("URL2", kLoading, QString());
  Comment = Text("Comment", kLoading);
  Comment->setAlignment(Qt::AlignCenter);

  // Zelmo: the program Orlenta writes for.
  ZelmoIcon = icon("ZelmoIcon", u'Z', QColor(0x40, 0x90, 0x50), QStringLiteral("Zelmoのアイコン"));
  ZelmoProductName = Text("ZelmoProductName", QStringLiteral("Zelmo 音楽記述言語プレイヤー"));
  ZelmoProductName->setFont(bold);
  ZelmoCopyright = Text("ZelmoCopyright", QStringLiteral("Copyright (C) Zelmo の作者"));
  ZelmoURL = Link("ZelmoURL", QStringLiteral("https://zelmo.example.net/"), QStringLiteral("https://zelmo.example.net/"));
  ZelmoMailAddr = Link("ZelmoMailAddr", QStringLiteral("zelmo@example.net"), QStringLiteral("mailto:zelmo@example.net"));

  // VAD: the script engine.
  VADIcon = icon("VADIcon", u'V', QColor(0xA0, 0x50, 0x30), QStringLiteral("VADのアイコン"));
  VADProduct = Text("VADProduct", QStringLiteral("VAD(DiviZivova for Application)"));
  VADProduct->setFont(bold);
  VADVersion = Text("VADVersion", kLoading);
  VADCopyright = Text("VADCopyright", QStringLiteral("Copyright (C) The Orlenta developers"));
  PPAURL = Link("PPAURL", QStringLiteral("https://orlenta.example.org/vad/"),
                QStringLiteral("https://orlenta.example.org/vad/"));

  OK = new QPushButton(QStringLiteral("OK"), this);
  OK->setObjectName(QStringLiteral("OK"));
  OK->setDefault(true);
  connect(OK, &QPushButton::clicked, this, &QDialog::accept);

  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(12, 10, 12, 10);
  grid->setHorizontalSpacing(10);
  grid->setVerticalSpacing(1);
  int row = 0;
  grid->addWidget(ProgramIcon, row, 0, 4, 1, Qt::AlignTop);
  grid->addWidget(ProductName, row, 1);
  grid->addWidget(Version, row++, 2);
  grid->addWidget(Copyright, row++, 1, 1, 2);
  auto* links = new QHBoxLayout;
  links->setSpacing(16);
  links->addWidget(URL);
  links->addWidget(MailAddr);
  links->addStretch();
  grid->addLayout(links, row++, 1, 1, 2);
  grid->addWidget(URL2, row++, 1, 1, 2);
  grid->addWidget(Comment, row++, 0, 1, 3);
  // The gaps between the blocks take the box's spare height, so the three
  // blocks spread over it and OK sits at the bottom.
  grid->setRowMinimumHeight(row, 8);
  grid->setRowStretch(row++, 1);
  grid->addWidget(ZelmoIcon, row, 0, 3, 1, Qt::AlignTop);
  grid->addWidget(ZelmoProductName, row++, 1, 1, 2);
  grid->addWidget(ZelmoCopyright, row++, 1, 1, 2);
  auto* zelmoLinks = new QHBoxLayout;
  zelmoLinks->setSpacing(16);
  zelmoLinks->addWidget(ZelmoURL);
  zelmoLinks->addWidget(ZelmoMailAddr);
  zelmoLinks->addStretch();
  grid->addLayout(zelmoLinks, row++, 1, 1, 2);
  grid->setRowMinimumHeight(row, 8);
  grid->setRowStretch(row++, 1);
  grid->addWidget(VADIcon, row, 0, 3, 1, Qt::AlignTop);
  grid->addWidget(VADProduct, row, 1);
  grid->addWidget(VADVersion, row++, 2);
  grid->addWidget(VADCopyright, row++, 1, 1, 2);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(PPAURL);
  bottom->addStretch();
  bottom->addWidget(OK);
  grid->addLayout(bottom, row++, 1, 1, 2);
  grid->setColumnStretch(1, 1);
}

QLabel* TOrlentaVersionDialog::Text(const char* name, const QString& text) {
  auto* label = new QLabel(text, this);
  label->setObjectName(QString::fromLatin1(name));
  label->setTextFormat(Qt::PlainText);
  label->setAccessibleName(text);
  return label;
}

QLabel* TOrlentaVersionDialog::Link(const char* name, const QString& text, const QString& target) {
  auto* label = new QLabel(this);
  label->setObjectName(QString::fromLatin1(name));
  label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  label->setOpenExternalLinks(false);
  connect(label, &QLabel::linkActivated, this, &TOrlentaVersionDialog::MailAddrClick);
  SetLink(label, text, target);
  return label;
}

void TOrlentaVersionDialog::SetLink(QLabel* label, const QString& caption, const QString& target) {
  if (target.isEmpty()) {
    label->setTextFormat(Qt::PlainText);
    label->setText(caption);
  } else {
    label->setTextFormat(Qt::RichText);
    label->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(target.toHtmlEscaped(), caption.toHtmlEscaped()));
  }
  label->setAccessibleName(caption);
  label->setToolTip(target);
}

void TOrlentaVersionDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (started_) return;
  started_ = true;
  if (QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  // Shown with "読み込み中..." first; the values follow after half a second
  // without holding up the window.
  QPointer<TOrlentaVersionDialog> self(this);
  auto fill = [self] {
    if (self) self->FillLabels();
  };
  if (FillScheduler()) FillScheduler()(kFillDelayMs, this, fill);
  else QTimer::singleShot(kFillDelayMs, this, fill);
}

TOrlentaVersionDialog::TFillScheduler& TOrlentaVersionDialog::FillScheduler() {
  static TFillScheduler scheduler;
  return scheduler;
}

void TOrlentaVersionDialog::SetFillScheduler(TFillScheduler scheduler) { FillScheduler() = std::move(scheduler); }

void TOrlentaVersionDialog::FillLabels() {
  filled_ = true;
  auto value = [this](const char* name) -> std::optional<QString> {
    std::optional<QString> v = source_(QString::fromUtf8(name));
    if (!v)
      InformBox(QStringLiteral("QueryVersionInfo:指定されたバージョン情報「%1」が見つかりません。").arg(QString::fromUtf8(name)),
                TPromptKind::Error);
    return v;
  };
  auto fill = [](QLabel* label, const QString& text) {
    label->setText(text);
    label->setAccessibleName(text);
  };
  const auto product = value("ProductName");
  if (!product) return;
  fill(ProductName, *product);
  const auto version = value("ProductVersion");
  if (!version) return;
  fill(Version, QStringLiteral("バージョン ") + *version);
  const auto copyright = value("LegalCopyright");
  if (!copyright) return;
  fill(Copyright, *copyright);
  const auto home = value("ホームページ");
  if (!home) return;
  SetLink(URL, *home, *home);
  const auto home2 = value("ホームページ2");
  if (!home2) return;
  SetLink(URL2, *home2, *home2);
  const auto mail = value("メールアドレス");
  if (!mail) return;
  SetLink(MailAddr, *mail, QStringLiteral("mailto:") + *mail);
  const auto comments = value("Comments");
  if (!comments) return;
  fill(Comment, *comments);
  fill(VADVersion, QStringLiteral("バージョン %1").arg(TDiviZivova::Version() / 100.0, 0, 'g'));
}

void TOrlentaVersionDialog::MailAddrClick(const QString& target) {
  QDesktopServices::openUrl(QUrl(target));
  accept();
}
