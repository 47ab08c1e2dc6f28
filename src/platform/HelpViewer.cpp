#include "platform/HelpViewer.h"

#include "platform/HelpIndex.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>
#include <QVBoxLayout>

// Resources of a static library must be registered by hand.
static void InitHelpResources() { Q_INIT_RESOURCE(help); }

namespace {

struct Topic {
  int number;
  const char* page;
};

// Topics of the dialogs that ask for help by number.
constexpr Topic kTopics[] = {
    {16, "qrc:/help/NewFile.html"},
    {18, "qrc:/help/Search.html"},
    {52, "qrc:/help/script/ScriptEditor.html"},
    {30, "qrc:/help/Settings.html#personal"},
    {32, "qrc:/help/Settings.html#basic"},
    {34, "qrc:/help/Settings.html#play"},
    {36, "qrc:/help/Settings.html#coloring"},
};

// The settings dialog's pages, in tab order, ask for these topics.
constexpr int kSettingsTopics[] = {30, 32, 34, 36};

struct WindowPage {
  const char* objectName;
  const char* page;
};

// The windows, palette pages and dialogs by their object names, and the
// page F1 opens for each.  The nearest named one around the focus wins.
constexpr WindowPage kWindowPages[] = {
    {"KeyPallete", "qrc:/help/PalettePiano.html"},
    {"PropertyPallete", "qrc:/help/PaletteSound.html"},
    {"InsertPallete", "qrc:/help/PaletteInsert.html"},
    {"EffectsPallete", "qrc:/help/PaletteEffects.html"},
    {"EffecExPallete", "qrc:/help/PaletteSyntax.html"},
    {"FontDialog", "qrc:/help/PaletteSyntax.html#font"},
    {"TextWipeDialog", "qrc:/help/PaletteSyntax.html#wipe"},
    {"InstViewer", "qrc:/help/Viewers.html#inst"},
    {"DramViewer", "qrc:/help/Viewers.html#drum"},
    {"NewWriteDialog", "qrc:/help/NewFile.html"},
    {"SearchDialog", "qrc:/help/Search.html"},
    {"ReplaceDialog", "qrc:/help/Search.html#replace"},
    {"JumpLine", "qrc:/help/Status.html#goto"},
    {"PPAScriptEditor", "qrc:/help/script/ScriptEditor.html"},
    {"CmdOptionDialog", "qrc:/help/Play.html#options"},
    {"PlayerPathInput", "qrc:/help/Players.html#list"},
    {"OpenDlgSupport", "qrc:/help/File.html#preview"},
    {"OrlentaVersionDialog", "qrc:/help/index.html"},
    {"HelpViewer", "qrc:/help/Help.html"},
    {"OrlentaMainForm", "qrc:/help/index.html"},
};

const char* const kMainForm = "OrlentaMainForm";
const char* const kSettingsDialog = "OrlentaENVDialog";

// The page of |w| itself, or empty.
QString PageOf(const QWidget* w) {
  const QString name = w->objectName();
  if (name == QLatin1String(kSettingsDialog)) {
    // The dialog's help follows its page; so does F1.
    const auto* pages = w->findChild<const QTabWidget*>();
    const int index = pages ? pages->currentIndex() : 0;
    return THelpViewer::TopicUrl(kSettingsTopics[index >= 0 && index < 4 ? index : 0]).toString();
  }
  for (const WindowPage& p : kWindowPages)
    if (name == QLatin1String(p.objectName)) return QString::fromLatin1(p.page);
  // A tab bar or tab widget with the focus speaks for its current page.
  if (const auto* tabs = qobject_cast<const QTabWidget*>(w); tabs && tabs->currentWidget())
    return PageOf(tabs->currentWidget());
  return QString();
}

// The nearest page around |w|, and whether it is only the main window's.
QString NearestPage(const QWidget* w, bool* generic) {
  for (; w; w = w->parentWidget()) {
    const QString page = PageOf(w);
    if (!page.isEmpty()) {
      *generic = w->objectName() == QLatin1String(kMainForm);
      return page;
    }
  }
  *generic = true;
  return QString();
}

// |w| is |ancestor| or inside it, also in a window of its own (a dialog's
// help window).
bool Within(const QWidget* ancestor, const QWidget* w) {
  for (; w; w = w->parentWidget())
    if (w == ancestor) return true;
  return false;
}

// F1 where no shortcut took it: a modal dialog, a viewer, a palette's
// dialog.  The main window's help item takes it before it gets here.
class THelpKey : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier) return false;
    if (static_cast<QWidget*>(watched)->window()->windowType() == Qt::Popup) return false;
    THelpViewer::ShowContextHelp(static_cast<QWidget*>(watched)->window());
    return true;
  }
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

QUrl THelpViewer::ContextUrl(const QWidget* focus, const QWidget* pointer) {
  bool generic = true;
  QString page = NearestPage(focus, &generic);
  if (generic && pointer && (!focus || pointer->window() == focus->window())) {
    // The editor has the focus nearly always: a palette the user points
    // at is what the question is about.
    bool pointerGeneric = true;
    const QString pointed = NearestPage(pointer, &pointerGeneric);
    if (!pointerGeneric) page = pointed;
  }
  return page.isEmpty() ? ContentsUrl(Book::Orlenta) : QUrl(page);
}

THelpViewer* THelpViewer::ShowContextHelp(QWidget* fallbackOwner) {
  QWidget* focus = QApplication::focusWidget();
  // An open menu has the focus while its item is chosen: the question is
  // about the window behind it.
  if (focus && focus->window()->windowType() == Qt::Popup) focus = nullptr;
  // A modal dialog is what the user is in, even before it has the focus;
  // its help window must be its own, which the dialog does not block.
  if (QWidget* modal = QApplication::activeModalWidget(); modal && !Within(modal, focus)) focus = modal;
  QWidget* owner = focus ? focus->window() : fallbackOwner;
  // The help window's own F1 stays in it.
  if (auto* viewer = qobject_cast<THelpViewer*>(owner)) {
    viewer->browser_->setSource(QUrl(QStringLiteral("qrc:/help/Help.html")));
    return viewer;
  }
  if (!owner) owner = fallbackOwner;
  return ShowPage(owner, ContextUrl(focus ? focus : fallbackOwner, QApplication::widgetAt(QCursor::pos())));
}

void THelpViewer::InstallF1Key() {
  static THelpKey* filter = nullptr;
  if (filter || !qApp) return;
  filter = new THelpKey(qApp);
  qApp->installEventFilter(filter);
}

const THelpIndex& THelpViewer::Index() {
  static const THelpIndex index = [] {
    InitHelpResources();
    THelpIndex built;
    built.LoadFolder(QStringLiteral(":/help"), QStringLiteral("qrc:/help/"));
    return built;
  }();
  return index;
}

THelpViewer::THelpViewer(QWidget* owner) : QWidget(owner, Qt::Window) {
  static const bool registered = (InitHelpResources(), true);
  Q_UNUSED(registered);
  setObjectName(QStringLiteral("HelpViewer"));
  setWindowTitle(QStringLiteral("Orlentaのヘルプ"));
  resize(1040, 680);
  browser_ = new QTextBrowser(this);
  browser_->setObjectName(QStringLiteral("HelpBrowser"));
  browser_->setAccessibleName(QStringLiteral("ヘルプのページ"));
  browser_->setOpenLinks(true);
  browser_->setOpenExternalLinks(true);

  navigation_ = new QTabWidget(this);
  navigation_->setObjectName(QStringLiteral("HelpNavigation"));
  navigation_->setAccessibleName(QStringLiteral("目次と検索"));
  contents_ = new QTreeWidget(navigation_);
  contents_->setObjectName(QStringLiteral("HelpContents"));
  contents_->setAccessibleName(QStringLiteral("目次"));
  contents_->setHeaderHidden(true);
  navigation_->addTab(contents_, QStringLiteral("目次(&O)"));

  auto* searchPage = new QWidget(navigation_);
  auto* searchLabel = new QLabel(QStringLiteral("調べる言葉(&W):"), searchPage);
  searchText_ = new QLineEdit(searchPage);
  searchText_->setObjectName(QStringLiteral("HelpSearchText"));
  searchText_->setAccessibleName(QStringLiteral("調べる言葉"));
  searchText_->setPlaceholderText(QStringLiteral("例: 鍵盤 シフト"));
  searchText_->setClearButtonEnabled(true);
  searchText_->setMaxLength(200);
  searchLabel->setBuddy(searchText_);
  hitCount_ = new QLabel(searchPage);
  hitCount_->setObjectName(QStringLiteral("HelpHitCount"));
  hitCount_->setAccessibleName(QStringLiteral("見つかったページの数"));
  hits_ = new QListWidget(searchPage);
  hits_->setObjectName(QStringLiteral("HelpHits"));
  hits_->setAccessibleName(QStringLiteral("見つかったページ"));
  auto* searchLayout = new QVBoxLayout(searchPage);
  searchLayout->setContentsMargins(4, 4, 4, 4);
  searchLayout->addWidget(searchLabel);
  searchLayout->addWidget(searchText_);
  searchLayout->addWidget(hitCount_);
  searchLayout->addWidget(hits_);
  navigation_->addTab(searchPage, QStringLiteral("検索(&S)"));

  auto* splitter = new QSplitter(this);
  splitter->setObjectName(QStringLiteral("HelpSplitter"));
  splitter->addWidget(navigation_);
  splitter->addWidget(browser_);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({220, 820});

  auto* back = new QPushButton(QStringLiteral("戻る(&B)"), this);
  auto* forward = new QPushButton(QStringLiteral("進む(&F)"), this);
  auto* contents = new QPushButton(QStringLiteral("目次(&C)"), this);
  auto* close = new QPushButton(QStringLiteral("閉じる"), this);
  back->setObjectName(QStringLiteral("HelpBack"));
  forward->setObjectName(QStringLiteral("HelpForward"));
  contents->setObjectName(QStringLiteral("HelpHome"));
  close->setObjectName(QStringLiteral("HelpClose"));
  back->setAccessibleName(QStringLiteral("戻る"));
  forward->setAccessibleName(QStringLiteral("進む"));
  contents->setAccessibleName(QStringLiteral("目次"));
  close->setAccessibleName(QStringLiteral("閉じる"));
  connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
  connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
  connect(browser_, &QTextBrowser::backwardAvailable, back, &QWidget::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward, &QWidget::setEnabled);
  connect(contents, &QPushButton::clicked, this, [this] { browser_->setSource(ContentsUrl(Book::Orlenta)); });
  connect(close, &QPushButton::clicked, this, &QWidget::close);
  // The browser tells the new page before source() returns it.
  connect(browser_, &QTextBrowser::sourceChanged, this, [this](const QUrl& shown) {
    setWindowTitle(browser_->documentTitle().isEmpty() ? QStringLiteral("Orlentaのヘルプ") : browser_->documentTitle());
    MarkTerms(!shown.hasFragment());
    SelectContentsEntry(shown);
  });
  connect(searchText_, &QLineEdit::textChanged, this, &THelpViewer::SearchChanged);
  // Enter opens the best page found.
  connect(searchText_, &QLineEdit::returnPressed, this, [this] {
    if (hits_->count() > 0) hits_->setCurrentRow(0);
  });
  // Choosing the search page (Alt+S) is asking to type: the field takes the keys.
  connect(navigation_, &QTabWidget::currentChanged, this, [this](int index) {
    if (index == 1) searchText_->setFocus(Qt::TabFocusReason);
  });
  connect(hits_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
    if (item) browser_->setSource(QUrl(item->data(Qt::UserRole).toString()));
  });
  connect(contents_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
    browser_->setSource(QUrl(item->data(0, Qt::UserRole).toString()));
  });
  connect(contents_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
    browser_->setSource(QUrl(item->data(0, Qt::UserRole).toString()));
  });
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
  layout->addWidget(splitter);
  BuildContents();
  // The parts Qt adds get names too, so a screen reader says what each is.
  splitter->setAccessibleName(QStringLiteral("目次とページ"));
  if (QSplitterHandle* handle = splitter->handle(1)) handle->setAccessibleName(QStringLiteral("目次とページの境目"));
  if (auto* stack = navigation_->findChild<QStackedWidget*>()) stack->setAccessibleName(QStringLiteral("目次と検索のページ"));
  for (QScrollBar* bar : findChildren<QScrollBar*>())
    bar->setAccessibleName(bar->orientation() == Qt::Vertical ? QStringLiteral("縦スクロールバー")
                                                              : QStringLiteral("横スクロールバー"));
}

void THelpViewer::BuildContents() {
  QFile file(QStringLiteral(":/help/index.html"));
  if (!file.open(QIODevice::ReadOnly)) return;
  const QUrl base = ContentsUrl(Book::Orlenta);
  QList<QTreeWidgetItem*> parents;
  for (const THelpIndex::Entry& entry : THelpIndex::Contents(QString::fromUtf8(file.readAll()))) {
    while (parents.size() > entry.depth) parents.removeLast();
    auto* item = parents.isEmpty() ? new QTreeWidgetItem(contents_) : new QTreeWidgetItem(parents.back());
    item->setText(0, entry.title);
    item->setData(0, Qt::UserRole, base.resolved(QUrl(entry.url)).toString());
    parents.append(item);
  }
  contents_->expandAll();
}

void THelpViewer::SelectContentsEntry(const QUrl& page) {
  // The tree follows the page, so the reader sees where they are.
  const QUrl shown = page.adjusted(QUrl::RemoveFragment);
  for (QTreeWidgetItemIterator it(contents_); *it; ++it) {
    if (QUrl((*it)->data(0, Qt::UserRole).toString()).adjusted(QUrl::RemoveFragment) == shown) {
      const QSignalBlocker quiet(contents_);
      contents_->setCurrentItem(*it);
      return;
    }
  }
}

void THelpViewer::SearchChanged(const QString& text) {
  terms_ = THelpIndex::Terms(text);
  const QList<THelpIndex::Hit> found = Index().Search(text);
  {
    const QSignalBlocker quiet(hits_);
    hits_->clear();
    for (const THelpIndex::Hit& hit : found) {
      auto* item = new QListWidgetItem(hit.title, hits_);
      item->setData(Qt::UserRole, hit.url);
      item->setToolTip(hit.snippet);
    }
  }
  if (terms_.isEmpty())
    hitCount_->clear();
  else
    hitCount_->setText(found.isEmpty() ? QStringLiteral("見つかりません") : QStringLiteral("%1 ページ").arg(found.size()));
  MarkTerms(false);
}

void THelpViewer::MarkTerms(bool showFirst) {
  QList<QTextEdit::ExtraSelection> marks;
  QTextDocument* document = browser_->document();
  QTextCharFormat format;
  format.setBackground(QColor(255, 230, 80));
  for (const THelpIndex::Range& r : THelpIndex::FindTerms(document->toPlainText(), terms_)) {
    QTextCursor cursor(document);
    cursor.setPosition(r.start);
    cursor.setPosition(r.start + r.length, QTextCursor::KeepAnchor);
    marks.append({cursor, format});
  }
  browser_->setExtraSelections(marks);
  markCount_ = marks.size();
  if (showFirst && !marks.isEmpty()) {
    // The first hit in view, without moving the reader's caret.
    QTextCursor first = marks.first().cursor;
    first.clearSelection();
    browser_->setTextCursor(first);
    browser_->ensureCursorVisible();
  }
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
