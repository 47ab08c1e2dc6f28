#pragma once
// Runs scripts with the editor's bindings over a text buffer and collects
// what they show.  Scripts are written in UTF-8 here and run as code page
// 932, as script files are.

#include "common/Codec.h"
#include "music/NoteConverter.h"
#include "scripthost/ScriptBindings.h"
#include "scripthost/ScriptTextBuffer.h"
#include "common/ScriptedPrompt.h"
#include "vad/VAD.h"

#include <QString>
#include <QStringList>

#include <ostream>

// Readable texts in test failures.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

struct TScriptFixture {
  TScriptedPrompt prompt;
  TDiviZivova engine;
  Music::TNoteConverter notes;
  TScriptTextBuffer doc;
  TScriptBindings bindings{engine, notes};

  TScriptFixture() { bindings.SetDocument(&doc); }

  // Runs |script|; returns the error message that ended it, or an empty
  // text when the run completed.
  QString Run(const QString& script) {
    try {
      bindings.Run(Cp932::ToBytes(script));
    } catch (const EVADError& e) {
      return Cp932::FromBytes(e.what());
    }
    return {};
  }

  // Runs the statements |body| inside begin … end.
  QString RunBody(const QString& body) { return Run(QStringLiteral("begin\n") + body + QStringLiteral("\nend.")); }

  // The texts of the message boxes (Alert, MessageBox) shown so far.
  QStringList Shown() const { return prompt.MessageTexts(); }
};
