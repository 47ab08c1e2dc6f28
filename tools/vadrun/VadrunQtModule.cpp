// vadrun_qt.so: the part of vadrun that needs Qt (see VadrunQt.h).

#include "VadrunQt.h"

#include "scripthost/DocRun.h"
#include "vad/VADQtHost.h"

#include <QCoreApplication>

#include <clocale>
#include <memory>
#include <string>

namespace {

class TVadrunQtModule : public TVadrunQt {
 public:
  TVadrunQtModule(int argc, char** argv) : argc_(argc), app_(MakeApplication(argc_, argv)) {}

  TVADHost& Platform() override { return host_; }

  int RunDocument(std::istream& in, std::ostream& out, std::ostream& err) override {
    return DocRun::Main(QCoreApplication::arguments().mid(1), in, out, err);
  }

 private:
  // Qt sets the C library's locale from the environment when the
  // application is made.  A script that loads this module half way through
  // must go on writing numbers as it began (FloatToStr formats through the
  // C library), so the numeric part is put back.
  static QCoreApplication* MakeApplication(int& argc, char** argv) {
    const char* numeric = std::setlocale(LC_NUMERIC, nullptr);
    const std::string before = numeric ? numeric : "C";
    auto* app = new QCoreApplication(argc, argv);
    std::setlocale(LC_NUMERIC, before.c_str());
    return app;
  }

  int argc_;  // QCoreApplication keeps a reference to it
  std::unique_ptr<QCoreApplication> app_;
  TVADQtHost host_;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) TVadrunQt* VadrunQtCreate(int interface, int argc, char** argv) {
  if (interface != kVadrunQtInterface || QCoreApplication::instance()) return nullptr;
  return new TVadrunQtModule(argc, argv);
}
