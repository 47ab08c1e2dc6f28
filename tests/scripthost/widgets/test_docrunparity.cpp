// A script gives the same document in the editor and in vadrun --doc.

#include "ScopedEnv.h"
#include "TestFiles.h"
#include "common/Codec.h"
#include "scripthost/DocRun.h"
#include "music/NoteConverter.h"
#include "editor/widgets/NuvoEdit.h"
#include "scripthost/widgets/ScriptHost.h"
#include "common/ScriptedPrompt.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>

#include <sstream>

namespace {

TEST(DocRunParity, EditorAndBatchRunWriteTheSameFile) {
  QTemporaryDir home;
  ScopedEnv homeEnv("ORLENTA_HOME", home.path().toUtf8());
  const QByteArray document = Cp932::Encode(QStringLiteral(
      "*HEAD\"曲\"\r\n@A o4drm fsl c8\r\n\r\n@B o3d+r+ f+s+ l+\r\n#A [drm]\r\n"));
  const char* scripts[] = {
      // Every note of the document into the German notation, line by line.
      "var i: Integer;\n"
      "begin\n"
      "  SelStart := 0; SelLength := 100000;\n"
      "  SelText := ExchangeNoteType(SelText, Italy, Dotch);\n"
      "  SelStart := 0; insertText('// ' + Replace(EditingFile, Appdir, '', 0) + Crlf, '');\n"
      "  for i := 12 to 15 do begin ResetRelativeNote(4); insertText(NoteToCharRelative(i * 5), ' '); end;\n"
      "end.",
      // Selections that run backwards, past the end and over line breaks.
      "begin\n"
      "  SelStart := 7; SelLength := -3; insertText('<', '>');\n"
      "  SelStart := 20; SelLength := 9; SelText := Replace(SelText, Crlf, '|', 1);\n"
      "  SelStart := 99999; SelText := Crlf + 'end';\n"
      "end.",
  };
  for (const char* script : scripts) {
    const QString scriptPath = home.filePath(QStringLiteral("s.p2s"));
    WriteAll(scriptPath, Cp932::Encode(QString::fromUtf8(script)));

    // The editor: the document loaded, caret at its start, the script run, saved.
    const QString editorFile = home.filePath(QStringLiteral("song.zmo"));
    WriteAll(editorFile, document);
    {
      TScriptedPrompt prompt;
      QMainWindow window;
      auto* edit = new TNuvoEdit;
      window.setCentralWidget(edit);
      ASSERT_TRUE(edit->LoadFromFile(editorFile));
      Music::TNoteConverter notes;
      TScriptHost host(&window, edit, &notes);
      host.SetIndicatorDelay(0);
      ASSERT_TRUE(host.RunScript(scriptPath, true)) << prompt.MessageTexts().join(u'\n').toStdString();
      ASSERT_EQ(edit->Save().kind, TDocKind::Done);
    }
    const QByteArray fromEditor = ReadAll(editorFile);

    // The batch run over the same file.
    WriteAll(editorFile, document);
    std::istringstream in;
    std::ostringstream out, err;
    ASSERT_EQ(DocRun::Main({QStringLiteral("--doc"), editorFile, QStringLiteral("--write"), scriptPath}, in, out, err), 0)
        << err.str();
    EXPECT_EQ(ReadAll(editorFile), fromEditor) << script;
    EXPECT_NE(fromEditor, document) << "the script changed something";
  }
}

}  // namespace
