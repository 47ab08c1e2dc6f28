#pragma once
// The main window's status bar: seven panels reporting the keyboard mode,
// the caret, the modified state, insert/overwrite, the notation, MIDI use and
// the document's file.

#include <QLabel>
#include <QStatusBar>

#include <array>

// A label that shortens its text in the middle, so the end of a long path
// (the file name) stays visible.
class TElidedLabel : public QLabel {
  Q_OBJECT
 public:
  using QLabel::QLabel;
  void SetFullText(const QString& text);
  QString FullText() const { return fullText_; }
  QString ShownText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  QSize minimumSizeHint() const override;

 private:
  QString fullText_;
};

class TStatusPanels : public QStatusBar {
  Q_OBJECT
 public:
  enum Panel { Mode = 0, Caret = 1, Modified = 2, Insert = 3, Notation = 4, Midi = 5, File = 6 };
  static constexpr int kPanelCount = 7;

  explicit TStatusPanels(QWidget* parent = nullptr);

  void SetPanelText(int panel, const QString& text);
  QString PanelText(int panel) const;

  // Helpers for the editor's notifications.
  void ShowCaret(int line, int column);          // both from 0
  void ShowModified(bool modified);
  void ShowOverWrite(bool overWrite);
  void ShowFile(const QString& fileName);        // empty: untitled

 private:
  std::array<QLabel*, kPanelCount> panels_{};
};
