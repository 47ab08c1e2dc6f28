#include "palettes/PalettePages.h"

#include "palettes/PageList.h"

#include <QTabWidget>

namespace {

// The tool-tip part of a hint "tool tip|short title"; "\r" breaks lines.
QString HintTip(const QString& hint) {
  QString text = hint.section(u'|', 0, 0);
  text.replace(u'\r', u'\n');
  return text;
}

}  // namespace

TPalettePages::TPalettePages(const TPaletteContext& context, QWidget* parent)
    : QObject(parent), context_(context), pages_(PalettePageList()) {
  context_.Pages = this;
  tabs_ = new QTabWidget(parent);
  tabs_->setObjectName(QStringLiteral("EditorPallete"));
  tabs_->setMinimumSize(300, 117);
  tabs_->setTabPosition(QTabWidget::North);
  tabs_->setDocumentMode(false);
  for (const auto& page : pages_) {
    auto* sheet = new QWidget(tabs_);
    sheet->setObjectName(page->Name());
    page->Place(sheet, context_);
    const int index = tabs_->addTab(sheet, page->Caption());
    tabs_->setTabToolTip(index, HintTip(page->Hint()));
  }
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
    if (index >= 0 && index < Count()) pages_[index]->Palette();
  });
}

TPalettePages::~TPalettePages() = default;

void TPalettePages::AttachPort(TMIDI& midi, TDeviceSwitch& device) {
  context_.Midi = &midi;
  context_.Device = &device;
  for (const auto& page : pages_) page->PortAttached();
}

void TPalettePages::DetachPort() {
  if (!context_.Midi) return;
  for (const auto& page : pages_) page->PortDetaching();
  context_.Midi = nullptr;
  context_.Device = nullptr;
}

void TPalettePages::SettingsLoaded() {
  for (const auto& page : pages_) page->SettingsLoaded();
}
