// The engine's tables, registration and runs.

#include "vad/VADEngine.h"

#include "vad/PPAParser.h"
#include "vad/VADConvert.h"
#include "vad/VADMessages.h"

#include <algorithm>
#include <new>

namespace {

// The largest parameter count a call can pass (it is counted in one byte).
constexpr size_t kMaxParameters = 255;

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}

int TypeOfName(std::string_view upper) {
  if (upper == "INTEGER") return ptInteger;
  if (upper == "REAL") return ptReal;
  if (upper == "STRING") return ptString;
  return -1;
}

// Keeps a value-table name without its NUL tail: stored strings end there.
std::string UntilNul(const std::string& s) { return s.substr(0, s.find('\0')); }

}  // namespace

TVADEngine::TVADEngine(TDiviZivova& owner, TVADHost* host)
    : owner_(owner), host_(host ? host : &defaultHost_), poller_([this] { Poll(); }) {
  AddIntValue("True", true, -1);
  AddIntValue("False", true, 0);
  AddStrValue("Nil", "", true);
  AddBuiltins();
}

TVADEngine::~TVADEngine() = default;

// ---------------------------------------------------------------------------
// Tables

void TVADEngine::AddValue(std::unique_ptr<TPPAValue> value) {
  const std::string key = VADUpper(value->Name);
  if (values_.count(key)) VADRaise(VADMsg::kDuplicateValue, value->Name);
  values_.emplace(key, std::move(value));
  Changed();
}

void TVADEngine::AddIntValue(const std::string& Name, bool ReadOnly, int64_t Value) {
  AddIntObject(Name, ReadOnly, 0, Value);
  values_[VADUpper(Name)]->HostObject = false;
}

void TVADEngine::AddIntObject(const std::string& Name, bool ReadOnly, int32_t Index,
                               int64_t Value) {
  auto v = std::make_unique<TPPAValue>();
  v->Name = Name;
  v->Kept = true;
  v->ReadOnly = ReadOnly;
  v->HostObject = true;
  v->Type = ptInteger;
  v->IntValue = Value;
  v->Index = Index;
  AddValue(std::move(v));
}

void TVADEngine::AddStrValue(const std::string& Name, const std::string& Value, bool ReadOnly) {
  AddStrObject(Name, Value, 0, ReadOnly);
  values_[VADUpper(Name)]->HostObject = false;
}

void TVADEngine::AddStrObject(const std::string& Name, const std::string& Value, int32_t Index,
                               bool ReadOnly) {
  auto v = std::make_unique<TPPAValue>();
  v->Name = Name;
  v->Kept = true;
  v->ReadOnly = ReadOnly;
  v->HostObject = true;
  v->Type = ptString;
  v->StrValue = UntilNul(Value);
  v->Index = Index;
  AddValue(std::move(v));
}

TPPARoutine& TVADEngine::AddPrototype(const std::string& Line, bool BuiltIn) {
  auto routine = ParsePrototype(Line, BuiltIn, [this](const std::string& name) {
    return procedures_.count(name) > 0 || functions_.count(name) > 0;
  });
  auto& table = routine->IsFunction ? functions_ : procedures_;
  const std::string name = routine->Name;
  TPPARoutine& added = *table.emplace(name, std::move(routine)).first->second;
  Changed();
  return added;
}

std::unique_ptr<TPPARoutine> TVADEngine::ParsePrototype(const std::string& Line, bool BuiltIn,
                                                        const std::function<bool(const std::string&)>& taken) {
  std::string text = VADUpper(VADTrim(Line));
  bool isFunction = false;
  if (StartsWith(text, "PROCEDURE ")) {
    text.erase(0, 10);
  } else if (StartsWith(text, "FUNCTION ")) {
    isFunction = true;
    text.erase(0, 9);
  } else {
    VADRaise(VADMsg::kDefinitionError);
  }
  text = std::string(VADTrimLeft(text));
  if (text.empty() || text.back() != ';') VADRaise(VADMsg::kDefinitionError);
  text.pop_back();
  text = std::string(VADTrimRight(text));

  TPPAParser p(text);
  if (p.Kind() != tkIdent) VADRaise(VADMsg::kDefinitionError);
  auto routine = std::make_unique<TPPARoutine>();
  routine->Name = p.Token();
  routine->BuiltIn = BuiltIn;
  routine->IsFunction = isFunction;
  if (taken && taken(routine->Name)) VADRaise(VADMsg::kDuplicateRoutine, routine->Name);
  p.Next();

  auto known = [&](const std::string& name, const std::vector<std::string>& group) {
    for (const auto& param : routine->Params)
      if (param.first == name) return true;
    return std::find(group.begin(), group.end(), name) != group.end();
  };
  if (p.TokenView() == "(") {
    if (text.find(')') == std::string::npos) VADRaise(VADMsg::kDefinitionError);
    do {
      p.Next();  // past "(" or ";"
      std::vector<std::string> group;
      for (;;) {
        if (p.Kind() != tkIdent) VADRaise(VADMsg::kSyntaxError, p.TokenView());
        if (known(p.Token(), group)) VADRaise(VADMsg::kDuplicateParam, p.TokenView());
        group.push_back(p.Token());
        p.Next();
        if (p.TokenView() != ",") break;
        p.Next();
      }
      if (!p.Check(":")) VADRaise(VADMsg::kSyntaxError, p.TokenView());
      const int type = TypeOfName(p.TokenView());
      if (type < 0) VADRaise(VADMsg::kSyntaxError, p.TokenView());
      p.Next();
      if (p.TokenView() != ";" && p.TokenView() != ")")
        VADRaise(VADMsg::kSyntaxError, p.TokenView());
      for (auto& name : group) {
        TPPAParam param;
        param.Type = uint8_t(type);
        routine->Params.emplace_back(std::move(name), param);
      }
      if (routine->Params.size() > kMaxParameters) VADRaise(VADMsg::kDefinitionError);
    } while (p.TokenView() != ")" && p.Kind() != tkEnd);
    p.Next();  // past ")"
  }
  if (isFunction) {
    if (!p.Check(":")) VADRaise(VADMsg::kDefinitionError);
    const int type = TypeOfName(p.TokenView());
    if (type < 0) VADRaise(VADMsg::kDefinitionError);
    routine->ResultType = uint8_t(type);
    p.Next();
  }
  if (p.Check(";") && p.Check("INDEX")) {
    int64_t index = 0;
    if (VADStrToInt(p.TokenView(), index) && index >= INT32_MIN && index <= INT32_MAX)
      routine->Index = int32_t(index);
  }
  return routine;
}

const TPPAValue* TVADEngine::FindValue(std::string_view name) const {
  auto it = values_.find(VADUpper(name));
  return it == values_.end() ? nullptr : it->second.get();
}

const TPPARoutine* TVADEngine::FindProcedure(std::string_view name) const {
  auto it = procedures_.find(VADUpper(name));
  return it == procedures_.end() ? nullptr : it->second.get();
}

const TPPARoutine* TVADEngine::FindFunction(std::string_view name) const {
  auto it = functions_.find(VADUpper(name));
  return it == functions_.end() ? nullptr : it->second.get();
}

void TVADEngine::Resolve(TVADToken& t, const TVADTokenStore& s, uint32_t index) {
  const std::string key = VADUpper(s.TokenText(index));
  auto v = values_.find(key);
  t.Value = v == values_.end() ? nullptr : v->second.get();
  auto p = procedures_.find(key);
  t.Procedure = p == procedures_.end() ? nullptr : p->second.get();
  auto f = functions_.find(key);
  t.Function = f == functions_.end() ? nullptr : f->second.get();
  t.Generation = generation_;
}

TVADToken& TVADEngine::Lookup(const Cursor& c) {
  TVADToken& t = c.S->At(c.P);
  if (t.Generation != generation_) Resolve(t, *c.S, c.P);
  return t;
}

// ---------------------------------------------------------------------------
// Runs

void TVADEngine::PrepareRun() {
  break_ = continue_ = exit_ = paused_ = false;
  stop_.store(false, std::memory_order_relaxed);
  steps_ = 0;
  pumpCounter_ = 0;
  pumpEvery_ = kPumpEveryMin;
  lastLook_ = {};
  program_.reset();
  for (auto it = values_.begin(); it != values_.end();)
    it = it->second->Kept ? std::next(it) : values_.erase(it);
  for (auto* table : {&procedures_, &functions_})
    for (auto it = table->begin(); it != table->end();)
      it = it->second->BuiltIn ? std::next(it) : table->erase(it);
  Changed();
  for (const auto& line : owner_.DeclarePrototype)
    if (!VADTrim(line).empty()) AddPrototype(line, false);
  program_ = std::make_unique<TVADTokenStore>(TDiviZivova::NormalizeSource(owner_.Source), true);
}

void TVADEngine::ReadVarSection(Cursor& c) {
  c.Next();  // past "var"
  while (!c.AtEnd() && !c.Is(kwBegin)) {
    std::vector<std::string> names;
    for (;;) {
      if (c.Kind() != tkIdent) VADRaise(VADMsg::kSyntaxError, c.Text());
      const std::string name(c.Text());
      const std::string key = VADUpper(name);
      bool taken = values_.count(key) > 0;
      for (const auto& earlier : names) taken = taken || VADUpper(earlier) == key;
      if (taken) VADRaise(VADMsg::kDuplicateValue, name);
      names.push_back(name);
      c.Next();
      if (!c.Check(kwComma)) break;
    }
    if (!c.Check(kwColon)) VADRaise(VADMsg::kSyntaxError, c.Text());
    uint8_t type = ptInteger;
    if (c.Is(kwInteger)) type = ptInteger;
    else if (c.Is(kwReal)) type = ptReal;
    else if (c.Is(kwString)) type = ptString;
    else VADRaise(VADMsg::kSyntaxError, c.Text());
    c.Next();
    if (!c.Check(kwSemicolon)) VADRaise(VADMsg::kSyntaxError, c.Text());
    for (auto& name : names) {
      auto v = std::make_unique<TPPAValue>();
      v->Name = name;
      v->Type = type;
      const std::string key = VADUpper(name);
      values_.emplace(key, std::move(v));
    }
    Changed();
  }
}

void TVADEngine::Execute() {
  if (running_) throw EVADError(VADMsg::kAlreadyRunning);
  struct RunGuard {
    TVADEngine& e;
    ~RunGuard() {
      e.running_ = false;
      e.paused_ = false;
      e.program_.reset();
    }
  };
  try {
    PrepareRun();
    running_ = true;
    RunGuard guard{*this};
    Cursor c{program_.get(), 0, program_->Size()};
    TVADRange block = program_->All();
    if (c.Is(kwVar)) {
      ReadVarSection(c);
      uint32_t lastEnd = program_->Size();
      for (uint32_t i = program_->Size(); i-- > 0;)
        if (program_->At(i).Keyword == kwEnd) {
          lastEnd = i;
          break;
        }
      if (lastEnd == program_->Size()) VADRaise(VADMsg::kNoEnd, "Block");
      block = TVADRange{program_.get(), c.P, std::max(c.P, lastEnd)};
    }
    RunBlock(block);
  } catch (const std::bad_alloc&) {
    throw EVADError(VADMsg::kOutOfMemory);
  } catch (const std::length_error&) {
    throw EVADError(VADMsg::kStringTooLong);
  }
}

// ---------------------------------------------------------------------------
// Pacing a run: the step limit, and the host's messages handled now and then

void TVADEngine::StepLimitReached() {
  VADRaise(VADMsg::kStepLimit, std::to_string(owner_.StepLimit));
}

void TVADEngine::PumpIfDue() {
  pumpCounter_ = 0;
  const auto now = Now();
  if (now - lastLook_ < std::chrono::microseconds(500))
    pumpEvery_ = std::min(pumpEvery_ * 2, kPumpEveryMax);
  else
    pumpEvery_ = kPumpEveryMin;
  lastLook_ = now;
  if (now - lastPump_ < std::chrono::milliseconds(5)) return;
  lastPump_ = now;
  host_->ProcessMessages();
}

void TVADEngine::Poll() {
  // Called from inside one long call, so the statement loop's own pacing
  // does not apply: the caller already polls only every millisecond or so.
  if (!running_) return;
  if (StopRequested()) VADRaise(VADMsg::kStopped);
  lastPump_ = Now();
  host_->ProcessMessages();
  if (StopRequested()) VADRaise(VADMsg::kStopped);
}

// ---------------------------------------------------------------------------
// Host objects and host routines

void TVADEngine::HostError(int code) {
  std::string message;
  host_->ErrorProc(code, message);
  // An empty text would end the run without telling the user anything.
  if (message.empty()) message = VADFormat(VADMsg::kHostError, std::to_string(code));
  throw EVADError(message);
}

int64_t TVADEngine::ReadIntObject(TPPAValue& v) {
  int64_t value = v.IntValue;
  int err = 0;
  host_->IntObjParam(v.Name, v.Index, 0, err, value);
  if (err != 0) HostError(err);
  return value;
}

double TVADEngine::ReadRealValue(TPPAValue& v) {
  if (v.Type == ptInteger) return double(v.HostObject ? ReadIntObject(v) : v.IntValue);
  if (!v.HostObject) return v.RealValue;
  double value = v.RealValue;
  int err = 0;
  host_->RealObjParam(v.Name, v.Index, 0, err, value);
  if (err != 0) HostError(err);
  return value;
}

std::string TVADEngine::ReadStrObject(TPPAValue& v) {
  std::string value = v.StrValue;
  int err = 0;
  host_->StrObjParam(v.Name, v.Index, 0, err, value);
  if (err != 0) HostError(err);
  CheckLength(value.size());
  return value;
}

void TVADEngine::RunHostRoutine(TPPARoutine& r, Value& result) {
  // Argument strings belong to the call only, also when a handler throws.
  struct ArgumentRelease {
    TPPAParamList& params;
    ~ArgumentRelease() {
      for (auto& param : params) std::string().swap(param.second.StrValue);
    }
  } release{r.Params};
  int err = 0;
  if (!r.IsFunction) {
    host_->ProcParam(r.Name, r.Index, r.Params, err);
  } else {
    switch (r.ResultType) {
      case ptInteger: host_->IntFuncParam(r.Name, r.Index, r.Params, err, result.I); break;
      case ptReal: host_->RealFuncParam(r.Name, r.Index, r.Params, err, result.R); break;
      default: host_->StrFuncParam(r.Name, r.Index, r.Params, err, result.S); break;
    }
  }
  if (err != 0) HostError(err);
  CheckLength(result.S.size());
}

// ---------------------------------------------------------------------------
// Values within their limits

void TVADEngine::AppendChecked(std::string& v, std::string_view r) {
  const size_t needed = v.size() + r.size();
  CheckLength(needed);
  // Grow geometrically for long chains, but never past the limit.
  if (needed > v.capacity())
    v.reserve(std::max(needed, std::min(v.capacity() * 2, owner_.MaxStringLength)));
  v.append(r);
}

int64_t TVADEngine::RealToInt(double v) {
  if (!(v >= -9223372036854775808.0 && v < 9223372036854775808.0))
    VADRaise(VADMsg::kRealOverflow);
  return static_cast<int64_t>(v);
}
