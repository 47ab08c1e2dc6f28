#pragma once
// The pictures of the help pages: one for each window, palette page and
// dialog page the manual shows.  The program's picture mode
// ("--help-pictures FOLDER", run by scripts/help-pictures.sh) takes exactly
// these from the running windows; the help's tests check that each is in
// help/pictures and shown by a page.

namespace HelpPictures {

struct TPicture {
  const char* file;  // in help/pictures
  const char* what;  // the window it shows
};

inline constexpr TPicture kPictures[] = {
    {"main.png", "メインウィンドウ"},
    {"statusbar.png", "ステータスバー"},
    {"palette-piano.png", "MIDIデバイス1"},
    {"palette-sound.png", "MIDIデバイス2(楽器設定)"},
    {"palette-insert.png", "汎用記号そう入"},
    {"palette-effects.png", "エフェクトそう入"},
    {"palette-syntax.png", "特殊構文"},
    {"syntax-font.png", "フォントの参照"},
    {"syntax-wipe.png", "テキストエフェクト"},
    {"viewer-inst.png", "楽器の試聴・選択"},
    {"viewer-drum.png", "ドラムの視聴・選択"},
    {"newfile.png", "新規作成"},
    {"search.png", "検索"},
    {"replace.png", "置き換え"},
    {"settings-personal.png", "作曲環境の設定: 個人情報"},
    {"settings-basic.png", "作曲環境の設定: 基本設定"},
    {"settings-play.png", "作曲環境の設定: 演奏設定"},
    {"settings-coloring.png", "作曲環境の設定: 色分け"},
    {"options.png", "コマンドの指定"},
    {"player.png", "プレイヤーの設定"},
    {"script-editor.png", "スクリプトエディタ"},
    {"help.png", "ヘルプ"},
};

}  // namespace HelpPictures
