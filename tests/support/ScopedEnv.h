#pragma once
// Sets (or removes) an environment variable for the life of the object,
// then puts back what was there before (or removes it).

#include <QByteArray>

#include <cstdlib>
#include <optional>

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const QByteArray& value) : name_(name) {
    if (const char* old = std::getenv(name)) previous_ = QByteArray(old);
    setenv(name, value.constData(), 1);
  }
  // Removes the variable for the life of the object.
  explicit ScopedEnv(const char* name) : name_(name) {
    if (const char* old = std::getenv(name)) previous_ = QByteArray(old);
    unsetenv(name);
  }
  ~ScopedEnv() {
    if (previous_) setenv(name_, previous_->constData(), 1);
    else unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<QByteArray> previous_;
};
