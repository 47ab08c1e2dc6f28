#pragma once
// Japanese for the few texts of Qt's file dialogs that Qt's own Japanese
// translation (qtbase_ja) lacks: the type column's "Folder", "Drive",
// "Shortcut" and "Unknown" got a new translation context in Qt 6, which the
// Debian translation files do not have yet.  Installed after qtbase_ja, so
// it is asked first; every other text falls through to qtbase_ja.

#include <QTranslator>

class TQtTextsJa : public QTranslator {
  Q_OBJECT
 public:
  using QTranslator::QTranslator;

  QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                    int n = -1) const override;
  bool isEmpty() const override { return false; }
};
