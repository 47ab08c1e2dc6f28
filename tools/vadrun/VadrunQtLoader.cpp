#include "VadrunQtLoader.h"

#include <dlfcn.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// vadrun's own file; empty when /proc is not there.
std::string OwnFile() {
  char buf[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, size_t(n)) : std::string();
}

std::string FolderOf(const std::string& file) {
  const auto slash = file.rfind('/');
  return slash == std::string::npos ? std::string(".") : file.substr(0, slash == 0 ? 1 : slash);
}

bool Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// The message a script or --doc ends with when the module is not there.
std::string Unavailable(const std::string& why) {
  return std::string(kVadrunQtFileName) + " を読み込めません (Exec、Shell、CompareStr と --doc に必要です): " + why;
}

}  // namespace

std::string TVadrunQtLoader::BuildPath(const std::string& exe) { return FolderOf(exe) + "/" + kVadrunQtFileName; }

std::string TVadrunQtLoader::InstallPath(const std::string& exe) {
  // VADRUN_QT_DIR: the module's install folder relative to that of vadrun.
  return FolderOf(exe) + "/" VADRUN_QT_DIR "/" + kVadrunQtFileName;
}

TVadrunQt* TVadrunQtLoader::Get() {
  if (tried_) return part_.get();
  tried_ = true;
  const std::string exe = OwnFile();
  if (exe.empty()) {
    error_ = Unavailable("/proc/self/exe が読めないため、探す場所がわかりません");
    return nullptr;
  }
  std::string why;
  for (const std::string& path : {BuildPath(exe), InstallPath(exe)}) {
    if (!Exists(path)) continue;
    if (Open(path, why)) return part_.get();
    error_ = Unavailable(why);
    return nullptr;
  }
  error_ = Unavailable("見つかりません (" + BuildPath(exe) + ", " + InstallPath(exe) + ")");
  return nullptr;
}

bool TVadrunQtLoader::Open(const std::string& path, std::string& why) {
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    const char* reason = dlerror();
    why = reason ? reason : path;
    return false;
  }
  const auto create = reinterpret_cast<TVadrunQtCreate>(dlsym(module, kVadrunQtCreateName));
  if (!create) {
    why = path + ": " + kVadrunQtCreateName + " がありません";
    return false;
  }
  part_.reset(create(kVadrunQtInterface, argc_, argv_));
  if (!part_) {
    why = path + ": この vadrun と組みになる版ではありません";
    return false;
  }
  return true;
}
