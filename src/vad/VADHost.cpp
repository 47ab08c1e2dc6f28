#include "vad/VADHost.h"

#include <algorithm>
#include <chrono>
#include <thread>

TVADHost::~TVADHost() = default;

void TVADHost::ProcParam(const std::string&, int, const TPPAParamList&, int&) {}
void TVADHost::IntFuncParam(const std::string&, int, const TPPAParamList&, int&, int64_t&) {}
void TVADHost::RealFuncParam(const std::string&, int, const TPPAParamList&, int&, double&) {}
void TVADHost::StrFuncParam(const std::string&, int, const TPPAParamList&, int&, std::string&) {}
void TVADHost::ErrorProc(int, std::string&) {}
void TVADHost::IntObjParam(const std::string&, int, uint8_t, int&, int64_t&) {}
void TVADHost::RealObjParam(const std::string&, int, uint8_t, int&, double&) {}
void TVADHost::StrObjParam(const std::string&, int, uint8_t, int&, std::string&) {}
void TVADHost::PauseProc() {}

void TVADHost::ProcessMessages() {}

int TVADHost::MessageBox(const std::string&, const std::string&, int) { return 1; }

std::string TVADHost::InputBox(const std::string&, const std::string&, const std::string& ADefault) {
  return ADefault;
}

void TVADHost::Sleep(uint32_t Milliseconds, const TVADStopQuery& Stopping) {
  using namespace std::chrono;
  const auto deadline = steady_clock::now() + milliseconds(Milliseconds);
  for (;;) {
    if (Stopping && Stopping()) return;
    const auto left = deadline - steady_clock::now();
    if (left <= steady_clock::duration::zero()) return;
    std::this_thread::sleep_for(std::min<steady_clock::duration>(left, milliseconds(10)));
  }
}

bool TVADHost::Exec(const std::string&, const std::string&, bool, uint32_t&, const TVADStopQuery&) {
  return false;
}

int TVADHost::Shell(const std::string&, const std::string&) { return 2; }

int TVADHost::CompareStr(const std::string& S1, const std::string& S2) {
  const int c = S1.compare(S2);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}
