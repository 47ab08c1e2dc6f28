// The engine's surface: every call goes to the engine behind it.

#include "vad/VAD.h"

#include "vad/VADConvert.h"
#include "vad/VADEngine.h"
#include "vad/PPAParser.h"

TDiviZivova::TDiviZivova(TVADHost* host) : engine_(std::make_unique<TVADEngine>(*this, host)) {}

TDiviZivova::~TDiviZivova() = default;

void TDiviZivova::SetHost(TVADHost* host) { engine_->SetHost(host); }
TVADHost* TDiviZivova::Host() const { return engine_->Host(); }

void TDiviZivova::SetSourceText(std::string_view text) { Source = VADSplitLines(text); }

void TDiviZivova::Execute() { engine_->Execute(); }
void TDiviZivova::Resume() { engine_->Resume(); }
void TDiviZivova::Stop() { engine_->RequestStop(); }
void TDiviZivova::Poll() { engine_->Poll(); }
bool TDiviZivova::Running() const { return engine_->Running(); }
bool TDiviZivova::Paused() const { return engine_->Paused(); }

void TDiviZivova::AddIntValue(const std::string& Name, bool ReadOnly, int64_t Value) {
  engine_->AddIntValue(Name, ReadOnly, Value);
}

void TDiviZivova::AddIntObject(const std::string& Name, bool ReadOnly, int32_t Index,
                               int64_t Value) {
  engine_->AddIntObject(Name, ReadOnly, Index, Value);
}

void TDiviZivova::AddStrValue(const std::string& Name, const std::string& Value, bool ReadOnly) {
  engine_->AddStrValue(Name, Value, ReadOnly);
}

void TDiviZivova::AddStrObject(const std::string& Name, const std::string& Value, int32_t Index,
                               bool ReadOnly) {
  engine_->AddStrObject(Name, Value, Index, ReadOnly);
}

void TDiviZivova::AddPrototype(const std::string& Line, bool BuiltIn) {
  engine_->AddPrototype(Line, BuiltIn);
}

TPPARoutine TDiviZivova::ParsePrototype(const std::string& Line) {
  return std::move(*TVADEngine::ParsePrototype(Line, false, nullptr));
}

const TPPAValue* TDiviZivova::FindValue(std::string_view name) const {
  return engine_->FindValue(name);
}

const TPPARoutine* TDiviZivova::FindProcedure(std::string_view name) const {
  return engine_->FindProcedure(name);
}

const TPPARoutine* TDiviZivova::FindFunction(std::string_view name) const {
  return engine_->FindFunction(name);
}

std::string TDiviZivova::NormalizeSource(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) {
    const std::string_view text = std::string_view(line).substr(0, line.find('\0'));
    std::string normal;
    size_t pos = 0;
    for (;;) {
      size_t start = 0, end = 0;
      bool unterminated = false;
      const TTokenKind kind = VADScanToken(text, pos, start, end, unterminated);
      if (kind == tkEnd) break;
      pos = end;
      if (kind == tkComment) continue;
      normal.append(text.substr(start, end - start));
      normal.push_back(' ');
    }
    const std::string_view trimmed = VADTrimRight(normal);
    if (trimmed.empty()) continue;
    out.append(trimmed);
    out.append("\r\n");
  }
  return out;
}
