#pragma once
// Conversions between script strings (code page 932 bytes) and text for the
// bindings, done in pieces with a poll between them, so that a run can be
// stopped while a long text (a document, a long format's result) is turned
// from one into the other.  The results equal those of Cp932's whole-text
// conversions: pieces never cut a character, a surrogate pair or a CR LF.

#include "vad/VADTypes.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <string>
#include <string_view>

namespace ScriptLongText {

// Bytes → text, as Cp932::FromBytes.
QString FromBytes(std::string_view bytes, const TVADPoll& poll);
// Text → bytes, as Cp932::ToBytes; with |crLf| every line break (CR, LF or
// CR LF) becomes CR LF on the way, as in a file (Cp932::FileBytes).
std::string ToBytes(QStringView text, bool crLf, const TVADPoll& poll);
// The number of bytes ToBytes(text, false) gives, as Cp932::EncodedSize.
uint64_t EncodedSize(QStringView text, const TVADPoll& poll);

}  // namespace ScriptLongText
