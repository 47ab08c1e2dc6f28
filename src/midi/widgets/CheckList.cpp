#include "midi/widgets/CheckList.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QSignalBlocker>

TCheckList::TCheckList(const QStringList& items, int columns, QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::StyledPanel);
  setFrameShadow(QFrame::Sunken);
  setBackgroundRole(QPalette::Base);
  setAutoFillBackground(true);
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(4, 2, 4, 2);
  grid->setHorizontalSpacing(10);
  grid->setVerticalSpacing(0);
  if (columns < 1) columns = 1;
  const int rows = (int(items.size()) + columns - 1) / columns;
  for (int i = 0; i < items.size(); ++i) {
    auto* box = new QCheckBox(items.at(i), this);
    box->setObjectName(QStringLiteral("Check%1").arg(i));
    boxes_.push_back(box);
    grid->addWidget(box, i % rows, i / rows);
    connect(box, &QCheckBox::clicked, this, [this] {
      if (OnClickCheck) OnClickCheck();
    });
  }
}

bool TCheckList::Checked(int index) const {
  return index >= 0 && index < Count() && boxes_[index]->isChecked();
}

void TCheckList::SetChecked(int index, bool on) {
  if (index < 0 || index >= Count()) return;
  const QSignalBlocker block(boxes_[index]);
  boxes_[index]->setChecked(on);
}
