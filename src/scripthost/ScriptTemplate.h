#pragma once
// The text a new script starts from.  Its first lines make the script
// refuse to run in any other program (IsDefine('Orlenta') is false there).
// Built in as the resource TEMPLATETEXT: code page 932, lines ended by CR LF.

#include <QByteArray>
#include <QString>

namespace ScriptTemplate {
// The resource exactly as stored.
QByteArray Bytes();
// The same as text, lines separated by "\n" and without the final line
// break, ready for a text box.
QString Text();
}  // namespace ScriptTemplate
