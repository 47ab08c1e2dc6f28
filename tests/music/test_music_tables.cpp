// The built-in tables against the texts users see.  Every Japanese entry is
// compared in full: they are inserted into documents, so one wrong byte is a
// visible bug.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Cp932Text.h"
#include "music/MusicTables.h"

using namespace Music;

namespace {

std::vector<std::string> Words(const std::string& spaced) {
  std::vector<std::string> words;
  std::string word;
  for (char ch : spaced + " ") {
    if (ch == ' ') {
      words.push_back(word == "-" ? std::string() : word);
      word.clear();
    } else {
      word += ch;
    }
  }
  return words;
}

template <class Table>
void ExpectTexts(const Table& table, const std::vector<const char*>& utf8, const char* what) {
  ASSERT_EQ(table.size(), utf8.size()) << what;
  for (std::size_t i = 0; i < utf8.size(); ++i) EXPECT_EQ(table[i], Sjis(utf8[i])) << what << " " << i << ": " << utf8[i];
}

}  // namespace

TEST(MusicTables, NoteNamesAndLettersOfEachNotation) {
  const char* names[NotationCount] = {"d d+ r r+ m f f+ s s+ l l+ c",
                                      "c c+ d d+ e f f+ g g+ a a+ b",
                                      "c c+ d d+ e f f+ g g+ a b h"};
  // "-": the pitch class has no letter of its own.
  const char* letters[NotationCount] = {"d - r - m f - s - l - c",
                                        "c - d - e f - g - a - b",
                                        "c - d - e f - g - a b h"};
  for (int n = 0; n < NotationCount; ++n) {
    const std::vector<std::string> expectedNames = Words(names[n]);
    const std::vector<std::string> expectedLetters = Words(letters[n]);
    for (int pc = 0; pc < PitchClassCount; ++pc) {
      EXPECT_EQ(NoteNames[n][pc], expectedNames[pc]) << "notation " << n << " pitch class " << pc;
      EXPECT_EQ(NoteLetters[n][pc], expectedLetters[pc]) << "notation " << n << " pitch class " << pc;
      // Reading and writing must agree: a letter is exactly a one-letter name.
      if (!NoteLetters[n][pc].empty()) {
        EXPECT_EQ(NoteLetters[n][pc], NoteNames[n][pc]);
      } else {
        EXPECT_EQ(NoteNames[n][pc].size(), 2u);
      }
    }
  }
  // The letter c is B in the Italian notation and C in the other two.
  EXPECT_EQ(NoteNames[0][11], "c");
  EXPECT_EQ(NoteNames[1][0], "c");
  EXPECT_EQ(NoteNames[2][10], "b");
  EXPECT_EQ(NoteNames[1][11], "b");
}

TEST(MusicTables, WhiteKeysAreThePitchClassesWithoutSharp) {
  const std::vector<int> expected = {1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 0, 1};
  for (int pc = 0; pc < PitchClassCount; ++pc) {
    EXPECT_EQ(WhiteKeys[pc], expected[pc]) << pc;
    EXPECT_EQ(WhiteKeys[pc] == 1, NoteNames[1][pc].find('+') == std::string_view::npos) << pc;
  }
}

TEST(MusicTables, ChordRootsAndMemberLetters) {
  EXPECT_EQ(std::vector<std::string>(ChordRoots.begin(), ChordRoots.end()),
            Words("C Db D Eb E F F# G Ab A Bb B"));
  EXPECT_EQ(std::vector<std::string>(MemberLetters.begin(), MemberLetters.end()),
            Words("A B C D E F G H I J K L M N O Z"));
}

TEST(MusicTables, ChordRowsMatchSymbolNameAndTones) {
  struct Row {
    const char* symbol;
    const char* name;
    std::vector<int> tones;
  };
  const std::vector<Row> rows = {
    {"", "ﾒｼﾞｬｰ", {0, 4, 7}},
    {"+5", "ｼｬｰﾌﾟﾌｧｲﾌﾞ", {0, 4, 8}},
    {"-5", "ﾌﾗｯﾄﾌｧｲﾌﾞ", {0, 4, 6}},
    {"m", "ﾏｲﾅｰ", {0, 3, 7}},
    {"m+5", "ﾏｲﾅｰｼｬｰﾌﾟﾌｧｲﾌﾞ", {0, 3, 8}},
    {"m-5", "ﾏｲﾅｰﾌﾗｯﾄﾌｧｲﾌﾞ", {0, 3, 6}},
    {"sus2", "ｻｽﾂｰ", {0, 2, 7}},
    {"sus4", "ｻｽﾌｫｰ", {0, 5, 7}},
    {"6", "ｼｯｸｽ", {0, 4, 7, 9}},
    {"7", "ｾﾌﾞﾝ", {0, 4, 7, 10}},
    {"M7", "ﾒｼﾞｬｰｾﾌﾞﾝ", {0, 4, 7, 11}},
    {"7+5", "ｾﾌﾞﾝｼｬｰﾌﾟﾌｧｲﾌﾞ", {0, 4, 8, 10}},
    {"7-5", "ｾﾌﾞﾝﾌﾗｯﾄﾌｧｲﾌﾞ", {0, 4, 6, 10}},
    {"M7+5", "ﾒｼﾞｬｰｾﾌﾞﾝS5", {0, 4, 8, 11}},
    {"M7-5", "ﾒｼﾞｬｰｾﾌﾞﾝF5", {0, 4, 6, 11}},
    {"m6", "ﾏｲﾅｰｼｯｸｽ", {0, 3, 7, 9}},
    {"m7", "ﾏｲﾅｰｾﾌﾞﾝ", {0, 3, 7, 10}},
    {"mM7", "ﾏｲﾅｰﾒｼﾞｬｰｾﾌﾞﾝ", {0, 3, 7, 11}},
    {"m7+5", "ﾏｲﾅｰｾﾌﾞﾝS5", {0, 3, 8, 10}},
    {"m7-5", "ﾏｲﾅｰｾﾌﾞﾝF5", {0, 3, 6, 10}},
    {"mM7+5", "ﾏｲﾅｰﾒｼﾞｬｰｾﾌﾞﾝS5", {0, 3, 8, 11}},
    {"mM7-5", "ﾏｲﾅｰﾒｼﾞｬｰｾﾌﾞﾝF5", {0, 3, 6, 11}},
    {"7sus4", "ｾﾌﾞﾝｻｽﾌｫｰ", {0, 5, 7, 10}},
    {"dim", "ﾃﾞｨﾑ", {0, 3, 6, 9}},
    {"dimM7", "ﾃﾞｨﾑﾒｼﾞｬｰｾﾌﾞﾝ", {0, 3, 6, 11}},
    {"add9", "addﾅｲﾝ", {0, 4, 7, 14}},
    {"madd9", "addﾏｲﾅｰﾅｲﾝ", {0, 3, 7, 14}},
    {"69", "ｼｯｸｽﾃｨﾅｲﾝ", {0, 4, 7, 9, 14}},
    {"9", "ﾅｲﾝ", {0, 4, 7, 10, 14}},
    {"M9", "ﾒｼﾞｬｰﾅｲﾝ", {0, 4, 7, 11, 14}},
    {"9+5", "ﾅｲﾝｼｬｰﾌﾟﾌｧｲﾌﾞ", {0, 4, 8, 10, 14}},
    {"9-5", "ﾅｲﾝﾌﾗｯﾄﾌｧｲﾌﾞ", {0, 4, 6, 10, 14}},
    {"7+9", "ﾅｲﾝｾﾌﾞﾝｼｬｰﾌﾟﾅｲﾝ", {0, 4, 7, 10, 15}},
    {"7-9", "ﾅｲﾝｾﾌﾞﾝﾌﾗｯﾄﾅｲﾝ", {0, 4, 7, 10, 13}},
    {"m69", "ﾏｲﾅｰｼｯｸｽﾃｨﾅｲﾝ", {0, 3, 7, 9, 14}},
    {"m9", "ﾏｲﾅｰﾅｲﾝ", {0, 3, 7, 10, 14}},
    {"mM9", "ﾏｲﾅｰﾒｼﾞｬｰﾅｲﾝ", {0, 3, 7, 11, 14}},
    {"m9+5", "ﾏｲﾅｰﾅｲﾝS5", {0, 3, 8, 10, 14}},
    {"m9-5", "ﾏｲﾅｰﾅｲﾝF5", {0, 3, 6, 10, 14}},
    {"m7+9", "ﾏｲﾅｰﾅｲﾝｾﾌﾞﾝS9", {0, 3, 7, 10, 15}},
    {"m7-9", "ﾏｲﾅｰﾅｲﾝｾﾌﾞﾝF9", {0, 3, 7, 10, 13}},
    {"9sus4", "ﾅｲﾝｻｽﾌｫｰ", {0, 5, 7, 10, 14}},
    {"dim9", "ﾃﾞｨﾑﾅｲﾝ", {0, 3, 6, 9, 14}},
  };
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(ChordTypeCount));
  for (int t = 0; t < ChordTypeCount; ++t) {
    const Row& row = rows[t];
    EXPECT_EQ(ChordSymbols[t], row.symbol) << t;
    EXPECT_EQ(ChordNames[t], Sjis(row.name)) << t << ": " << row.name;
    for (int slot = 0; slot < ChordToneSlots; ++slot) {
      const int expected = slot < static_cast<int>(row.tones.size()) ? row.tones[slot] : NoTone;
      EXPECT_EQ(ChordTones[t][slot], expected) << "chord " << t << " slot " << slot;
    }
  }
}

TEST(MusicTables, ChordNamesStayHalfWidth) {
  // Half-width katakana are the single bytes A1…DF; a full-width character
  // would show as a lead byte 81…9F or E0…FC.
  for (int t = 0; t < ChordTypeCount; ++t) {
    for (unsigned char byte : ChordNames[t])
      EXPECT_TRUE(byte < 0x80 || (byte >= 0xA1 && byte <= 0xDF)) << "chord " << t << " byte " << int(byte);
  }
}

TEST(MusicTables, ChordTonesAreRootedAscendingAndPadded) {
  for (int t = 0; t < ChordTypeCount; ++t) {
    const ChordToneRow& tones = ChordTones[t];
    const int used = static_cast<int>(std::find(tones.begin(), tones.end(), NoTone) - tones.begin());
    const int expectedUsed = t <= 7 ? 3 : t <= 26 ? 4 : 5;
    EXPECT_EQ(used, expectedUsed) << "chord " << t;
    EXPECT_EQ(tones[0], 0) << "chord " << t;
    for (int slot = 1; slot < used; ++slot) EXPECT_LT(tones[slot - 1], tones[slot]) << "chord " << t;
    for (int slot = used; slot < ChordToneSlots; ++slot) EXPECT_EQ(tones[slot], NoTone) << "chord " << t;
    // Minor chords (symbol starting with "m") have the minor third.
    if (ChordSymbols[t].starts_with("m")) {
      EXPECT_EQ(tones[1], 3) << ChordSymbols[t];
    }
  }
  EXPECT_EQ(ChordSymbols[0], "");
}

TEST(MusicTables, InstrumentNamesInProgramOrder) {
  ExpectTexts(InstrumentNames, {
      "グランドピアノ", "ブライトピアノ", "電子ピアノ", "ホンキートンク",
      "ローデスピアノ", "コーラスピアノ", "ハープシコード", "クラビコード",
      "チェレスタ", "グロッケン", "オルゴール", "ビブラフォン",
      "マリンバ", "シロフォン", "チューバーベル", "サントゥール",
      "ドローオルガン", "パーカスオルガン", "ロックオルガン", "チャーチオルガン",
      "リードオルガン", "アコーディオン", "ハーモニカ", "バンドネオン",
      "ナイロンギター", "スチールギター", "ジャズギター", "クリーンギター",
      "ミュートギター", "オーバードライブギター", "ディストーションギター", "ハーモニクスギター",
      "アコースティックベース", "フィンガーベース", "ピックベース", "フレットレスベース",
      "スラップバス１", "スラップバス２", "シンセバス１", "シンセバス２",
      "バイオリン", "ビオラ", "チェロ", "コントラバス",
      "トレモロ", "ピチカート", "ハープ", "ティンパニ",
      "ストリング", "スロー弦楽器", "シンセ弦楽器１", "シンセ弦楽器２",
      "合唱「あー」", "独唱「おー」", "シンセボーカル", "オーケストラヒット",
      "トランペット", "トロンボーン", "チューバ", "ミュートトランペット",
      "フレンチホルン", "ブラスセクション", "シンセブラス１", "シンセブラス２",
      "ソプラノサックス", "アルトサックス", "テナーサックス", "バリトンサックス",
      "オーボエ", "イングリッシュホルン", "ファゴット", "クラリネット",
      "ピッコロ", "フルート", "リコーダー", "パンフルート",
      "ピン笛", "尺八", "口笛", "オカリナ",
      "矩形波", "のこぎり波", "カリオペ", "チファリード",
      "シャラング", "ソロボーカル", "フィフス", "バスリード",
      "ファンタジア", "ウォームパッド", "ポリシンセ", "スペースボイス",
      "ボウドグラス", "メタルパッド", "ハロパッド", "スウィープパッド",
      "氷雨", "サウンドトラック", "水晶", "大気",
      "光輝", "小悪魔", "反響", "星空",
      "シタール", "バンジョー", "三味線", "お琴",
      "カリンバ", "バグパイプ", "フィドル", "シャナイ",
      "ティンクルベル", "アゴゴ", "スチールドラム", "木魚",
      "和太鼓", "メロディックタム", "シンセドラム", "裏シンバル",
      "フレットノイズ", "ブレスノイズ", "海岸", "小鳥",
      "電話のベル", "ヘリコプター", "喝采", "銃声",
  }, "program");
}

TEST(MusicTables, DrumNamesFromKey24) {
  ExpectTexts(DrumNames, {
      "コンサートスネア", "スネアロール", "指うち", "ハイＱ",
      "むち", "スクラッチプッシュ", "スクラッチプル", "スティック",
      "スクウェアクリック", "メトロノームクリック", "メトロノームベル", "タイトバスドラム",
      "バスドラム", "サイドスティック", "スネア", "手拍子",
      "タイトスネア", "ローフロアタム", "クローズドハイハット", "ハイフロアタム",
      "ペダルハイハット", "ロータム", "オープンハイハット", "ローミッドタム",
      "ハイミッドタム", "クラッシュシンバル１", "ハイタム", "ライドシンバル１",
      "チャイニーズシンバル", "ライドベル", "タンバリン", "スプラッシュシンバル",
      "カウベル", "クラッシュシンバル２", "与作", "ライドシンバル２",
      "ハイボンゴ", "ローボンゴ", "ミュートハイコンガ", "オープンハイコンガ",
      "ローコンガ", "ハイティンバレス", "ローティンバレス", "ハイアゴゴ",
      "ローアゴゴ", "カバサ", "マラカス", "ショートサンバ笛",
      "ロングサンバ笛", "ショートギロ", "ロングギロ", "クラベス",
      "ハイ木魚", "ロー木魚", "ミュートゴン太くん", "オープンゴン太くん",
      "ミュートトライアングル", "オープントライアングル", "シェーカー", "ジングルベル",
      "ベルツリー", "カスタネット", "ミュートスルド", "オープンスルド",
  }, "drum");
  // The bass drum sits on key 36 and opens drum octave 2.
  EXPECT_EQ(DrumNames[36 - FirstDrumKey], Sjis("バスドラム"));
  EXPECT_EQ((36 - FirstDrumKey) / DrumsPerOctave + 1, 2);
  EXPECT_EQ(UnknownDrumName, Sjis("名称不明"));
}

TEST(MusicTables, NotationMenuItems) {
  EXPECT_EQ(NotationMenuNames[0], "x0");
  EXPECT_EQ(NotationMenuNames[1], "x1");
  EXPECT_EQ(NotationMenuNames[2], "x2");
  ExpectTexts(NotationCaptions, {"イタリア式(&0)", "ドイツ式(&1)", "英米式(&2)"}, "caption");
}
