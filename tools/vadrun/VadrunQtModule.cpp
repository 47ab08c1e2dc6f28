// vadrun_qt.so: the part of vadrun that needs Qt (see VadrunQt.h).

#include "VadrunQt.h"

#include "scripthost/DocRun.h"
#include "vad/VADQtHost.h"

#include <QCoreApplication>

#include <memory>

namespace {

class TVadrunQtModule : public TVadrunQt {
 public:
  TVadrunQtModule(int argc, char** argv) : argc_(argc), app_(std::make_unique<QCoreApplication>(argc_, argv)) {}

  TVADHost& Platform() override { return host_; }

  int RunDocument(std::istream& in, std::ostream& out, std::ostream& err) override {
    return DocRun::Main(QCoreApplication::arguments().mid(1), in, out, err);
  }

 private:
  int argc_;  // QCoreApplication keeps a reference to it
  std::unique_ptr<QCoreApplication> app_;
  TVADQtHost host_;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) TVadrunQt* VadrunQtCreate(int interface, int argc, char** argv) {
  if (interface != kVadrunQtInterface || QCoreApplication::instance()) return nullptr;
  return new TVadrunQtModule(argc, argv);
}
