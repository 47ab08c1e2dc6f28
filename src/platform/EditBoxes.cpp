#include "platform/EditBoxes.h"

#include "platform/ComboAccessible.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QString>

#include <limits>

QString CaptionAsName(const QString& caption) {
  static const QRegularExpression trailingKey(QStringLiteral("\\(&[^&]\\)"));
  QString text = caption;
  text.remove(trailingKey);
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'&') {
      if (i + 1 < text.size() && text[i + 1] == u'&') out += u'&', ++i;
      continue;
    }
    out += text[i];
  }
  out = out.trimmed();
  while (out.endsWith(u'：') || out.endsWith(u':')) out.chop(1);
  return out.trimmed();
}

void NameByLabel(QLabel& label, QWidget& box) {
  // A combo box is named through our accessible interface; Qt's own one
  // on Linux announces the box's text instead of its name.
  InstallComboAccessible();
  label.setBuddy(&box);
  const QString name = CaptionAsName(label.text());
  box.setAccessibleName(name);
  if (auto* combo = qobject_cast<QComboBox*>(&box); combo && combo->lineEdit())
    combo->lineEdit()->setAccessibleName(name);
}

void KeepWholeText(QLineEdit& edit) { edit.setMaxLength(std::numeric_limits<int>::max()); }

void KeepWholeText(QComboBox& combo) {
  if (QLineEdit* edit = combo.lineEdit()) KeepWholeText(*edit);
}
