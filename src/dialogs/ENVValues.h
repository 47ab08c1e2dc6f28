#pragma once
// What the settings dialog edits, as one set of working copies: read from
// the program when the dialog opens, given back to it only by OK.

#include "editor/ColorTables.h"
#include "editor/ColoringFile.h"

#include <QString>
#include <QStringList>

#include <array>

struct TENVValues {
  // 個人情報
  QString YourName;
  QString MailAddr;
  QString HomePage;
  // 基本設定: the programs' paths (Zelmo, Transko, the manual), the MIDI
  // device number (-1 the built-in synthesizer), the separator, the key map.
  std::array<QString, 3> Paths;
  int Devicenum = -1;
  QString SeparatorChar;
  int Keymap = 0;
  // The MIDI keyboard's input port (empty: none).
  QString MidiInput;
  // 演奏設定
  QString CommandStr;
  QStringList ZelmoCostom;
  QString CustomPlayer;
  QStringList Players;
  // 色分け: 0 text, 1 background, 2 … 16 the categories; members 1 … 17.
  TWorkingColors Colors{};
  TMemberColors MemberColors{};
  QString FontName;
  int FontSize = 9;

  bool operator==(const TENVValues&) const = default;
};
