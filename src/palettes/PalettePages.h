#pragma once
// The palette under the editor: one tab per page of PalettePageList(), each
// page built when its tab is first chosen or when another part needs it.

#include "palettes/PaletteContext.h"
#include "palettes/PalettePage.h"

#include <QObject>

#include <memory>
#include <vector>

class QTabWidget;

class TPalettePages : public QObject {
  Q_OBJECT
 public:
  // |context| gives the pages the editor, panels, settings and commands;
  // the tab widget is made as a child of |parent|.
  TPalettePages(const TPaletteContext& context, QWidget* parent);
  ~TPalettePages() override;

  QTabWidget* Tabs() const { return tabs_; }
  int Count() const { return static_cast<int>(pages_.size()); }
  TPalettePage& Page(int index) const { return *pages_[index]; }
  TPaletteContext& Context() { return context_; }

  // The first page of type |P|, or null.
  template <typename P>
  P* Find() const {
    for (const auto& page : pages_)
      if (auto* found = dynamic_cast<P*>(page.get())) return found;
    return nullptr;
  }

  // The data module made the MIDI port and its switch.
  void AttachPort(TMIDI& midi, TDeviceSwitch& device);
  // The port is about to go: the palettes that use it go first.
  void DetachPort();
  // The settings file has been read.
  void SettingsLoaded();

 private:
  TPaletteContext context_;
  std::vector<std::unique_ptr<TPalettePage>> pages_;
  QTabWidget* tabs_ = nullptr;
};
