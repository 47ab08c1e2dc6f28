#pragma once
// A locale whose decimal separator is a comma (German), built for the test
// into a folder of its own with localedef: the machine need not have it
// installed.  Programs see it with LOCPATH=Folder() and LC_ALL=Name().

#include <cstdlib>
#include <filesystem>
#include <string>

class TCommaLocale {
 public:
  // Builds into |folder| (which must exist); Built() tells whether it worked.
  explicit TCommaLocale(const std::filesystem::path& folder) : folder_(folder) {
    const std::string build =
        "localedef -i de_DE -f UTF-8 '" + (folder_ / Name()).string() + "' >/dev/null 2>&1";
    built_ = std::system(build.c_str()) == 0 && std::filesystem::exists(folder_ / Name());
  }
  bool Built() const { return built_; }
  const std::filesystem::path& Folder() const { return folder_; }
  static const char* Name() { return "de_DE.UTF-8"; }

 private:
  std::filesystem::path folder_;
  bool built_ = false;
};
