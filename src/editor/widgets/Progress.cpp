#include "editor/widgets/Progress.h"

#include "editor/widgets/ProgressBox.h"

namespace {

TProgress* installed = nullptr;

}  // namespace

TProgress& Progress() {
  static TProgressBox box;
  return installed ? *installed : box;
}

TProgress* SetProgress(TProgress* progress) {
  TProgress* previous = installed;
  installed = progress;
  return previous;
}
