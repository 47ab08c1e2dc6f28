#pragma once
// Opens vadrun's Qt part (VadrunQt.h) on first use: from the folder of
// vadrun's own file (the build), then from the install's library folder.
// A module that cannot be opened gives a Japanese message, never a crash.

#include "VadrunQt.h"

#include <memory>
#include <string>

class TVadrunQtLoader {
 public:
  TVadrunQtLoader(int argc, char** argv) : argc_(argc), argv_(argv) {}
  // Ends the module's application: what a stopped script left running goes
  // with it.  The module itself stays mapped, as Qt expects of a library
  // it has started in.
  ~TVadrunQtLoader() = default;

  // The Qt part, opened and started on the first call; nullptr when it
  // cannot be, with the reason in Error().
  TVadrunQt* Get();
  // Why Get() answered nullptr (UTF-8).
  const std::string& Error() const { return error_; }
  // True once the module has been opened and started.
  bool Loaded() const { return bool(part_); }

  // The module's file names tried, in order, for vadrun at |exe|.
  static std::string BuildPath(const std::string& exe);
  static std::string InstallPath(const std::string& exe);

 private:
  bool Open(const std::string& path, std::string& why);

  int argc_;
  char** argv_;
  bool tried_ = false;
  std::unique_ptr<TVadrunQt> part_;
  std::string error_;
};
