#include "editor/widgets/StatusPanels.h"

#include <QPainter>

void TElidedLabel::SetFullText(const QString& text) {
  fullText_ = text;
  setToolTip(text);
  setText(text);
  update();
}

QString TElidedLabel::ShownText() const {
  return fontMetrics().elidedText(fullText_, Qt::ElideMiddle, contentsRect().width());
}

void TElidedLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(contentsRect(), Qt::AlignVCenter | Qt::AlignLeft, ShownText());
}

QSize TElidedLabel::minimumSizeHint() const { return {50, QLabel::minimumSizeHint().height()}; }

TStatusPanels::TStatusPanels(QWidget* parent) : QStatusBar(parent) {
  struct Layout {
    int width;
    const char* text;
    Qt::Alignment align;
  };
  const Layout layout[kPanelCount] = {
      {100, "Orlenta", Qt::AlignLeft},
      {70, "1行(1)", Qt::AlignCenter},
      {50, "変更なし", Qt::AlignLeft},
      {30, "挿入", Qt::AlignLeft},
      {18, "x0", Qt::AlignLeft},
      {28, "", Qt::AlignLeft},
      {50, "あたらしいファイル", Qt::AlignLeft},
  };
  setSizeGripEnabled(true);
  for (int i = 0; i < kPanelCount; ++i) {
    QLabel* label = i == File ? new TElidedLabel(this) : new QLabel(this);
    label->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    label->setAlignment(layout[i].align | Qt::AlignVCenter);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(i == Mode ? QFrame::Raised : QFrame::Sunken);
    if (i == File) {
      static_cast<TElidedLabel*>(label)->SetFullText(QString::fromUtf8(layout[i].text));
      label->setMinimumWidth(layout[i].width);
      addWidget(label, 1);
    } else {
      label->setText(QString::fromUtf8(layout[i].text));
      // The widths were chosen for a 12-pixel font; never cut a panel's text.
      label->setMinimumWidth(std::max(layout[i].width, label->sizeHint().width()));
      addWidget(label);
    }
    panels_[i] = label;
  }
}

void TStatusPanels::SetPanelText(int panel, const QString& text) {
  if (panel < 0 || panel >= kPanelCount) return;
  if (panel == File) static_cast<TElidedLabel*>(panels_[panel])->SetFullText(text);
  else panels_[panel]->setText(text);
}

QString TStatusPanels::PanelText(int panel) const {
  if (panel < 0 || panel >= kPanelCount) return {};
  if (panel == File) return static_cast<TElidedLabel*>(panels_[panel])->FullText();
  return panels_[panel]->text();
}

void TStatusPanels::ShowCaret(int line, int column) {
  SetPanelText(Caret, QStringLiteral("%1行(%2)").arg(line + 1).arg(column + 1));
}

void TStatusPanels::ShowModified(bool modified) {
  SetPanelText(Modified, modified ? QStringLiteral("変更あり") : QStringLiteral("変更なし"));
}

void TStatusPanels::ShowOverWrite(bool overWrite) {
  SetPanelText(Insert, overWrite ? QStringLiteral("上書") : QStringLiteral("挿入"));
}

void TStatusPanels::ShowFile(const QString& fileName) {
  SetPanelText(File, fileName.isEmpty() ? QStringLiteral("新規ファイル") : fileName);
}
