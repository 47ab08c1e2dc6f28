#include "VADHost.h"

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

void TVADHost::Sleep(uint32_t Milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(Milliseconds));
}

bool TVADHost::Exec(const std::string&, const std::string&, bool, uint32_t&) { return false; }

int TVADHost::Shell(const std::string&, const std::string&) { return 2; }

int TVADHost::CompareStr(const std::string& S1, const std::string& S2) {
  const int c = S1.compare(S2);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}
