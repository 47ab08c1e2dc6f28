#pragma once
// The editor's side of scripting: the values, objects and routines scripts
// see (insertText, NoteToChar, SelText …), the handlers the engine calls for
// them, their error messages, and one complete run of a script.
//
// The bindings reach the document only through TScriptDocument, so the
// same code runs inside the editor and over a plain text buffer.  Message
// and input boxes go through the prompt seam; hosts without a display
// (vadrun --doc) override MessageBox, InputBox and Alert.

#include "vad/VAD.h"
#include "vad/VADQtHost.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <string>
#include <string_view>

class TScriptDocument;
namespace Music {
class TNoteConverter;
}

class TScriptBindings : public TVADQtHost {
 public:
  // Registers everything scripts see on |engine| and becomes its host.
  // |notes| holds the notation and the relative octave.
  TScriptBindings(TDiviZivova& engine, Music::TNoteConverter& notes);
  ~TScriptBindings() override;

  TDiviZivova& Engine() { return engine_; }

  // The document scripts act on; without one, selections read empty and
  // changes go nowhere.
  void SetDocument(TScriptDocument* document) { document_ = document; }
  TScriptDocument* Document() const { return document_; }
  // Where the current separator setting comes from ("|" until set).
  void SetSeparatorSource(std::function<QString()> source) { separator_ = std::move(source); }
  // The clock FormatDateTime and Random read (tests fix it).
  void SetClock(std::function<QDateTime()> localNow) { clock_ = std::move(localNow); }

  // The message given with the last user error code (Error with a code
  // above 20); cleared after every completed run.
  const std::string& UserErrorMessage() const { return userErrorMessage_; }

  // One run of the script text |source| (code page 932): the relative
  // octave starts unset, the run's changes form one undo step, and the
  // document's updates are resumed however the run ends.  A run that ends
  // with an error throws EVADError with the message the user should see.
  void Run(const std::string& source);

  // ---- engine events ---------------------------------------------------
  // The routines come from one table of rows (prototype and handler): the
  // engine passes the arguments its prototype declares, and a row's handler
  // runs only for a call that has exactly those (kind, Index, parameter and
  // result types); any other call does nothing, as an unassigned event does.
  void ProcParam(const std::string& ProcName, int Index, const TPPAParamList& Argument,
                 int& Err_CD) override;
  void IntFuncParam(const std::string& FuncName, int Index, const TPPAParamList& Argument,
                    int& Err_CD, int64_t& ResultValue) override;
  void StrFuncParam(const std::string& FuncName, int Index, const TPPAParamList& Argument,
                    int& Err_CD, std::string& ResultValue) override;
  void ErrorProc(int Error_CD, std::string& Err_Message) override;
  // The objects come from one table of rows too (name and handler); an
  // object's Index is its row.
  void IntObjParam(const std::string& ObjName, int Index, uint8_t GS_Mode, int& Err_CD,
                   int64_t& Value) override;
  void StrObjParam(const std::string& ObjName, int Index, uint8_t GS_Mode, int& Err_CD,
                   std::string& Value) override;
  void PauseProc() override;

  // ---- dialogs (the prompt seam) ---------------------------------------
  int MessageBox(const std::string& Text, const std::string& Caption, int Flags) override;
  std::string InputBox(const std::string& ACaption, const std::string& APrompt,
                       const std::string& ADefault) override;
  // The host procedure Alert: an information box with an OK button.
  virtual void Alert(const std::string& Text);

  // The message VADErrorProc gives for a code (code page 932).
  std::string ErrorMessage(int code) const;

 private:
  // One call of a routine as its handler sees it: the arguments, which
  // match the row's prototype, and where the outcome goes (the result that
  // matches the row's result type is set; the other is null).
  struct TCall {
    const TPPAParamList& Argument;
    int& Err_CD;
    int64_t* IntResult;
    std::string* StrResult;
    int64_t Int(size_t i) const { return Argument[i].second.IntValue; }
    // Most integer parameters count with their low 32 bits, signed.
    int32_t Int32(size_t i) const;
    const std::string& Str(size_t i) const { return Argument[i].second.StrValue; }
  };
  // One routine scripts see: its prototype, registered as written (its
  // Index chooses the row when the routine is called), and its handler.
  struct TRoutineRow {
    const char* Prototype;
    void (*Run)(TScriptBindings& self, const TCall& call);
  };
  static const TRoutineRow kRoutines[];
  class TRoutineTable;
  static const TRoutineTable& Routines();
  void RunRoutine(bool isFunction, int Index, uint8_t resultType, const TCall& call);

  // One object scripts see: its name and the handler its reads and writes
  // go to, Int for an Integer object, Str for a String one; Initial is an
  // Integer object's stored value.
  struct TObjectRow {
    const char* Name;
    bool ReadOnly;
    void (*Int)(TScriptBindings& self, bool write, int64_t& value);
    void (*Str)(TScriptBindings& self, bool write, std::string& value) = nullptr;
    int64_t Initial = 0;
  };
  static const TObjectRow kObjects[];
  static const TObjectRow* ObjectRow(int Index);
  void SelText(bool write, std::string& Value);

  void Register();
  void InsertText(const std::string& before, const std::string& after);
  void UserError(int32_t code, const std::string& message, int& Err_CD);
  std::string FormatDateTime(const std::string& format) const;
  QDateTime Now() const;
  int64_t Random(int64_t max) const;
  void ExchangeNoteType(std::string_view text, int from, int to, int& Err_CD, std::string& ResultValue);
  // Texts built for the script obey the engine's string limit; one that
  // would not ends the run with the engine's own message, before it is
  // built wherever its length can be known first.
  [[noreturn]] static void TooLong();
  void CheckLength(uint64_t bytes) const;
  // The same for the document a script changes, by |added| characters.
  void CheckDocumentGrowth(int64_t added) const;

  TDiviZivova& engine_;
  Music::TNoteConverter& notes_;
  const TRoutineTable& routines_;
  TScriptDocument* document_ = nullptr;
  std::function<QString()> separator_;
  std::function<QDateTime()> clock_;
  std::string userErrorMessage_;
  // Routines that work through a long text call it every millisecond or so:
  // the engine's stop request (Escape, the stop button, Ctrl+C in vadrun)
  // then ends the run at once, not after the whole text.
  TVADPoll poll_;
};
