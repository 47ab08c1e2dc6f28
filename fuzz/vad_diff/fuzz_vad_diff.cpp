// Random scripts through both engines: the translated one and the token
// walker must print the same, send the host the same events and end with
// the same message (or none).  Any difference aborts, so libFuzzer keeps the
// script that shows it.

#include "vad/VAD.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

class DiffHost : public TVADHost {
 public:
  TDiviZivova* Engine = nullptr;
  std::vector<std::string> Log;

  void PauseProc() override {
    Log.push_back("pause");
    Engine->Resume();
  }
  void Sleep(uint32_t ms, const TVADStopQuery&) override { Log.push_back("sleep " + std::to_string(ms)); }
  int MessageBox(const std::string& Text, const std::string& Caption, int Flags) override {
    Log.push_back("box " + Text + "|" + Caption + "|" + std::to_string(Flags));
    return 1;
  }
  std::string InputBox(const std::string& C, const std::string& P, const std::string& D) override {
    Log.push_back("input " + C + "|" + P + "|" + D);
    return D + "1";
  }
  void ProcParam(const std::string& Name, int Index, const TPPAParamList& Argument,
                 int& Err_CD) override {
    Log.push_back("proc " + Name + Args(Argument));
    if (Index == 13) Err_CD = 13;
  }
  void IntFuncParam(const std::string& Name, int Index, const TPPAParamList& Argument, int& Err_CD,
                    int64_t& ResultValue) override {
    Log.push_back("int " + Name + Args(Argument));
    ResultValue = int64_t(Argument.size()) + Index + int64_t(Log.size() % 7);
    if (Index == 13) Err_CD = 13;
  }
  void RealFuncParam(const std::string& Name, int Index, const TPPAParamList& Argument, int& Err_CD,
                     double& ResultValue) override {
    Log.push_back("real " + Name + Args(Argument));
    ResultValue = 0.25 * double(Log.size() % 9);
    if (Index == 13) Err_CD = 13;
  }
  void StrFuncParam(const std::string& Name, int Index, const TPPAParamList& Argument, int& Err_CD,
                    std::string& ResultValue) override {
    Log.push_back("str " + Name + Args(Argument));
    ResultValue = "r" + std::to_string(Log.size() % 5);
    if (Index == 13) Err_CD = 13;
  }
  void IntObjParam(const std::string& Name, int, uint8_t GS_Mode, int& Err_CD,
                   int64_t& Value) override {
    Log.push_back((GS_Mode ? "set " : "get ") + Name + " " + std::to_string(Value));
    if (GS_Mode == 0) Value += 3;
    Err_CD = Value > 1000 ? 4 : 0;
  }
  void StrObjParam(const std::string& Name, int, uint8_t GS_Mode, int& Err_CD,
                   std::string& Value) override {
    Log.push_back((GS_Mode ? "set " : "get ") + Name + " " + Value);
    if (GS_Mode == 0) Value += "!";
    Err_CD = Value.size() > 40 ? 2 : 0;
  }

 private:
  static std::string Args(const TPPAParamList& a) {
    std::string s;
    for (const auto& [name, p] : a) {
      s += " " + name + "=";
      if (p.Type == ptInteger) s += std::to_string(p.IntValue);
      else if (p.Type == ptReal) s += std::to_string(p.RealValue);
      else s += "'" + p.StrValue + "'";
    }
    return s;
  }
};

struct Outcome {
  std::vector<std::string> Log;
  std::string Error;
  std::vector<std::string> Values;
};

Outcome Run(bool translated, std::string_view prototype, std::string_view source) {
  setenv("ORLENTA_VAD_ENGINE", translated ? "translated" : "walker", 1);
  DiffHost host;
  TDiviZivova engine(&host);
  host.Engine = &engine;
  engine.StepLimit = 5000;
  engine.MaxStringLength = 1 << 12;
  engine.AddIntObject("Obj", false, 1, 5);
  engine.AddStrObject("Text", "t", 2, false);
  engine.Define = {"Orlenta"};
  if (!prototype.empty()) engine.DeclarePrototype.emplace_back(prototype);
  engine.SetSourceText(source);
  Outcome out;
  try {
    engine.Execute();
  } catch (const EVADError& e) {
    out.Error = e.what();
  }
  out.Log = std::move(host.Log);
  for (const char* name : {"I", "J", "N", "S", "T", "R", "X", "Y"}) {
    if (const TPPAValue* v = engine.FindValue(name))
      out.Values.push_back(std::to_string(v->IntValue) + "/" + std::to_string(v->RealValue) + "/" +
                           v->StrValue);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string_view prototype;
  // An input whose first byte is "@" declares its first line as a host
  // routine, so calls of host routines are compared too.
  if (!input.empty() && input.front() == '@') {
    const auto end = input.find('\n');
    prototype = input.substr(1, end == input.npos ? input.npos : end - 1);
    input = end == input.npos ? std::string_view() : input.substr(end + 1);
  }
  const Outcome walker = Run(false, prototype, input);
  const Outcome translated = Run(true, prototype, input);
  if (walker.Error != translated.Error || walker.Log != translated.Log ||
      walker.Values != translated.Values) {
    std::fprintf(stderr, "engines differ\nwalker: %s\ntranslated: %s\n", walker.Error.c_str(),
                 translated.Error.c_str());
    std::abort();
  }
  return 0;
}
