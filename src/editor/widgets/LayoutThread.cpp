#include "editor/widgets/LayoutThread.h"

#include <QThreadPool>

namespace {

QThreadPool& LayoutThreadPool() {
  // Never deleted: the thread must outlive every document drawn with its glyphs.
  static QThreadPool* pool = [] {
    auto* p = new QThreadPool;
    p->setMaxThreadCount(1);
    p->setExpiryTimeout(-1);  // an idle thread stays
    return p;
  }();
  return *pool;
}

}  // namespace

void RunOnLayoutThread(std::function<void()> job) { LayoutThreadPool().start(std::move(job)); }
