#include "music/NoteFailure.h"

#include <array>

namespace Music {

namespace {

struct FailureText {
  std::string_view Identifier;
  std::string_view Message;  // code page 932
};

const std::array<FailureText, 4> kFailures = {{
    // 有効範囲を超えた数値です。
    {"ERR_OUTOFPARAM",
     "\x97L\x8C\xF8\x94\xCD\x88\xCD\x82\xF0\x92\xB4\x82\xA6\x82\xBD\x90\x94\x92l\x82\xC5\x82\xB7\x81"
     "B"},
    // Zelmoが演奏できる音域の限界を超えています。
    {"ERR_OUTOFNOTE",
     "Zelmo\x82\xAA\x89\x89\x91t\x82\xC5\x82\xAB\x82\xE9\x89\xB9\x88\xE6\x82\xCC\x8C\xC0\x8A"
     "E\x82\xF0\x92\xB4\x82\xA6\x82\xC4\x82\xA2\x82\xDC\x82\xB7\x81"
     "B"},
    // 文字列が正しくありません。
    {"ERR_INVALIDSTRING",
     "\x95\xB6\x8E\x9A\x97\xF1\x82\xAA\x90\xB3\x82\xB5\x82\xAD\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82"
     "\xF1\x81"
     "B"},
    // 相対オクターブ数値が初期化されていません。
    {"ERR_NOINITOCTAVES",
     "\x91\x8A\x91\xCE\x83I\x83N\x83^\x81[\x83u\x90\x94\x92l\x82\xAA\x8F\x89\x8A\xFA\x89\xBB\x82\xB3"
     "\x82\xEA\x82\xC4\x82\xA2\x82\xDC\x82\xB9\x82\xF1\x81"
     "B"},
}};

const FailureText* Find(int code) {
  if (code < ERR_OUTOFPARAM || code > ERR_NOINITOCTAVES) return nullptr;
  return &kFailures[static_cast<std::size_t>(code - 1)];
}

}  // namespace

std::string_view FailureIdentifier(int code) {
  const FailureText* text = Find(code);
  return text ? text->Identifier : std::string_view();
}

std::string_view FailureMessage(int code) {
  const FailureText* text = Find(code);
  return text ? text->Message : std::string_view();
}

}  // namespace Music
