// The built-in music vocabulary.  The Japanese texts are stored as their
// code page 932 bytes (the form documents and scripts use), written as
// escapes so the compiler's source encoding cannot alter them; the comment
// on each line shows the text.  tests/music compares every entry with the
// readable text, so a slip in an escape is caught there.
//
// When changing an entry, change its escape and its comment together.

#include "music/MusicTables.h"

namespace Music {

const std::array<NoteNameRow, NotationCount> NoteNames = {{
    {"d", "d+", "r", "r+", "m", "f", "f+", "s", "s+", "l", "l+", "c"},
    {"c", "c+", "d", "d+", "e", "f", "f+", "g", "g+", "a", "a+", "b"},
    {"c", "c+", "d", "d+", "e", "f", "f+", "g", "g+", "a", "b", "h"},
}};

const std::array<NoteNameRow, NotationCount> NoteLetters = {{
    {"d", "", "r", "", "m", "f", "", "s", "", "l", "", "c"},
    {"c", "", "d", "", "e", "f", "", "g", "", "a", "", "b"},
    {"c", "", "d", "", "e", "f", "", "g", "", "a", "b", "h"},
}};

const std::array<std::uint8_t, PitchClassCount> WhiteKeys = {1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 0, 1};

const std::array<std::string_view, PitchClassCount> ChordRoots = {
    "C", "Db", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};

const std::array<std::string_view, ChordTypeCount> ChordSymbols = {
    "",  // 0
    "+5",  // 1
    "-5",  // 2
    "m",  // 3
    "m+5",  // 4
    "m-5",  // 5
    "sus2",  // 6
    "sus4",  // 7
    "6",  // 8
    "7",  // 9
    "M7",  // 10
    "7+5",  // 11
    "7-5",  // 12
    "M7+5",  // 13
    "M7-5",  // 14
    "m6",  // 15
    "m7",  // 16
    "mM7",  // 17
    "m7+5",  // 18
    "m7-5",  // 19
    "mM7+5",  // 20
    "mM7-5",  // 21
    "7sus4",  // 22
    "dim",  // 23
    "dimM7",  // 24
    "add9",  // 25
    "madd9",  // 26
    "69",  // 27
    "9",  // 28
    "M9",  // 29
    "9+5",  // 30
    "9-5",  // 31
    "7+9",  // 32
    "7-9",  // 33
    "m69",  // 34
    "m9",  // 35
    "mM9",  // 36
    "m9+5",  // 37
    "m9-5",  // 38
    "m7+9",  // 39
    "m7-9",  // 40
    "9sus4",  // 41
    "dim9",  // 42
};

// Half-width katakana: one byte per character in code page 932.
const std::array<std::string_view, ChordTypeCount> ChordNames = {
    "\xD2\xBC\xDE\xAC\xB0",  // 0: ﾒｼﾞｬｰ
    "\xBC\xAC\xB0\xCC\xDF\xCC\xA7\xB2\xCC\xDE",  // 1: ｼｬｰﾌﾟﾌｧｲﾌﾞ
    "\xCC\xD7\xAF\xC4\xCC\xA7\xB2\xCC\xDE",  // 2: ﾌﾗｯﾄﾌｧｲﾌﾞ
    "\xCF\xB2\xC5\xB0",  // 3: ﾏｲﾅｰ
    "\xCF\xB2\xC5\xB0\xBC\xAC\xB0\xCC\xDF\xCC\xA7\xB2\xCC\xDE",  // 4: ﾏｲﾅｰｼｬｰﾌﾟﾌｧｲﾌﾞ
    "\xCF\xB2\xC5\xB0\xCC\xD7\xAF\xC4\xCC\xA7\xB2\xCC\xDE",  // 5: ﾏｲﾅｰﾌﾗｯﾄﾌｧｲﾌﾞ
    "\xBB\xBD\xC2\xB0",  // 6: ｻｽﾂｰ
    "\xBB\xBD\xCC\xAB\xB0",  // 7: ｻｽﾌｫｰ
    "\xBC\xAF\xB8\xBD",  // 8: ｼｯｸｽ
    "\xBE\xCC\xDE\xDD",  // 9: ｾﾌﾞﾝ
    "\xD2\xBC\xDE\xAC\xB0\xBE\xCC\xDE\xDD",  // 10: ﾒｼﾞｬｰｾﾌﾞﾝ
    "\xBE\xCC\xDE\xDD\xBC\xAC\xB0\xCC\xDF\xCC\xA7\xB2\xCC\xDE",  // 11: ｾﾌﾞﾝｼｬｰﾌﾟﾌｧｲﾌﾞ
    "\xBE\xCC\xDE\xDD\xCC\xD7\xAF\xC4\xCC\xA7\xB2\xCC\xDE",  // 12: ｾﾌﾞﾝﾌﾗｯﾄﾌｧｲﾌﾞ
    "\xD2\xBC\xDE\xAC\xB0\xBE\xCC\xDE\xDDS5",  // 13: ﾒｼﾞｬｰｾﾌﾞﾝS5
    "\xD2\xBC\xDE\xAC\xB0\xBE\xCC\xDE\xDD" "F5",  // 14: ﾒｼﾞｬｰｾﾌﾞﾝF5
    "\xCF\xB2\xC5\xB0\xBC\xAF\xB8\xBD",  // 15: ﾏｲﾅｰｼｯｸｽ
    "\xCF\xB2\xC5\xB0\xBE\xCC\xDE\xDD",  // 16: ﾏｲﾅｰｾﾌﾞﾝ
    "\xCF\xB2\xC5\xB0\xD2\xBC\xDE\xAC\xB0\xBE\xCC\xDE\xDD",  // 17: ﾏｲﾅｰﾒｼﾞｬｰｾﾌﾞﾝ
    "\xCF\xB2\xC5\xB0\xBE\xCC\xDE\xDDS5",  // 18: ﾏｲﾅｰｾﾌﾞﾝS5
    "\xCF\xB2\xC5\xB0\xBE\xCC\xDE\xDD" "F5",  // 19: ﾏｲﾅｰｾﾌﾞﾝF5
    "\xCF\xB2\xC5\xB0\xD2\xBC\xDE\xAC\xB0\xBE\xCC\xDE\xDDS5",  // 20: ﾏｲﾅｰﾒｼﾞｬｰｾﾌﾞﾝS5
    "\xCF\xB2\xC5\xB0\xD2\xBC\xDE\xAC\xB0\xBE\xCC\xDE\xDD" "F5",  // 21: ﾏｲﾅｰﾒｼﾞｬｰｾﾌﾞﾝF5
    "\xBE\xCC\xDE\xDD\xBB\xBD\xCC\xAB\xB0",  // 22: ｾﾌﾞﾝｻｽﾌｫｰ
    "\xC3\xDE\xA8\xD1",  // 23: ﾃﾞｨﾑ
    "\xC3\xDE\xA8\xD1\xD2\xBC\xDE\xAC\xB0\xBE\xCC\xDE\xDD",  // 24: ﾃﾞｨﾑﾒｼﾞｬｰｾﾌﾞﾝ
    "add\xC5\xB2\xDD",  // 25: addﾅｲﾝ
    "add\xCF\xB2\xC5\xB0\xC5\xB2\xDD",  // 26: addﾏｲﾅｰﾅｲﾝ
    "\xBC\xAF\xB8\xBD\xC3\xA8\xC5\xB2\xDD",  // 27: ｼｯｸｽﾃｨﾅｲﾝ
    "\xC5\xB2\xDD",  // 28: ﾅｲﾝ
    "\xD2\xBC\xDE\xAC\xB0\xC5\xB2\xDD",  // 29: ﾒｼﾞｬｰﾅｲﾝ
    "\xC5\xB2\xDD\xBC\xAC\xB0\xCC\xDF\xCC\xA7\xB2\xCC\xDE",  // 30: ﾅｲﾝｼｬｰﾌﾟﾌｧｲﾌﾞ
    "\xC5\xB2\xDD\xCC\xD7\xAF\xC4\xCC\xA7\xB2\xCC\xDE",  // 31: ﾅｲﾝﾌﾗｯﾄﾌｧｲﾌﾞ
    "\xC5\xB2\xDD\xBE\xCC\xDE\xDD\xBC\xAC\xB0\xCC\xDF\xC5\xB2\xDD",  // 32: ﾅｲﾝｾﾌﾞﾝｼｬｰﾌﾟﾅｲﾝ
    "\xC5\xB2\xDD\xBE\xCC\xDE\xDD\xCC\xD7\xAF\xC4\xC5\xB2\xDD",  // 33: ﾅｲﾝｾﾌﾞﾝﾌﾗｯﾄﾅｲﾝ
    "\xCF\xB2\xC5\xB0\xBC\xAF\xB8\xBD\xC3\xA8\xC5\xB2\xDD",  // 34: ﾏｲﾅｰｼｯｸｽﾃｨﾅｲﾝ
    "\xCF\xB2\xC5\xB0\xC5\xB2\xDD",  // 35: ﾏｲﾅｰﾅｲﾝ
    "\xCF\xB2\xC5\xB0\xD2\xBC\xDE\xAC\xB0\xC5\xB2\xDD",  // 36: ﾏｲﾅｰﾒｼﾞｬｰﾅｲﾝ
    "\xCF\xB2\xC5\xB0\xC5\xB2\xDDS5",  // 37: ﾏｲﾅｰﾅｲﾝS5
    "\xCF\xB2\xC5\xB0\xC5\xB2\xDD" "F5",  // 38: ﾏｲﾅｰﾅｲﾝF5
    "\xCF\xB2\xC5\xB0\xC5\xB2\xDD\xBE\xCC\xDE\xDDS9",  // 39: ﾏｲﾅｰﾅｲﾝｾﾌﾞﾝS9
    "\xCF\xB2\xC5\xB0\xC5\xB2\xDD\xBE\xCC\xDE\xDD" "F9",  // 40: ﾏｲﾅｰﾅｲﾝｾﾌﾞﾝF9
    "\xC5\xB2\xDD\xBB\xBD\xCC\xAB\xB0",  // 41: ﾅｲﾝｻｽﾌｫｰ
    "\xC3\xDE\xA8\xD1\xC5\xB2\xDD",  // 42: ﾃﾞｨﾑﾅｲﾝ
};

const std::array<ChordToneRow, ChordTypeCount> ChordTones = {{
    {0, 4, 7, NoTone, NoTone},  // 0 (major)
    {0, 4, 8, NoTone, NoTone},  // 1 +5
    {0, 4, 6, NoTone, NoTone},  // 2 -5
    {0, 3, 7, NoTone, NoTone},  // 3 m
    {0, 3, 8, NoTone, NoTone},  // 4 m+5
    {0, 3, 6, NoTone, NoTone},  // 5 m-5
    {0, 2, 7, NoTone, NoTone},  // 6 sus2
    {0, 5, 7, NoTone, NoTone},  // 7 sus4
    {0, 4, 7, 9, NoTone},  // 8 6
    {0, 4, 7, 10, NoTone},  // 9 7
    {0, 4, 7, 11, NoTone},  // 10 M7
    {0, 4, 8, 10, NoTone},  // 11 7+5
    {0, 4, 6, 10, NoTone},  // 12 7-5
    {0, 4, 8, 11, NoTone},  // 13 M7+5
    {0, 4, 6, 11, NoTone},  // 14 M7-5
    {0, 3, 7, 9, NoTone},  // 15 m6
    {0, 3, 7, 10, NoTone},  // 16 m7
    {0, 3, 7, 11, NoTone},  // 17 mM7
    {0, 3, 8, 10, NoTone},  // 18 m7+5
    {0, 3, 6, 10, NoTone},  // 19 m7-5
    {0, 3, 8, 11, NoTone},  // 20 mM7+5
    {0, 3, 6, 11, NoTone},  // 21 mM7-5
    {0, 5, 7, 10, NoTone},  // 22 7sus4
    {0, 3, 6, 9, NoTone},  // 23 dim
    {0, 3, 6, 11, NoTone},  // 24 dimM7
    {0, 4, 7, 14, NoTone},  // 25 add9
    {0, 3, 7, 14, NoTone},  // 26 madd9
    {0, 4, 7, 9, 14},  // 27 69
    {0, 4, 7, 10, 14},  // 28 9
    {0, 4, 7, 11, 14},  // 29 M9
    {0, 4, 8, 10, 14},  // 30 9+5
    {0, 4, 6, 10, 14},  // 31 9-5
    {0, 4, 7, 10, 15},  // 32 7+9
    {0, 4, 7, 10, 13},  // 33 7-9
    {0, 3, 7, 9, 14},  // 34 m69
    {0, 3, 7, 10, 14},  // 35 m9
    {0, 3, 7, 11, 14},  // 36 mM9
    {0, 3, 8, 10, 14},  // 37 m9+5
    {0, 3, 6, 10, 14},  // 38 m9-5
    {0, 3, 7, 10, 15},  // 39 m7+9
    {0, 3, 7, 10, 13},  // 40 m7-9
    {0, 5, 7, 10, 14},  // 41 9sus4
    {0, 3, 6, 9, 14},  // 42 dim9
}};

const std::array<std::string_view, MemberCount> MemberLetters = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "Z"};

const std::array<std::string_view, InstrumentCount> InstrumentNames = {
    "\x83O\x83\x89\x83\x93\x83h\x83s\x83" "A\x83m",  // 0: グランドピアノ
    "\x83u\x83\x89\x83" "C\x83g\x83s\x83" "A\x83m",  // 1: ブライトピアノ
    "\x93" "d\x8Eq\x83s\x83" "A\x83m",  // 2: 電子ピアノ
    "\x83z\x83\x93\x83L\x81[\x83g\x83\x93\x83N",  // 3: ホンキートンク
    "\x83\x8D\x81[\x83" "f\x83X\x83s\x83" "A\x83m",  // 4: ローデスピアノ
    "\x83R\x81[\x83\x89\x83X\x83s\x83" "A\x83m",  // 5: コーラスピアノ
    "\x83n\x81[\x83v\x83V\x83R\x81[\x83h",  // 6: ハープシコード
    "\x83N\x83\x89\x83r\x83R\x81[\x83h",  // 7: クラビコード
    "\x83`\x83" "F\x83\x8C\x83X\x83^",  // 8: チェレスタ
    "\x83O\x83\x8D\x83" "b\x83P\x83\x93",  // 9: グロッケン
    "\x83I\x83\x8B\x83S\x81[\x83\x8B",  // 10: オルゴール
    "\x83r\x83u\x83\x89\x83t\x83H\x83\x93",  // 11: ビブラフォン
    "\x83}\x83\x8A\x83\x93\x83o",  // 12: マリンバ
    "\x83V\x83\x8D\x83t\x83H\x83\x93",  // 13: シロフォン
    "\x83`\x83\x85\x81[\x83o\x81[\x83x\x83\x8B",  // 14: チューバーベル
    "\x83T\x83\x93\x83g\x83" "D\x81[\x83\x8B",  // 15: サントゥール
    "\x83h\x83\x8D\x81[\x83I\x83\x8B\x83K\x83\x93",  // 16: ドローオルガン
    "\x83p\x81[\x83J\x83X\x83I\x83\x8B\x83K\x83\x93",  // 17: パーカスオルガン
    "\x83\x8D\x83" "b\x83N\x83I\x83\x8B\x83K\x83\x93",  // 18: ロックオルガン
    "\x83`\x83\x83\x81[\x83`\x83I\x83\x8B\x83K\x83\x93",  // 19: チャーチオルガン
    "\x83\x8A\x81[\x83h\x83I\x83\x8B\x83K\x83\x93",  // 20: リードオルガン
    "\x83" "A\x83R\x81[\x83" "f\x83" "B\x83I\x83\x93",  // 21: アコーディオン
    "\x83n\x81[\x83\x82\x83j\x83J",  // 22: ハーモニカ
    "\x83o\x83\x93\x83h\x83l\x83I\x83\x93",  // 23: バンドネオン
    "\x83i\x83" "C\x83\x8D\x83\x93\x83M\x83^\x81[",  // 24: ナイロンギター
    "\x83X\x83`\x81[\x83\x8B\x83M\x83^\x81[",  // 25: スチールギター
    "\x83W\x83\x83\x83Y\x83M\x83^\x81[",  // 26: ジャズギター
    "\x83N\x83\x8A\x81[\x83\x93\x83M\x83^\x81[",  // 27: クリーンギター
    "\x83~\x83\x85\x81[\x83g\x83M\x83^\x81[",  // 28: ミュートギター
    "\x83I\x81[\x83o\x81[\x83h\x83\x89\x83" "C\x83u\x83M\x83^\x81[",  // 29: オーバードライブギター
    "\x83" "f\x83" "B\x83X\x83g\x81[\x83V\x83\x87\x83\x93\x83M\x83^\x81[",  // 30: ディストーションギター
    "\x83n\x81[\x83\x82\x83j\x83N\x83X\x83M\x83^\x81[",  // 31: ハーモニクスギター
    "\x83" "A\x83R\x81[\x83X\x83" "e\x83" "B\x83" "b\x83N\x83x\x81[\x83X",  // 32: アコースティックベース
    "\x83t\x83" "B\x83\x93\x83K\x81[\x83x\x81[\x83X",  // 33: フィンガーベース
    "\x83s\x83" "b\x83N\x83x\x81[\x83X",  // 34: ピックベース
    "\x83t\x83\x8C\x83" "b\x83g\x83\x8C\x83X\x83x\x81[\x83X",  // 35: フレットレスベース
    "\x83X\x83\x89\x83" "b\x83v\x83o\x83X\x82P",  // 36: スラップバス１
    "\x83X\x83\x89\x83" "b\x83v\x83o\x83X\x82Q",  // 37: スラップバス２
    "\x83V\x83\x93\x83Z\x83o\x83X\x82P",  // 38: シンセバス１
    "\x83V\x83\x93\x83Z\x83o\x83X\x82Q",  // 39: シンセバス２
    "\x83o\x83" "C\x83I\x83\x8A\x83\x93",  // 40: バイオリン
    "\x83r\x83I\x83\x89",  // 41: ビオラ
    "\x83`\x83" "F\x83\x8D",  // 42: チェロ
    "\x83R\x83\x93\x83g\x83\x89\x83o\x83X",  // 43: コントラバス
    "\x83g\x83\x8C\x83\x82\x83\x8D",  // 44: トレモロ
    "\x83s\x83`\x83J\x81[\x83g",  // 45: ピチカート
    "\x83n\x81[\x83v",  // 46: ハープ
    "\x83" "e\x83" "B\x83\x93\x83p\x83j",  // 47: ティンパニ
    "\x83X\x83g\x83\x8A\x83\x93\x83O",  // 48: ストリング
    "\x83X\x83\x8D\x81[\x8C\xB7\x8Ay\x8A\xED",  // 49: スロー弦楽器
    "\x83V\x83\x93\x83Z\x8C\xB7\x8Ay\x8A\xED\x82P",  // 50: シンセ弦楽器１
    "\x83V\x83\x93\x83Z\x8C\xB7\x8Ay\x8A\xED\x82Q",  // 51: シンセ弦楽器２
    "\x8D\x87\x8F\xA5\x81u\x82\xA0\x81[\x81v",  // 52: 合唱「あー」
    "\x93\xC6\x8F\xA5\x81u\x82\xA8\x81[\x81v",  // 53: 独唱「おー」
    "\x83V\x83\x93\x83Z\x83{\x81[\x83J\x83\x8B",  // 54: シンセボーカル
    "\x83I\x81[\x83P\x83X\x83g\x83\x89\x83q\x83" "b\x83g",  // 55: オーケストラヒット
    "\x83g\x83\x89\x83\x93\x83y\x83" "b\x83g",  // 56: トランペット
    "\x83g\x83\x8D\x83\x93\x83{\x81[\x83\x93",  // 57: トロンボーン
    "\x83`\x83\x85\x81[\x83o",  // 58: チューバ
    "\x83~\x83\x85\x81[\x83g\x83g\x83\x89\x83\x93\x83y\x83" "b\x83g",  // 59: ミュートトランペット
    "\x83t\x83\x8C\x83\x93\x83`\x83z\x83\x8B\x83\x93",  // 60: フレンチホルン
    "\x83u\x83\x89\x83X\x83Z\x83N\x83V\x83\x87\x83\x93",  // 61: ブラスセクション
    "\x83V\x83\x93\x83Z\x83u\x83\x89\x83X\x82P",  // 62: シンセブラス１
    "\x83V\x83\x93\x83Z\x83u\x83\x89\x83X\x82Q",  // 63: シンセブラス２
    "\x83\x5C\x83v\x83\x89\x83m\x83T\x83" "b\x83N\x83X",  // 64: ソプラノサックス
    "\x83" "A\x83\x8B\x83g\x83T\x83" "b\x83N\x83X",  // 65: アルトサックス
    "\x83" "e\x83i\x81[\x83T\x83" "b\x83N\x83X",  // 66: テナーサックス
    "\x83o\x83\x8A\x83g\x83\x93\x83T\x83" "b\x83N\x83X",  // 67: バリトンサックス
    "\x83I\x81[\x83{\x83G",  // 68: オーボエ
    "\x83" "C\x83\x93\x83O\x83\x8A\x83" "b\x83V\x83\x85\x83z\x83\x8B\x83\x93",  // 69: イングリッシュホルン
    "\x83t\x83@\x83S\x83" "b\x83g",  // 70: ファゴット
    "\x83N\x83\x89\x83\x8A\x83l\x83" "b\x83g",  // 71: クラリネット
    "\x83s\x83" "b\x83R\x83\x8D",  // 72: ピッコロ
    "\x83t\x83\x8B\x81[\x83g",  // 73: フルート
    "\x83\x8A\x83R\x81[\x83_\x81[",  // 74: リコーダー
    "\x83p\x83\x93\x83t\x83\x8B\x81[\x83g",  // 75: パンフルート
    "\x83s\x83\x93\x93J",  // 76: ピン笛
    "\x8E\xDA\x94\xAA",  // 77: 尺八
    "\x8C\xFB\x93J",  // 78: 口笛
    "\x83I\x83J\x83\x8A\x83i",  // 79: オカリナ
    "\x8B\xE9\x8C`\x94g",  // 80: 矩形波
    "\x82\xCC\x82\xB1\x82\xAC\x82\xE8\x94g",  // 81: のこぎり波
    "\x83J\x83\x8A\x83I\x83y",  // 82: カリオペ
    "\x83`\x83t\x83@\x83\x8A\x81[\x83h",  // 83: チファリード
    "\x83V\x83\x83\x83\x89\x83\x93\x83O",  // 84: シャラング
    "\x83\x5C\x83\x8D\x83{\x81[\x83J\x83\x8B",  // 85: ソロボーカル
    "\x83t\x83" "B\x83t\x83X",  // 86: フィフス
    "\x83o\x83X\x83\x8A\x81[\x83h",  // 87: バスリード
    "\x83t\x83@\x83\x93\x83^\x83W\x83" "A",  // 88: ファンタジア
    "\x83" "E\x83H\x81[\x83\x80\x83p\x83" "b\x83h",  // 89: ウォームパッド
    "\x83|\x83\x8A\x83V\x83\x93\x83Z",  // 90: ポリシンセ
    "\x83X\x83y\x81[\x83X\x83{\x83" "C\x83X",  // 91: スペースボイス
    "\x83{\x83" "E\x83h\x83O\x83\x89\x83X",  // 92: ボウドグラス
    "\x83\x81\x83^\x83\x8B\x83p\x83" "b\x83h",  // 93: メタルパッド
    "\x83n\x83\x8D\x83p\x83" "b\x83h",  // 94: ハロパッド
    "\x83X\x83" "E\x83" "B\x81[\x83v\x83p\x83" "b\x83h",  // 95: スウィープパッド
    "\x95X\x89J",  // 96: 氷雨
    "\x83T\x83" "E\x83\x93\x83h\x83g\x83\x89\x83" "b\x83N",  // 97: サウンドトラック
    "\x90\x85\x8F\xBB",  // 98: 水晶
    "\x91\xE5\x8B" "C",  // 99: 大気
    "\x8C\xF5\x8BP",  // 100: 光輝
    "\x8F\xAC\x88\xAB\x96\x82",  // 101: 小悪魔
    "\x94\xBD\x8B\xBF",  // 102: 反響
    "\x90\xAF\x8B\xF3",  // 103: 星空
    "\x83V\x83^\x81[\x83\x8B",  // 104: シタール
    "\x83o\x83\x93\x83W\x83\x87\x81[",  // 105: バンジョー
    "\x8EO\x96\xA1\x90\xFC",  // 106: 三味線
    "\x82\xA8\x8B\xD5",  // 107: お琴
    "\x83J\x83\x8A\x83\x93\x83o",  // 108: カリンバ
    "\x83o\x83O\x83p\x83" "C\x83v",  // 109: バグパイプ
    "\x83t\x83" "B\x83h\x83\x8B",  // 110: フィドル
    "\x83V\x83\x83\x83i\x83" "C",  // 111: シャナイ
    "\x83" "e\x83" "B\x83\x93\x83N\x83\x8B\x83x\x83\x8B",  // 112: ティンクルベル
    "\x83" "A\x83S\x83S",  // 113: アゴゴ
    "\x83X\x83`\x81[\x83\x8B\x83h\x83\x89\x83\x80",  // 114: スチールドラム
    "\x96\xD8\x8B\x9B",  // 115: 木魚
    "\x98" "a\x91\xBE\x8C\xDB",  // 116: 和太鼓
    "\x83\x81\x83\x8D\x83" "f\x83" "B\x83" "b\x83N\x83^\x83\x80",  // 117: メロディックタム
    "\x83V\x83\x93\x83Z\x83h\x83\x89\x83\x80",  // 118: シンセドラム
    "\x97\xA0\x83V\x83\x93\x83o\x83\x8B",  // 119: 裏シンバル
    "\x83t\x83\x8C\x83" "b\x83g\x83m\x83" "C\x83Y",  // 120: フレットノイズ
    "\x83u\x83\x8C\x83X\x83m\x83" "C\x83Y",  // 121: ブレスノイズ
    "\x8A" "C\x8A\xDD",  // 122: 海岸
    "\x8F\xAC\x92\xB9",  // 123: 小鳥
    "\x93" "d\x98" "b\x82\xCC\x83x\x83\x8B",  // 124: 電話のベル
    "\x83w\x83\x8A\x83R\x83v\x83^\x81[",  // 125: ヘリコプター
    "\x8A\x85\x8D\xD1",  // 126: 喝采
    "\x8F" "e\x90\xBA",  // 127: 銃声
};

// Index i is MIDI key FirstDrumKey + i.
const std::array<std::string_view, DrumCount> DrumNames = {
    "\x83R\x83\x93\x83T\x81[\x83g\x83X\x83l\x83" "A",  // 0 (key 24): コンサートスネア
    "\x83X\x83l\x83" "A\x83\x8D\x81[\x83\x8B",  // 1 (key 25): スネアロール
    "\x8Ew\x82\xA4\x82\xBF",  // 2 (key 26): 指うち
    "\x83n\x83" "C\x82p",  // 3 (key 27): ハイＱ
    "\x82\xDE\x82\xBF",  // 4 (key 28): むち
    "\x83X\x83N\x83\x89\x83" "b\x83`\x83v\x83" "b\x83V\x83\x85",  // 5 (key 29): スクラッチプッシュ
    "\x83X\x83N\x83\x89\x83" "b\x83`\x83v\x83\x8B",  // 6 (key 30): スクラッチプル
    "\x83X\x83" "e\x83" "B\x83" "b\x83N",  // 7 (key 31): スティック
    "\x83X\x83N\x83" "E\x83" "F\x83" "A\x83N\x83\x8A\x83" "b\x83N",  // 8 (key 32): スクウェアクリック
    "\x83\x81\x83g\x83\x8D\x83m\x81[\x83\x80\x83N\x83\x8A\x83" "b\x83N",  // 9 (key 33): メトロノームクリック
    "\x83\x81\x83g\x83\x8D\x83m\x81[\x83\x80\x83x\x83\x8B",  // 10 (key 34): メトロノームベル
    "\x83^\x83" "C\x83g\x83o\x83X\x83h\x83\x89\x83\x80",  // 11 (key 35): タイトバスドラム
    "\x83o\x83X\x83h\x83\x89\x83\x80",  // 12 (key 36): バスドラム
    "\x83T\x83" "C\x83h\x83X\x83" "e\x83" "B\x83" "b\x83N",  // 13 (key 37): サイドスティック
    "\x83X\x83l\x83" "A",  // 14 (key 38): スネア
    "\x8E\xE8\x94\x8F\x8Eq",  // 15 (key 39): 手拍子
    "\x83^\x83" "C\x83g\x83X\x83l\x83" "A",  // 16 (key 40): タイトスネア
    "\x83\x8D\x81[\x83t\x83\x8D\x83" "A\x83^\x83\x80",  // 17 (key 41): ローフロアタム
    "\x83N\x83\x8D\x81[\x83Y\x83h\x83n\x83" "C\x83n\x83" "b\x83g",  // 18 (key 42): クローズドハイハット
    "\x83n\x83" "C\x83t\x83\x8D\x83" "A\x83^\x83\x80",  // 19 (key 43): ハイフロアタム
    "\x83y\x83_\x83\x8B\x83n\x83" "C\x83n\x83" "b\x83g",  // 20 (key 44): ペダルハイハット
    "\x83\x8D\x81[\x83^\x83\x80",  // 21 (key 45): ロータム
    "\x83I\x81[\x83v\x83\x93\x83n\x83" "C\x83n\x83" "b\x83g",  // 22 (key 46): オープンハイハット
    "\x83\x8D\x81[\x83~\x83" "b\x83h\x83^\x83\x80",  // 23 (key 47): ローミッドタム
    "\x83n\x83" "C\x83~\x83" "b\x83h\x83^\x83\x80",  // 24 (key 48): ハイミッドタム
    "\x83N\x83\x89\x83" "b\x83V\x83\x85\x83V\x83\x93\x83o\x83\x8B\x82P",  // 25 (key 49): クラッシュシンバル１
    "\x83n\x83" "C\x83^\x83\x80",  // 26 (key 50): ハイタム
    "\x83\x89\x83" "C\x83h\x83V\x83\x93\x83o\x83\x8B\x82P",  // 27 (key 51): ライドシンバル１
    "\x83`\x83\x83\x83" "C\x83j\x81[\x83Y\x83V\x83\x93\x83o\x83\x8B",  // 28 (key 52): チャイニーズシンバル
    "\x83\x89\x83" "C\x83h\x83x\x83\x8B",  // 29 (key 53): ライドベル
    "\x83^\x83\x93\x83o\x83\x8A\x83\x93",  // 30 (key 54): タンバリン
    "\x83X\x83v\x83\x89\x83" "b\x83V\x83\x85\x83V\x83\x93\x83o\x83\x8B",  // 31 (key 55): スプラッシュシンバル
    "\x83J\x83" "E\x83x\x83\x8B",  // 32 (key 56): カウベル
    "\x83N\x83\x89\x83" "b\x83V\x83\x85\x83V\x83\x93\x83o\x83\x8B\x82Q",  // 33 (key 57): クラッシュシンバル２
    "\x97^\x8D\xEC",  // 34 (key 58): 与作
    "\x83\x89\x83" "C\x83h\x83V\x83\x93\x83o\x83\x8B\x82Q",  // 35 (key 59): ライドシンバル２
    "\x83n\x83" "C\x83{\x83\x93\x83S",  // 36 (key 60): ハイボンゴ
    "\x83\x8D\x81[\x83{\x83\x93\x83S",  // 37 (key 61): ローボンゴ
    "\x83~\x83\x85\x81[\x83g\x83n\x83" "C\x83R\x83\x93\x83K",  // 38 (key 62): ミュートハイコンガ
    "\x83I\x81[\x83v\x83\x93\x83n\x83" "C\x83R\x83\x93\x83K",  // 39 (key 63): オープンハイコンガ
    "\x83\x8D\x81[\x83R\x83\x93\x83K",  // 40 (key 64): ローコンガ
    "\x83n\x83" "C\x83" "e\x83" "B\x83\x93\x83o\x83\x8C\x83X",  // 41 (key 65): ハイティンバレス
    "\x83\x8D\x81[\x83" "e\x83" "B\x83\x93\x83o\x83\x8C\x83X",  // 42 (key 66): ローティンバレス
    "\x83n\x83" "C\x83" "A\x83S\x83S",  // 43 (key 67): ハイアゴゴ
    "\x83\x8D\x81[\x83" "A\x83S\x83S",  // 44 (key 68): ローアゴゴ
    "\x83J\x83o\x83T",  // 45 (key 69): カバサ
    "\x83}\x83\x89\x83J\x83X",  // 46 (key 70): マラカス
    "\x83V\x83\x87\x81[\x83g\x83T\x83\x93\x83o\x93J",  // 47 (key 71): ショートサンバ笛
    "\x83\x8D\x83\x93\x83O\x83T\x83\x93\x83o\x93J",  // 48 (key 72): ロングサンバ笛
    "\x83V\x83\x87\x81[\x83g\x83M\x83\x8D",  // 49 (key 73): ショートギロ
    "\x83\x8D\x83\x93\x83O\x83M\x83\x8D",  // 50 (key 74): ロングギロ
    "\x83N\x83\x89\x83x\x83X",  // 51 (key 75): クラベス
    "\x83n\x83" "C\x96\xD8\x8B\x9B",  // 52 (key 76): ハイ木魚
    "\x83\x8D\x81[\x96\xD8\x8B\x9B",  // 53 (key 77): ロー木魚
    "\x83~\x83\x85\x81[\x83g\x83S\x83\x93\x91\xBE\x82\xAD\x82\xF1",  // 54 (key 78): ミュートゴン太くん
    "\x83I\x81[\x83v\x83\x93\x83S\x83\x93\x91\xBE\x82\xAD\x82\xF1",  // 55 (key 79): オープンゴン太くん
    "\x83~\x83\x85\x81[\x83g\x83g\x83\x89\x83" "C\x83" "A\x83\x93\x83O\x83\x8B",  // 56 (key 80): ミュートトライアングル
    "\x83I\x81[\x83v\x83\x93\x83g\x83\x89\x83" "C\x83" "A\x83\x93\x83O\x83\x8B",  // 57 (key 81): オープントライアングル
    "\x83V\x83" "F\x81[\x83J\x81[",  // 58 (key 82): シェーカー
    "\x83W\x83\x93\x83O\x83\x8B\x83x\x83\x8B",  // 59 (key 83): ジングルベル
    "\x83x\x83\x8B\x83" "c\x83\x8A\x81[",  // 60 (key 84): ベルツリー
    "\x83J\x83X\x83^\x83l\x83" "b\x83g",  // 61 (key 85): カスタネット
    "\x83~\x83\x85\x81[\x83g\x83X\x83\x8B\x83h",  // 62 (key 86): ミュートスルド
    "\x83I\x81[\x83v\x83\x93\x83X\x83\x8B\x83h",  // 63 (key 87): オープンスルド
};

const std::string_view UnknownDrumName = "\x96\xBC\x8F\xCC\x95s\x96\xBE";  // 名称不明

const std::array<std::string_view, NotationCount> NotationMenuNames = {"x0", "x1", "x2"};

const std::array<std::string_view, NotationCount> NotationCaptions = {
    "\x83" "C\x83^\x83\x8A\x83" "A\x8E\xAE(&0)",  // イタリア式(&0)
    "\x83h\x83" "C\x83" "c\x8E\xAE(&1)",  // ドイツ式(&1)
    "\x89p\x95\xC4\x8E\xAE(&2)",  // 英米式(&2)
};

}  // namespace Music
