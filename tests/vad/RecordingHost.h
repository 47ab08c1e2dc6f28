#pragma once
// A host for tests: records every event it receives and answers from
// fields the test sets.  Scripts print with the host procedure Print(S).

#include "vad/VAD.h"
#include "vad/VADMessages.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class TRecordingHost : public TVADHost {
 public:
  std::vector<std::string> Printed;   // Print(S) arguments, in order
  std::vector<std::string> Events;    // one readable line per event
  std::map<std::string, int> ErrorCodes;     // routine or object name -> Err_CD to set
  std::map<int, std::string> ErrorTexts;     // ErrorProc answers
  std::map<std::string, int64_t> IntAnswers; // object reads / int function results
  std::map<std::string, std::string> StrAnswers;
  std::vector<std::string> Inputs;           // InputBox answers
  std::function<void()> OnPause;
  std::function<void()> OnMessages;
  std::function<void(const TVADStopQuery&)> OnSleep;
  int MessageBoxAnswer = 1;

  void ProcParam(const std::string& ProcName, int Index, const TPPAParamList& Argument,
                 int& Err_CD) override {
    if (ProcName == "PRINT") {
      Printed.push_back(Argument.at(0).second.StrValue);
      return;
    }
    std::string line = "proc " + ProcName + " " + std::to_string(Index);
    for (const auto& [name, p] : Argument) line += " " + name + "=" + Show(p);
    Events.push_back(line);
    SetError(ProcName, Err_CD);
  }
  void IntFuncParam(const std::string& FuncName, int Index, const TPPAParamList& Argument,
                    int& Err_CD, int64_t& ResultValue) override {
    Events.push_back("int " + FuncName + " " + std::to_string(Index) + Args(Argument) +
                     " in=" + std::to_string(ResultValue));
    if (IntAnswers.count(FuncName)) ResultValue = IntAnswers[FuncName];
    SetError(FuncName, Err_CD);
  }
  void RealFuncParam(const std::string& FuncName, int Index, const TPPAParamList& Argument,
                     int& Err_CD, double& ResultValue) override {
    Events.push_back("real " + FuncName + " " + std::to_string(Index) + Args(Argument));
    ResultValue = 0.5;
    SetError(FuncName, Err_CD);
  }
  void StrFuncParam(const std::string& FuncName, int Index, const TPPAParamList& Argument,
                    int& Err_CD, std::string& ResultValue) override {
    Events.push_back("str " + FuncName + " " + std::to_string(Index) + Args(Argument) +
                     " in='" + ResultValue + "'");
    if (StrAnswers.count(FuncName)) ResultValue = StrAnswers[FuncName];
    SetError(FuncName, Err_CD);
  }
  void ErrorProc(int Error_CD, std::string& Err_Message) override {
    Events.push_back("error " + std::to_string(Error_CD) + " in='" + Err_Message + "'");
    if (ErrorTexts.count(Error_CD)) Err_Message = ErrorTexts[Error_CD];
  }
  void IntObjParam(const std::string& ObjName, int Index, uint8_t GS_Mode, int& Err_CD,
                   int64_t& Value) override {
    Events.push_back(std::string(GS_Mode ? "set " : "get ") + ObjName + " " +
                     std::to_string(Index) + " " + std::to_string(Value));
    if (GS_Mode == 0 && IntAnswers.count(ObjName)) Value = IntAnswers[ObjName]++;
    SetError(ObjName, Err_CD);
  }
  void StrObjParam(const std::string& ObjName, int Index, uint8_t GS_Mode, int& Err_CD,
                   std::string& Value) override {
    Events.push_back(std::string(GS_Mode ? "set " : "get ") + ObjName + " " +
                     std::to_string(Index) + " '" + Value + "'");
    if (GS_Mode == 0 && StrAnswers.count(ObjName)) Value = StrAnswers[ObjName];
    SetError(ObjName, Err_CD);
  }
  void PauseProc() override {
    Events.push_back("pause");
    if (OnPause) OnPause();
  }
  void ProcessMessages() override {
    if (OnMessages) OnMessages();
  }
  int MessageBox(const std::string& Text, const std::string& Caption, int Flags) override {
    Events.push_back("box '" + Text + "' '" + Caption + "' " + std::to_string(Flags));
    return MessageBoxAnswer;
  }
  std::string InputBox(const std::string& ACaption, const std::string& APrompt,
                       const std::string& ADefault) override {
    Events.push_back("input '" + ACaption + "' '" + APrompt + "' '" + ADefault + "'");
    if (Inputs.empty()) return ADefault;
    std::string answer = Inputs.front();
    Inputs.erase(Inputs.begin());
    return answer;
  }
  void Sleep(uint32_t Milliseconds, const TVADStopQuery& Stopping) override {
    Events.push_back("sleep " + std::to_string(Milliseconds));
    if (OnSleep) OnSleep(Stopping);
  }
  bool Exec(const std::string& Path, const std::string& CmdLine, bool Wait, uint32_t& ExitCode,
            const TVADStopQuery&) override {
    Events.push_back("exec '" + Path + "' '" + CmdLine + "' " + (Wait ? "wait" : "nowait"));
    if (Path == "missing") return false;
    ExitCode = 0xFFFFFFFEu;
    return true;
  }
  int Shell(const std::string& Path, const std::string& CmdLine) override {
    Events.push_back("shell '" + Path + "' '" + CmdLine + "'");
    return 42;
  }

 private:
  static std::string Show(const TPPAParam& p) {
    switch (p.Type) {
      case ptInteger: return std::to_string(p.IntValue);
      case ptReal: return std::to_string(p.RealValue);
      default: return "'" + p.StrValue + "'";
    }
  }
  static std::string Args(const TPPAParamList& a) {
    std::string s;
    for (const auto& [name, p] : a) s += " " + name + "=" + Show(p);
    return s;
  }
  void SetError(const std::string& name, int& code) {
    if (ErrorCodes.count(name)) code = ErrorCodes[name];
  }
};

// Runs |script| on a fresh engine with Print declared; answers the printed
// lines joined by "|", or "ERROR: " and the message the run ended with.
struct TScriptRun {
  TRecordingHost Host;
  TDiviZivova Engine{&Host};
  std::string Output;

  TScriptRun() { Engine.DeclarePrototype = {"procedure Print(S:String);"}; }

  std::string Run(const std::string& script) {
    Host.Printed.clear();
    Engine.SetSourceText(script);
    std::string result;
    try {
      Engine.Execute();
    } catch (const EVADError& e) {
      for (const auto& p : Host.Printed) result += p + "|";
      return result + "ERROR: " + e.what();
    }
    for (size_t i = 0; i < Host.Printed.size(); ++i) result += (i ? "|" : "") + Host.Printed[i];
    return result;
  }
};

inline std::string Err(const char* pattern, const std::string& arg = {}) {
  return "ERROR: " + VADFormat(pattern, arg);
}
