#pragma once
// One page of the palette under the editor.  A page names itself, says what
// its tab shows and builds its palette into its sheet the first time the
// palette is needed (its tab is chosen, or another part asks for it).

#include <QPointer>
#include <QString>
#include <QWidget>

struct TPaletteContext;

class TPalettePage {
 public:
  virtual ~TPalettePage() = default;

  // The sheet's object name ("KeyPallete" …).
  virtual QString Name() const = 0;
  // The tab's text.
  virtual QString Caption() const = 0;
  // "tool tip|short title"; a "\r" breaks the tool tip's lines.
  virtual QString Hint() const = 0;

  // The palette, built now if it is not yet; null while the page cannot
  // build it (the port is missing) or has nothing to show.
  QWidget* Palette();
  // The palette if it has been built, without building it.
  QWidget* Built() const { return palette_; }
  QWidget* Sheet() const { return sheet_; }

  // The page list's calls: the page's sheet, the MIDI port came or is
  // about to go, the settings file was read.
  void Place(QWidget* sheet, TPaletteContext& context);
  // The page has its sheet and context (end of Place): a page whose keys
  // must work before its palette is built hooks them here.
  virtual void Placed() {}
  virtual void PortAttached() {}
  virtual void PortDetaching() {}
  virtual void SettingsLoaded() {}

 protected:
  // Makes the palette as a child of |sheet|, or returns null.
  virtual QWidget* Build(QWidget* sheet) = 0;
  // Deletes the palette; the next Palette() builds a new one.
  void DestroyPalette();
  TPaletteContext& Context() const { return *context_; }

 private:
  QWidget* sheet_ = nullptr;
  TPaletteContext* context_ = nullptr;
  QPointer<QWidget> palette_;
};
