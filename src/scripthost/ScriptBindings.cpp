#include "scripthost/ScriptBindings.h"

#include "common/AppDir.h"
#include "common/Codec.h"
#include "music/NotIntegerError.h"
#include "music/NoteConverter.h"
#include "common/Prompt.h"
#include "scripthost/ScriptDateTime.h"
#include "scripthost/ScriptDocument.h"
#include "scripthost/ScriptLongText.h"
#include "scripthost/ScriptStrings.h"
#include "vad/VADMessages.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <limits>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

// Error codes above this belong to scripts (the procedure Error).
constexpr int kLastReservedCode = 20;

std::string Bytes(const QString& text) { return Cp932::ToBytes(text); }
QString Text(const std::string& bytes) { return Cp932::FromBytes(bytes); }

int ClampToInt(int64_t value) {
  return int(std::clamp<int64_t>(value, 0, std::numeric_limits<int>::max()));
}

// Takes a conversion's outcome: the value on success, the code otherwise.
template <class T, class R>
void Take(const Music::TNoteResult<T>& result, int& Err_CD, R& out) {
  if (result.Ok()) out = R(result.Value);
  else Err_CD = result.Err;
}

}  // namespace

// ---------------------------------------------------------------------------
// Routines

// The editor's own routines, one row each, registered in this order.
// Procedures and functions are numbered apart; a routine's Index in its
// prototype is what chooses its row when a script calls it.
const TScriptBindings::TRoutineRow TScriptBindings::kRoutines[] = {
    {"procedure insertText(BeginString,EndString:String); index 0;",
     [](TScriptBindings& b, const TCall& c) { b.InsertText(c.Str(0), c.Str(1)); }},
    {"procedure Error(Err_CD:Integer;Error_Message:String); index 1;",
     [](TScriptBindings& b, const TCall& c) { b.UserError(c.Int32(0), c.Str(1), c.Err_CD); }},
    {"procedure ResetRelativeNote(Octave:Integer); index 2;",
     [](TScriptBindings& b, const TCall& c) { b.notes_.ResetRelativeNote(c.Int32(0)); }},
    {"procedure Alert(Prompt:String); index 3;",
     [](TScriptBindings& b, const TCall& c) { b.Alert(c.Str(0)); }},

    {"function CharToNote(Note:String): Integer; index 0;",
     [](TScriptBindings& b, const TCall& c) {
       try {
         Take(b.notes_.CharToNote(c.Str(0), b.poll_), c.Err_CD, *c.IntResult);
       } catch (const Music::TNotIntegerError& e) {
         // Not a failure code: the run ends with the conversion's own message.
         throw EVADError(e.what());
       }
     }},
    {"function NoteToChar(Note:Integer): String; index 1;",
     [](TScriptBindings& b, const TCall& c) { Take(b.notes_.NoteToChar(c.Int32(0)), c.Err_CD, *c.StrResult); }},
    {"function NoteToCharOctave(Oct,Note:Integer): String; index 2;",
     [](TScriptBindings& b, const TCall& c) {
       Take(b.notes_.NoteToCharOctave(c.Int32(0), c.Int32(1)), c.Err_CD, *c.StrResult);
     }},
    {"function NoteToCharRelative(Note:Integer): String; index 3;",
     [](TScriptBindings& b, const TCall& c) {
       Take(b.notes_.NoteToCharRelative(c.Int32(0)), c.Err_CD, *c.StrResult);
     }},
    {"function NoteFlatSharp(Note:Integer):Integer; index 4;",
     [](TScriptBindings&, const TCall& c) {
       Take(Music::TNoteConverter::NoteFlatSharp(c.Int32(0)), c.Err_CD, *c.IntResult);
     }},
    {"function Random(Max:Integer):Integer; index 5;",
     [](TScriptBindings& b, const TCall& c) { *c.IntResult = b.Random(c.Int(0)); }},
    {"function Inc(I:Integer):Integer; index 6;",
     [](TScriptBindings&, const TCall& c) { *c.IntResult = ScriptStrings::WrappingAdd(c.Int(0), 1); }},
    {"function Dec(I:Integer):Integer; index 7;",
     [](TScriptBindings&, const TCall& c) { *c.IntResult = ScriptStrings::WrappingAdd(c.Int(0), -1); }},
    {"function IncParam(I,count:Integer):Integer; index 8;",
     [](TScriptBindings&, const TCall& c) { *c.IntResult = ScriptStrings::WrappingAdd(c.Int(0), c.Int(1)); }},
    {"function Replace(Explation,Find,Replace:String;ReplaceAll:Integer):String; index 9;",
     [](TScriptBindings& b, const TCall& c) {
       if (!ScriptStrings::Replace(c.Str(0), c.Str(1), c.Str(2), c.Int(3) != 0, b.engine_.MaxStringLength,
                                   *c.StrResult, b.poll_))
         TooLong();
     }},
    {"function FormatDateTime(Format:String):String; index 10;",
     [](TScriptBindings& b, const TCall& c) { *c.StrResult = b.FormatDateTime(c.Str(0)); }},
    {"function ExchangeNoteType(S:String;PrevType,ExchangeType:Integer):String; index 11;",
     [](TScriptBindings& b, const TCall& c) {
       b.ExchangeNoteType(c.Str(0), c.Int32(1), c.Int32(2), c.Err_CD, *c.StrResult);
     }},
};

// What the engine reads from each row's prototype, by kind and Index.  The
// rows are read once, with the engine's own prototype reader, so a handler
// is handed exactly the parameters its prototype declares.
class TScriptBindings::TRoutineTable {
 public:
  TRoutineTable() {
    std::vector<std::string> names;
    for (const TRoutineRow& row : kRoutines) {
      const TPPARoutine r = TDiviZivova::ParsePrototype(row.Prototype);
      // Mistakes in the rows themselves; no script can cause these.
      if (r.IsFunction && r.ResultType == ptReal) throw std::logic_error("no event for a Real host function");
      if (r.Index < 0 || size_t(r.Index) >= kSlots) throw std::logic_error("a routine row's Index is out of range");
      if (r.Params.size() > kMaxParams) throw std::logic_error("a routine row has too many parameters");
      if (std::find(names.begin(), names.end(), r.Name) != names.end())
        throw std::logic_error("two routine rows share a name");
      names.push_back(r.Name);
      Slot& slot = (r.IsFunction ? functions_ : procedures_)[size_t(r.Index)];
      if (slot.Row) throw std::logic_error("two routine rows share a kind and Index");
      slot.Row = &row;
      slot.ResultType = r.IsFunction ? r.ResultType : uint8_t(ptInteger);
      slot.Count = uint8_t(r.Params.size());
      for (size_t i = 0; i < r.Params.size(); ++i) slot.Types[i] = r.Params[i].second.Type;
    }
  }

  // The row a call runs: the one of that kind and Index, when the call
  // passes the parameter and result types it declares.  Every host call
  // asks, so the slots are small and at fixed places.
  const TRoutineRow* Find(bool isFunction, int index, uint8_t resultType, const TPPAParamList& args) const {
    if (size_t(index) >= kSlots) return nullptr;  // a negative index wraps past the end
    const Slot& slot = (isFunction ? functions_ : procedures_)[size_t(index)];
    if (!slot.Row || slot.ResultType != resultType || slot.Count != args.size()) return nullptr;
    for (size_t i = 0; i < slot.Count; ++i)
      if (args[i].second.Type != slot.Types[i]) return nullptr;
    return slot.Row;
  }

 private:
  // Indexes run from 0 within each kind, so no kind needs more places
  // than there are rows.
  static constexpr size_t kSlots = std::size(kRoutines);
  static constexpr size_t kMaxParams = 6;
  struct Slot {
    const TRoutineRow* Row = nullptr;
    uint8_t ResultType = ptInteger;
    uint8_t Count = 0;
    std::array<uint8_t, kMaxParams> Types{};
  };
  std::array<Slot, kSlots> procedures_{};
  std::array<Slot, kSlots> functions_{};
};

const TScriptBindings::TRoutineTable& TScriptBindings::Routines() {
  static const TRoutineTable table;
  return table;
}

int32_t TScriptBindings::TCall::Int32(size_t i) const { return ScriptStrings::Arg32(Int(i)); }

void TScriptBindings::RunRoutine(bool isFunction, int Index, uint8_t resultType, const TCall& call) {
  // A call no row declares does nothing, as an unassigned event does.
  if (const TRoutineRow* row = routines_.Find(isFunction, Index, resultType, call.Argument)) row->Run(*this, call);
}

void TScriptBindings::ProcParam(const std::string&, int Index, const TPPAParamList& Argument, int& Err_CD) {
  RunRoutine(false, Index, ptInteger, TCall{Argument, Err_CD, nullptr, nullptr});
}

void TScriptBindings::IntFuncParam(const std::string&, int Index, const TPPAParamList& Argument, int& Err_CD,
                                   int64_t& ResultValue) {
  RunRoutine(true, Index, ptInteger, TCall{Argument, Err_CD, &ResultValue, nullptr});
}

void TScriptBindings::StrFuncParam(const std::string&, int Index, const TPPAParamList& Argument, int& Err_CD,
                                   std::string& ResultValue) {
  RunRoutine(true, Index, ptString, TCall{Argument, Err_CD, nullptr, &ResultValue});
}

void TScriptBindings::InsertText(const std::string& before, const std::string& after) {
  if (!document_) return;
  const QString first = ScriptLongText::FromBytes(before, poll_);
  const QString second = ScriptLongText::FromBytes(after, poll_);
  CheckDocumentGrowth(first.size() + second.size());
  document_->WrapSelection(first, second);
}

void TScriptBindings::UserError(int32_t code, const std::string& message, int& Err_CD) {
  if (code > kLastReservedCode) {
    Err_CD = code;
    userErrorMessage_ = message;
  } else {
    Err_CD = Music::ERR_OUTOFPARAM;
  }
}

int64_t TScriptBindings::Random(int64_t max) const {
  const QTime t = Now().toUTC().time();
  return ScriptStrings::Random(max, ScriptStrings::RandomSeed(t.hour(), t.minute(), t.second(), t.msec()));
}

std::string TScriptBindings::FormatDateTime(const std::string& format) const {
  const qsizetype limit = qsizetype(std::min<uint64_t>(engine_.MaxStringLength, INT64_MAX));
  const QString pattern = ScriptLongText::FromBytes(format, poll_);
  const std::optional<QString> text = ScriptDateTime::Format(pattern, Now(), limit, poll_);
  if (!text) TooLong();
  return ScriptLongText::ToBytes(*text, false, poll_);
}

// ---------------------------------------------------------------------------
// Objects

// The editor's objects, one row each; a row's position is its Index.
const TScriptBindings::TObjectRow TScriptBindings::kObjects[] = {
    {"Separator", true, nullptr,
     [](TScriptBindings& b, bool, std::string& value) {
       value = Bytes(b.separator_ ? b.separator_() : QStringLiteral("|"));
     }},
    {"EditingFile", true, nullptr,
     [](TScriptBindings& b, bool, std::string& value) {
       value = b.document_ ? Bytes(b.document_->FileName()) : std::string();
     }},
    {"SelText", false, nullptr, [](TScriptBindings& b, bool write, std::string& value) { b.SelText(write, value); }},
    {"SelStart", false,
     [](TScriptBindings& b, bool write, int64_t& value) {
       if (!b.document_) return;
       if (write) b.document_->SetSelection(ClampToInt(value), ClampToInt(value));
       else value = b.document_->SelStart();
     }},
    {"SelLength", false,
     [](TScriptBindings& b, bool write, int64_t& value) {
       if (!b.document_) return;
       if (write) {
         // A negative length selects backwards from the start, as the
         // editor's own selection calls do.
         const int64_t start = b.document_->SelStart();
         b.document_->SetSelection(int(start),
                                   ClampToInt(start + std::clamp<int64_t>(value, -start, INT32_MAX)));
       } else {
         value = b.document_->SelLength();
       }
     }},
    {"NoteType", false,
     [](TScriptBindings& b, bool write, int64_t& value) {
       // Only the low byte counts; a number that names no notation leaves
       // the current one (SetNoteType refuses it).
       if (write) b.notes_.SetNoteType(int(value & 0xFF));
       else value = b.notes_.NoteType();
     }},
    {"Update", false,
     [](TScriptBindings& b, bool write, int64_t& value) {
       if (write) {
         if (b.document_) b.document_->LockUpdate(value != 0);
       } else {
         value = b.document_ && b.document_->UpdateLocked() ? 0 : -1;
       }
     },
     nullptr, -1},
};

inline const TScriptBindings::TObjectRow* TScriptBindings::ObjectRow(int Index) {
  return size_t(Index) < std::size(kObjects) ? &kObjects[Index] : nullptr;  // a negative Index wraps past the end
}

// ---------------------------------------------------------------------------
// Registration and runs

TScriptBindings::TScriptBindings(TDiviZivova& engine, Music::TNoteConverter& notes)
    : engine_(engine), notes_(notes), routines_(Routines()), poll_([this] { engine_.Poll(); }) {
  engine_.SetHost(this);
  Register();
}

TScriptBindings::~TScriptBindings() {
  if (engine_.Host() == this) engine_.SetHost(nullptr);
}

void TScriptBindings::Register() {
  engine_.AddIntValue("Dotch", true, 2);
  engine_.AddIntValue("America", true, 1);
  engine_.AddIntValue("Italy", true, 0);
  engine_.AddIntValue("Minnote", true, Music::Minnote);
  engine_.AddIntValue("Basenote", true, Music::Basenote);
  engine_.AddIntValue("Maxnote", true, Music::Maxnote);
  engine_.AddStrValue("Crlf", "\r\n", true);
  engine_.AddStrValue("Appdir", Bytes(AppDir()), true);
  engine_.AddStrValue("Exename", Bytes(AppExeName()), true);
  engine_.AddStrValue("Title", "Orlenta", true);
  engine_.AddStrValue("Ininame", "Orlenta.env", true);
  for (size_t k = 0; k < std::size(kObjects); ++k) {
    const TObjectRow& row = kObjects[k];
    if (row.Int) engine_.AddIntObject(row.Name, row.ReadOnly, int32_t(k), row.Initial);
    else engine_.AddStrObject(row.Name, "", int32_t(k), row.ReadOnly);
  }

  engine_.Define = {"Orlenta"};
  engine_.DeclarePrototype.clear();
  for (const TRoutineRow& row : kRoutines) engine_.DeclarePrototype.emplace_back(row.Prototype);
}

QDateTime TScriptBindings::Now() const { return clock_ ? clock_() : QDateTime::currentDateTime(); }

void TScriptBindings::Run(const std::string& source) {
  // Ends the run's undo group and resumes the document's updates on every
  // way out: a failed script must never leave the editor frozen.
  struct RunGuard {
    TScriptDocument* doc;
    ~RunGuard() {
      if (!doc) return;
      doc->LockUpdate(true);
      doc->EndScriptRun();
    }
  };
  // A second run must not replace the script of the one in progress.
  if (engine_.Running()) throw EVADError(VADMsg::kAlreadyRunning);
  engine_.SetSourceText(source);
  notes_.ResetRelativeNote(Music::RelativeOctaveUnset);
  if (document_) document_->BeginScriptRun();
  RunGuard guard{document_};
  engine_.Execute();
  userErrorMessage_.clear();
}

void TScriptBindings::ExchangeNoteType(std::string_view text, int from, int to, int& Err_CD,
                                       std::string& ResultValue) {
  // A note name can grow from one byte to two, so a long text is converted
  // piece by piece and refused as soon as the result outgrows the limit.
  // Each note name is converted on its own: a piece may end anywhere but
  // inside a double-byte character or between a letter and its "+" (no
  // name starts with "+", so a run of them may be cut after the first).
  // Between pieces the run may be stopped.
  constexpr size_t kPiece = size_t(1) << 20;
  std::string result;
  size_t pos = 0;
  do {
    size_t end = pos;
    while (end < text.size() && end - pos < kPiece)
      end += Cp932::IsLeadByte(static_cast<unsigned char>(text[end])) && end + 1 < text.size() ? 2 : 1;
    if (end < text.size() && text[end] == '+') ++end;
    auto piece = Music::TNoteConverter::ExchangeNoteType(text.substr(pos, end - pos), from, to);
    if (!piece.Ok()) {
      Err_CD = piece.Err;
      return;
    }
    CheckLength(uint64_t(result.size()) + piece.Value.size());
    if (pos == 0 && end == text.size()) result = std::move(piece.Value);
    else result += piece.Value;
    pos = end;
    if (pos < text.size()) poll_();
  } while (pos < text.size());
  ResultValue = std::move(result);
}

// ---------------------------------------------------------------------------
// Limits

void TScriptBindings::TooLong() { throw EVADError(VADMsg::kStringTooLong); }

void TScriptBindings::CheckLength(uint64_t bytes) const {
  if (bytes > engine_.MaxStringLength) TooLong();
}

void TScriptBindings::CheckDocumentGrowth(int64_t added) const {
  // Counted in characters, each of which takes at least one byte: a
  // document scripts grow stays within what a script string may hold.
  if (added > 0) CheckLength(uint64_t(document_->Length()) + uint64_t(added));
}

// ---------------------------------------------------------------------------
// Errors

std::string TScriptBindings::ErrorMessage(int code) const {
  QString detail;
  if (code >= Music::ERR_OUTOFPARAM && code <= Music::ERR_NOINITOCTAVES) {
    const std::string_view id = Music::FailureIdentifier(code);
    const std::string_view message = Music::FailureMessage(code);
    detail = QStringLiteral("(") + QString::fromLatin1(id.data(), qsizetype(id.size())) + QStringLiteral(")\r\n") +
             Text(std::string(message));
  } else if (code < 1 || code > kLastReservedCode) {
    detail = QStringLiteral("(ユーザー定義エラー)\r\n") + Text(userErrorMessage_);
  } else {
    // Codes 5 … 20 are kept for future conversions; none produces them yet.
    detail = QStringLiteral("(未定義のエラー)");
  }
  return Bytes(QStringLiteral("エラーコード:%1").arg(code) + detail);
}

void TScriptBindings::ErrorProc(int Error_CD, std::string& Err_Message) { Err_Message = ErrorMessage(Error_CD); }

// ---------------------------------------------------------------------------
// Object events

void TScriptBindings::IntObjParam(const std::string&, int Index, uint8_t GS_Mode, int&, int64_t& Value) {
  const TObjectRow* row = ObjectRow(Index);
  if (row && row->Int) row->Int(*this, GS_Mode == 1, Value);
}

void TScriptBindings::StrObjParam(const std::string&, int Index, uint8_t GS_Mode, int&, std::string& Value) {
  const TObjectRow* row = ObjectRow(Index);
  if (row && row->Str) row->Str(*this, GS_Mode == 1, Value);
}

void TScriptBindings::SelText(bool write, std::string& Value) {
  if (!document_) {
    if (!write) Value.clear();
    return;
  }
  if (write) {
    const QString text = ScriptLongText::FromBytes(Value, poll_);
    CheckDocumentGrowth(int64_t(text.size()) - document_->SelLength());
    document_->ReplaceSelection(text, false);
  } else {
    const QString selected = document_->SelectedText();
    // The bytes without the CRs the line breaks gain are known before
    // the script's text is built; the CRs are counted once it is.
    CheckLength(ScriptLongText::EncodedSize(selected, poll_));
    // The script's selection text uses CR LF between lines, as files do.
    std::string bytes = ScriptLongText::ToBytes(selected, true, poll_);
    CheckLength(bytes.size());
    Value = std::move(bytes);
  }
}

void TScriptBindings::PauseProc() { engine_.Resume(); }

// ---------------------------------------------------------------------------
// Dialogs

void TScriptBindings::Alert(const std::string& Text_) { InformBox(Text(Text_), TPromptKind::Information); }

int TScriptBindings::MessageBox(const std::string& Text_, const std::string& Caption, int Flags) {
  // The script passes the flags of the Windows message box: buttons in the
  // low four bits, the icon in the next four, the default button above.
  struct Layout {
    int buttons;
    std::array<TPromptButton, 3> order;
  };
  static constexpr std::array<Layout, 6> kLayouts{{
      {pbOk, {pbOk, pbNone, pbNone}},
      {pbOk | pbCancel, {pbOk, pbCancel, pbNone}},
      {pbAbort | pbRetry | pbIgnore, {pbAbort, pbRetry, pbIgnore}},
      {pbYes | pbNo | pbCancel, {pbYes, pbNo, pbCancel}},
      {pbYes | pbNo, {pbYes, pbNo, pbNone}},
      {pbRetry | pbCancel, {pbRetry, pbCancel, pbNone}},
  }};
  const int layoutIndex = Flags & 0x0F;
  const Layout& layout = kLayouts[size_t(layoutIndex < int(kLayouts.size()) ? layoutIndex : 0)];
  TMessageRequest request;
  request.caption = Text(Caption);
  request.text = Text(Text_);
  request.buttons = layout.buttons;
  switch (Flags & 0xF0) {
    case 0x10: request.kind = TPromptKind::Error; break;
    case 0x20: request.kind = TPromptKind::Confirmation; break;
    case 0x30: request.kind = TPromptKind::Warning; break;
    default: request.kind = TPromptKind::Information; break;
  }
  const size_t defaultSlot = size_t((Flags >> 8) & 0x0F);
  if (defaultSlot < layout.order.size() && layout.order[defaultSlot] != pbNone)
    request.defaultButton = layout.order[defaultSlot];
  switch (Prompt().Message(request)) {
    case pbOk: return 1;
    case pbCancel: return 2;
    case pbAbort: return 3;
    case pbRetry: return 4;
    case pbIgnore: return 5;
    case pbYes: return 6;
    case pbNo: return 7;
    default: return (layout.buttons & pbCancel) ? 2 : 1;
  }
}

std::string TScriptBindings::InputBox(const std::string& ACaption, const std::string& APrompt,
                                      const std::string& ADefault) {
  TInputRequest request;
  request.caption = Text(ACaption);
  request.prompt = Text(APrompt);
  request.value = Text(ADefault);
  const TInputAnswer answer = Prompt().Input(request);
  return answer.accepted ? Bytes(answer.value) : ADefault;
}
