#pragma once
// The help window: the program's Japanese help pages, compiled in, shown in
// a small browser with back, forward and contents buttons.  Help topics are
// numbers the dialogs ask for; each opens its page.

#include <QWidget>

class QTextBrowser;
class QUrl;

class THelpViewer : public QWidget {
  Q_OBJECT
 public:
  enum class Book { Orlenta, ScriptReference };

  // The one help window of |owner| (created on first use), showing |url|.
  static THelpViewer* ShowPage(QWidget* owner, const QUrl& url);
  static THelpViewer* ShowContents(QWidget* owner, Book book);
  // Unknown topics show the contents.
  static THelpViewer* ShowTopic(QWidget* owner, int topic);

  // The page a topic number opens.
  static QUrl TopicUrl(int topic);
  static QUrl ContentsUrl(Book book);

  QTextBrowser* Browser() const { return browser_; }

 private:
  explicit THelpViewer(QWidget* owner);
  QTextBrowser* browser_;
};
