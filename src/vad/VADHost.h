#pragma once
// What the engine asks of the program that runs scripts.  Two groups:
//
//  * the nine host events: host routines, host objects, error texts and
//    pauses.  The defaults behave as an unassigned event does: a function
//    answers its zero value, an object keeps its stored value, a procedure
//    does nothing.
//  * the platform the built-in routines need (message box, input box,
//    sleep, starting programs, collation, message processing), so that the
//    engine itself needs nothing beyond the standard library.
//
// All strings are code page 932 bytes.  Every call happens on the thread
// that called TDiviZivova::Execute, inside the statement that caused it.

#include "vad/VADTypes.h"

#include <cstdint>
#include <functional>
#include <string>

// Asked again and again by a platform call that blocks (Sleep, an Exec that
// waits): true once the run has been asked to stop, and the call then
// returns at once.
using TVADStopQuery = std::function<bool()>;

class TVADHost {
 public:
  virtual ~TVADHost();

  // ---- Host events ----------------------------------------------------
  // A script called a procedure declared in DeclarePrototype.  ProcName is
  // upper case; Argument holds the values in prototype order.  A non-zero
  // Err_CD ends the run with the message ErrorProc gives for it.
  virtual void ProcParam(const std::string& ProcName, int Index, const TPPAParamList& Argument,
                         int& Err_CD);
  // A script called a host function of that result type.  ResultValue
  // arrives as 0, 0.0 or empty.
  virtual void IntFuncParam(const std::string& FuncName, int Index, const TPPAParamList& Argument,
                            int& Err_CD, int64_t& ResultValue);
  virtual void RealFuncParam(const std::string& FuncName, int Index, const TPPAParamList& Argument,
                             int& Err_CD, double& ResultValue);
  virtual void StrFuncParam(const std::string& FuncName, int Index, const TPPAParamList& Argument,
                            int& Err_CD, std::string& ResultValue);
  // Turns a code set by a handler into the message that ends the run.
  virtual void ErrorProc(int Error_CD, std::string& Err_Message);
  // A host object was read (GS_Mode 0: Value arrives as the stored value
  // and what the handler leaves is used; Err_CD counts) or written (GS_Mode
  // 1: Value is the new value, already stored; nothing is read back).
  virtual void IntObjParam(const std::string& ObjName, int Index, uint8_t GS_Mode, int& Err_CD,
                           int64_t& Value);
  virtual void RealObjParam(const std::string& ObjName, int Index, uint8_t GS_Mode, int& Err_CD,
                            double& Value);
  virtual void StrObjParam(const std::string& ObjName, int Index, uint8_t GS_Mode, int& Err_CD,
                           std::string& Value);
  // The script executed Pause; the paused flag is already set.  The engine
  // keeps processing messages until the host calls TDiviZivova::Resume
  // (from here, returning at once, or later from any message handler).
  virtual void PauseProc();

  // ---- Platform -------------------------------------------------------
  // Lets the application handle its pending messages once.
  virtual void ProcessMessages();
  // A modal message box; Flags and the result are those of the Windows
  // message box (result 1 OK, 2 Cancel, 3 Abort, 4 Retry, 5 Ignore, 6 Yes,
  // 7 No).  The default answers 1.
  virtual int MessageBox(const std::string& Text, const std::string& Caption, int Flags);
  // A modal input box: the edited text on OK, ADefault on Cancel.  The
  // default answers ADefault.
  virtual std::string InputBox(const std::string& ACaption, const std::string& APrompt,
                               const std::string& ADefault);
  // Blocks for |Milliseconds|, or until |Stopping| answers true.  The
  // default looks at |Stopping| every few milliseconds.
  virtual void Sleep(uint32_t Milliseconds, const TVADStopQuery& Stopping);
  // Starts the program |Path| with |CmdLine| split into arguments by the
  // Windows command-line rules (VADSplitCommandLine; no shell runs).  Answers false when it could not start.
  // When |Wait| is set, blocks until it ends and gives its exit code; when
  // |Stopping| answers true meanwhile, the program is ended and the call
  // returns at once.  The default starts nothing.
  virtual bool Exec(const std::string& Path, const std::string& CmdLine, bool Wait,
                    uint32_t& ExitCode, const TVADStopQuery& Stopping);
  // Starts the executable |Path| with those arguments, or opens the
  // document |Path| with its program.  Answers a value above 32 on success,
  // a small code on failure (2 file not found, 3 path not found, 5 access
  // denied, 31 no program for the document).  The default answers 2.
  virtual int Shell(const std::string& Path, const std::string& CmdLine);
  // Case-sensitive collation of the Japanese locale: -1, 0 or 1.  The
  // default compares bytes.
  virtual int CompareStr(const std::string& S1, const std::string& S2);
};
