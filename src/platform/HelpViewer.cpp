#include "platform/HelpViewer.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

// Resources of a static library must be registered by hand.
static void InitHelpResources() { Q_INIT_RESOURCE(help); }

namespace {

struct Topic {
  int number;
  const char* page;
};

// Topics of the dialogs that ask for help.  Pages for the dialogs still to
// come get their entries with those dialogs.
constexpr Topic kTopics[] = {
    {16, "qrc:/help/NewFile.html"},
    {18, "qrc:/help/Search.html"},
    {52, "qrc:/help/script/ScriptEditor.html"},
    {30, "qrc:/help/Settings.html#personal"},
    {32, "qrc:/help/Settings.html#basic"},
    {34, "qrc:/help/Settings.html#play"},
    {36, "qrc:/help/Settings.html#coloring"},
};

}  // namespace

QUrl THelpViewer::ContentsUrl(Book book) {
  return QUrl(book == Book::Orlenta ? QStringLiteral("qrc:/help/index.html")
                                    : QStringLiteral("qrc:/help/script/ScriptRef.html"));
}

QUrl THelpViewer::TopicUrl(int topic) {
  for (const Topic& t : kTopics)
    if (t.number == topic) return QUrl(QString::fromLatin1(t.page));
  return ContentsUrl(Book::Orlenta);
}

THelpViewer::THelpViewer(QWidget* owner) : QWidget(owner, Qt::Window) {
  static const bool registered = (InitHelpResources(), true);
  Q_UNUSED(registered);
  setObjectName(QStringLiteral("HelpViewer"));
  setWindowTitle(QStringLiteral("Orlentaのヘルプ"));
  resize(640, 520);
  browser_ = new QTextBrowser(this);
  browser_->setObjectName(QStringLiteral("HelpBrowser"));
  browser_->setOpenLinks(true);
  browser_->setOpenExternalLinks(true);
  auto* back = new QPushButton(QStringLiteral("戻る(&B)"), this);
  auto* forward = new QPushButton(QStringLiteral("進む(&F)"), this);
  auto* contents = new QPushButton(QStringLiteral("目次(&C)"), this);
  auto* close = new QPushButton(QStringLiteral("閉じる"), this);
  connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
  connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
  connect(browser_, &QTextBrowser::backwardAvailable, back, &QWidget::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward, &QWidget::setEnabled);
  connect(contents, &QPushButton::clicked, this, [this] { browser_->setSource(ContentsUrl(Book::Orlenta)); });
  connect(close, &QPushButton::clicked, this, &QWidget::close);
  connect(browser_, &QTextBrowser::sourceChanged, this,
          [this] { setWindowTitle(browser_->documentTitle().isEmpty() ? QStringLiteral("Orlentaのヘルプ")
                                                                       : browser_->documentTitle()); });
  back->setEnabled(false);
  forward->setEnabled(false);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(back);
  buttons->addWidget(forward);
  buttons->addWidget(contents);
  buttons->addStretch();
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(browser_);
}

THelpViewer* THelpViewer::ShowPage(QWidget* owner, const QUrl& url) {
  THelpViewer* viewer = owner ? owner->findChild<THelpViewer*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
  if (!viewer) viewer = new THelpViewer(owner);
  viewer->browser_->setSource(url);
  viewer->show();
  viewer->raise();
  viewer->activateWindow();
  return viewer;
}

THelpViewer* THelpViewer::ShowContents(QWidget* owner, Book book) { return ShowPage(owner, ContentsUrl(book)); }

THelpViewer* THelpViewer::ShowTopic(QWidget* owner, int topic) { return ShowPage(owner, TopicUrl(topic)); }
