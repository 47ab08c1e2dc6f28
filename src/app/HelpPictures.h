#pragma once
// The picture mode ("orlenta --help-pictures FOLDER [SONG]"): shows each
// window, palette page and dialog page the help pages picture, takes it
// with QWidget::grab and writes it into FOLDER under the name the pages use
// (platform/HelpPictureList.h), then ends the program.  Run by hand through
// scripts/help-pictures.sh when the windows change.

#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <vector>

class QWidget;
class TOrlentaMainForm;

class THelpPictures : public QObject {
  Q_OBJECT
 public:
  // Removes "--help-pictures FOLDER" from |arguments|; the folder, or empty
  // when the option is not there.
  static QString TakeOption(QStringList& arguments);

  // Starts taking the pictures once the window is up; |done| gets the names
  // of the listed pictures that could not be taken (none on success).
  // |settle| is the time, in milliseconds, each window gets to be laid out
  // and painted before it is taken.
  THelpPictures(TOrlentaMainForm& form, const QString& folder, std::function<void(const QStringList&)> done,
                int settle = 400);

  // Writes |widget| as |file|: the colours reduced to a palette, which keeps
  // pictures of windows small without visible loss.
  bool Save(QWidget* widget, const QString& file);

 private:
  void Next();
  void Then(int delay);
  // Opens a modal dialog through |command| (a menu item's id) and runs
  // |take| on it once it is shown; the dialog is then cancelled.
  void Modal(const QString& command, const QString& objectName, std::function<void(QWidget*)> take);
  void BuildSteps();

  TOrlentaMainForm& form_;
  QString folder_;
  std::function<void(const QStringList&)> done_;
  std::vector<std::function<void()>> steps_;
  int settle_;
  size_t step_ = 0;
  QSet<QString> taken_;
};
