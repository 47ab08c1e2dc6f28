// The engine's messages are what users read: check their exact Japanese
// wording after decoding, so an encoding slip cannot hide.

#include "vad/VADMessages.h"
#include "vad/VADQtHost.h"

#include <gtest/gtest.h>

namespace {

TEST(VadMessages, DecodeToTheirJapaneseTexts) {
  const struct {
    const char* bytes;
    const char* text;
  } cases[] = {
      {VADMsg::kDuplicateValue, "変数/定数名の重複定義[%s]"},
      {VADMsg::kDefinitionError, "定義エラーです"},
      {VADMsg::kDuplicateRoutine, "手続き/関数の重複宣言[%s]"},
      {VADMsg::kSyntaxError, "文法エラーです[%s]"},
      {VADMsg::kDuplicateParam, "仮引数名の重複定義[%s]"},
      {VADMsg::kNoEnd, "endがありません[%s]"},
      {VADMsg::kNoRightParen, "右括弧がありません"},
      {VADMsg::kValueTypeMismatch, "変数の型が違います[%s]"},
      {VADMsg::kResultTypeMismatch, "関数の戻り値の型が違います[%s]"},
      {VADMsg::kUndeclaredName, "変数または関数は定義されていません[%s]"},
      {VADMsg::kDivByZero, "ゼロによる除算"},
      {VADMsg::kRealDivByZero, "0 による浮動小数点数除算"},
      {VADMsg::kInvalidRealOp, "不正な浮動小数点数演算命令"},
      {VADMsg::kRealOverflow, "浮動小数点数のオーバーフロー"},
      {VADMsg::kNotAnInteger, "'%s' は整数ではありません"},
      {VADMsg::kReadOnlyAssign, "読取専用オブジェクトには代入できません[%s]"},
      {VADMsg::kNoOf, "ofがありません[%s]"},
      {VADMsg::kBadExpression, "式が不正です[%s]"},
      {VADMsg::kUnknownBuiltinProc, "未宣言の組み込み手続きです[%s]"},
      {VADMsg::kUnknownBuiltinFunc, "未宣言の組み込み関数です[%s]"},
      {VADMsg::kStopped, "スクリプトの実行を中止しました"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TVADQtHost::ToText(c.bytes).toStdString(), c.text) << c.text;
}

}  // namespace
