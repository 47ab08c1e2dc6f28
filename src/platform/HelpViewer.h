#pragma once
// The help window: the program's Japanese help pages, compiled in, shown in
// a small browser with back, forward and contents buttons, the table of
// contents beside the page and a search over every page.  Help topics are
// numbers the dialogs ask for; each opens its page.  F1 opens the page of
// the window or palette that has the focus.

#include <QStringList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QTabWidget;
class QTextBrowser;
class QTreeWidget;
class QUrl;
class THelpIndex;

class THelpViewer : public QWidget {
  Q_OBJECT
 public:
  enum class Book { Orlenta, ScriptReference };

  // The one help window of |owner| (created on first use), showing |url|.
  static THelpViewer* ShowPage(QWidget* owner, const QUrl& url);
  static THelpViewer* ShowContents(QWidget* owner, Book book);
  // Unknown topics show the contents.
  static THelpViewer* ShowTopic(QWidget* owner, int topic);
  // The page of the focused window, palette page or dialog page, in the
  // help window of the focused window (a modal dialog's own, so it is not
  // blocked by the dialog).
  static THelpViewer* ShowContextHelp(QWidget* fallbackOwner);

  // The page a topic number opens.
  static QUrl TopicUrl(int topic);
  static QUrl ContentsUrl(Book book);
  // The page for |focus| and its parents; when they name only the main
  // window, the palette under |pointer| (the mouse) decides.  The contents
  // when nothing is known.
  static QUrl ContextUrl(const QWidget* focus, const QWidget* pointer = nullptr);

  // F1 in windows without a help item of their own (modal dialogs, the
  // viewers) opens their page too.  Installed once per application.
  static void InstallF1Key();

  // The pages, searchable, read from the resources once.
  static const THelpIndex& Index();

  QTextBrowser* Browser() const { return browser_; }
  QLineEdit* SearchText() const { return searchText_; }
  QListWidget* Hits() const { return hits_; }
  QTreeWidget* Contents() const { return contents_; }
  QTabWidget* Navigation() const { return navigation_; }
  // The ranges of the shown page marked as search hits.
  int MarkCount() const { return markCount_; }

 private:
  explicit THelpViewer(QWidget* owner);
  void BuildContents();
  void SearchChanged(const QString& text);
  // Marks the search terms on the page; |showFirst| scrolls to the first.
  void MarkTerms(bool showFirst);
  void SelectContentsEntry(const QUrl& page);

  QTextBrowser* browser_;
  QTabWidget* navigation_;
  QTreeWidget* contents_;
  QLineEdit* searchText_;
  QLabel* hitCount_;
  QListWidget* hits_;
  QStringList terms_;
  int markCount_ = 0;
};
