#pragma once
// What vadrun asks of its Qt part.  A plain script needs no Qt, and loading
// Qt Core alone takes longer than such a run, so vadrun links none: the
// calls that need it live in a module (vadrun_qt.so, beside vadrun in the
// build, in the library folder of an install) that vadrun opens on their
// first use.  Both sides are built together from this header; the module
// exports one C function that makes the object below.

#include "vad/VADHost.h"

#include <iosfwd>

class TVadrunQt {
 public:
  virtual ~TVadrunQt() = default;

  // Starting programs (Exec, Shell), Japanese collation (CompareStr) and
  // the events of the application, which a waiting Exec and a Sleep keep
  // processed so that a program a stopped script waited for is ended.
  virtual TVADHost& Platform() = 0;

  // "vadrun --doc FILE [--write] SCRIPT": the script with the editor's
  // bindings over a document.  Returns the exit status.
  virtual int RunDocument(std::istream& in, std::ostream& out, std::ostream& err) = 0;
};

// Raised whenever TVadrunQt changes, so that a module of another build is
// refused instead of called through the wrong table.
constexpr int kVadrunQtInterface = 1;

// The module's one export: makes its QCoreApplication (from vadrun's own
// arguments, which must outlive it) and the object vadrun forwards to, or
// answers nullptr when |interface| is not kVadrunQtInterface.  Destroying
// the object ends the application, and with it every program a stopped
// script left to end.
using TVadrunQtCreate = TVadrunQt* (*)(int interface, int argc, char** argv);
inline constexpr const char* kVadrunQtCreateName = "VadrunQtCreate";
inline constexpr const char* kVadrunQtFileName = "vadrun_qt.so";
