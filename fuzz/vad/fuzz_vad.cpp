// Random scripts through the engine.  Every input must end with a result or
// an error message: no crash, no leak, no hang (a step budget ends the
// loops a script asks for; strings are capped).

#include "vad/VAD.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

class FuzzHost : public TVADHost {
 public:
  TDiviZivova* Engine = nullptr;
  void PauseProc() override { Engine->Resume(); }
  void Sleep(uint32_t, const TVADStopQuery&) override {}
  void IntFuncParam(const std::string&, int Index, const TPPAParamList& Argument, int& Err_CD,
                    int64_t& ResultValue) override {
    ResultValue = int64_t(Argument.size()) + Index;
    if (Index == 13) Err_CD = 13;
  }
  void StrObjParam(const std::string&, int, uint8_t GS_Mode, int& Err_CD,
                   std::string& Value) override {
    if (GS_Mode == 0) Value += "!";
    Err_CD = Value.size() > 40 ? 2 : 0;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  FuzzHost host;
  TDiviZivova engine(&host);
  host.Engine = &engine;
  engine.StepLimit = 5000;
  engine.MaxStringLength = 1 << 16;
  engine.AddIntObject("Obj", false, 1, 5);
  engine.AddStrObject("Text", "t", 2, false);
  engine.Define = {"Orlenta"};
  // An input whose first byte is "@" declares its first line as a host
  // routine, so prototypes are fuzzed too.
  if (!input.empty() && input.front() == '@') {
    const auto end = input.find('\n');
    engine.DeclarePrototype.emplace_back(input.substr(1, end == input.npos ? input.npos : end - 1));
    input = end == input.npos ? std::string_view() : input.substr(end + 1);
  }
  engine.SetSourceText(input);
  try {
    engine.Execute();
  } catch (const EVADError&) {
  }
  // A second run on the same engine must start clean.
  try {
    engine.Execute();
  } catch (const EVADError&) {
  }
  return 0;
}
