#pragma once
// The parts of the running Zelmo player's window title: the file it plays,
// the folder in brackets, and the last characters that show its state.
// Qt Core only, so the title's parsing builds and is checked headless.

#include <QString>

namespace PlayerTitle {

// The pieces of the title by number: 0 the file name, 1 the folder in its brackets, 2 the last five
// characters or "×", of |title| (only its first 251 characters count);
// every part is empty for an empty title, and any other part is empty.
QString Part(const QString& title, int part);

}  // namespace PlayerTitle
