#pragma once
// vadrun --doc FILE [--write] SCRIPT: runs SCRIPT with the editor's
// bindings over FILE's text, as the editor would with the whole document
// loaded and the caret at its start.  With --write the resulting text
// replaces FILE (atomically, code page 932, CR LF); without it the text
// goes to standard output in code page 932.  Alert and MessageBox print
// their text on standard output; InputBox reads a line from standard
// input.  A run that ends with an error prints the message on standard
// error, leaves FILE untouched and exits with status 1.

#include <QStringList>

#include <iosfwd>

class TDiviZivova;

namespace DocRun {

// True when |arguments| (without the program name) ask for a document run.
bool Wanted(const QStringList& arguments);

// Runs the command; |arguments| start with "--doc".  Returns the exit
// status: 0 done, 1 the run or a file failed, 2 bad arguments.
int Main(const QStringList& arguments, std::istream& in, std::ostream& out, std::ostream& err);

// Before an input box reads standard input: when that is a terminal, waits
// until the user has ended a line, looking at |engine|'s stop request all
// the while, so that Ctrl+C ends the run at once (TDiviZivova::Poll throws)
// instead of after the next Enter.  Returns at once for files and pipes.
void WaitForTerminalLine(TDiviZivova& engine);

}  // namespace DocRun
