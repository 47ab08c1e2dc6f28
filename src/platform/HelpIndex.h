#pragma once
// The help pages as searchable text, and their table of contents.
//
// Japanese is written without spaces between words, so a word list would
// need a dictionary; instead every term the user types is looked for as a
// substring of the page's text, after both are brought to one form (NFKC:
// full-width letters and digits become ASCII, half-width kana full-width;
// letter case folded; line breaks that fell between two Japanese characters
// in the page's source dropped).  The help is a few hundred kilobytes, so a
// scan per query is immediate and needs no index structure of its own.
// Headless: Qt Core only.

#include <QList>
#include <QString>
#include <QStringList>

class THelpIndex {
 public:
  struct Page {
    QString url;    // "qrc:/help/Search.html"
    QString title;  // the page's <title>
    QString plain;  // the visible text
    QString text;   // the same, normalised
  };
  struct Hit {
    QString url;
    QString title;
    int count = 0;    // occurrences of all terms
    QString snippet;  // the text around the first occurrence
  };
  struct Entry {
    QString title;
    QString url;  // relative to the contents page, as written there
    int depth = 0;
  };
  struct Range {
    int start = 0;
    int length = 0;
  };

  // Reads every "*.html" under |folder| (a resource path ":/help" or a
  // directory), naming each page |urlPrefix| + its path below |folder|.
  void LoadFolder(const QString& folder, const QString& urlPrefix);
  void AddPage(const QString& url, const QString& html);
  const QList<Page>& Pages() const { return pages_; }

  // The pages holding every term of |query| (split at blanks, full-width
  // ones too), the most occurrences first; pages whose title holds a term
  // come before the others.  An empty query finds nothing.
  QList<Hit> Search(const QString& query) const;

  // The terms of |query|, normalised.
  static QStringList Terms(const QString& query);
  // Where the terms occur in |text| (a page's plain text as shown), in
  // positions of |text|, sorted.
  static QList<Range> FindTerms(const QString& text, const QStringList& terms);

  // The visible text of an HTML page: tags dropped, entities decoded, block
  // elements ending lines.
  static QString PlainText(const QString& html);
  static QString Title(const QString& html);
  // The table of contents: the links of the nested lists between the
  // comments "<!-- toc -->" and "<!-- /toc -->" of |html|.
  static QList<Entry> Contents(const QString& html);

  // The search form of |text|; |sources|, when given, receives for each
  // character of the result the position in |text| it came from.
  static QString Normalize(const QString& text, QList<int>* sources = nullptr);

 private:
  QList<Page> pages_;
};
