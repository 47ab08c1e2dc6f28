// The built-in script template: its exact bytes, and what it does when run.

#include "ScriptFixture.h"
#include "scripthost/ScriptTemplate.h"

#include <gtest/gtest.h>

namespace {

const QStringList kLines{
    QStringLiteral("// Orlenta用のマクロスクリプト"),
    QStringLiteral("begin"),
    QStringLiteral("  // 初期処理 改変しないでください"),
    QStringLiteral("  if not IsDefine('Orlenta') then begin"),
    QStringLiteral("    MessageBox('このスクリプトはOrlenta専用です。'#13#10'他のソフトでは使えません',"),
    QStringLiteral("      'VADスクリプトエラー', 0);"),
    QStringLiteral("    exit;"),
    QStringLiteral("  end; // 次の行からスクリプトを書いてください"),
    QString(50, u'/'),
    QString(),
    QStringLiteral("end. // スクリプト ここまで"),
};

TEST(ScriptTemplate, ElevenCodePage932LinesEndedByCrLf) {
  const QByteArray bytes = ScriptTemplate::Bytes();
  QByteArray expected;
  for (const QString& line : kLines) expected += Cp932::Encode(line) + "\r\n";
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(bytes.count("\r\n"), 11);
  EXPECT_EQ(bytes.count('\n'), 11);
  EXPECT_EQ(ScriptTemplate::Text(), kLines.join(u'\n'));
}

TEST(ScriptTemplate, RunsQuietlyHereAndRefusesElsewhere) {
  TScriptFixture f;
  f.doc.SetText(QStringLiteral("o4drm"));
  EXPECT_EQ(f.Run(ScriptTemplate::Text()), QString());
  EXPECT_TRUE(f.prompt.asked.empty());
  EXPECT_EQ(f.doc.Text(), QStringLiteral("o4drm"));

  // A host that does not define the name sees the refusal and nothing else.
  TScriptFixture other;
  other.engine.Define.clear();
  EXPECT_EQ(other.Run(ScriptTemplate::Text()), QString());
  ASSERT_EQ(other.prompt.asked.size(), 1u);
  EXPECT_EQ(other.prompt.asked[0].message.text, QStringLiteral("このスクリプトはOrlenta専用です。\r\n他のソフトでは使えません"));
  EXPECT_EQ(other.prompt.asked[0].message.caption, QStringLiteral("VADスクリプトエラー"));
}

}  // namespace
