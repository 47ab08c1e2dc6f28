// The host interface: events, the error protocol, pauses and stopping.

#include "HangGuard.h"
#include "RecordingHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using Lines = std::vector<std::string>;

TEST(VadHost, ObjectReadsAskTheHostEveryTimeAndWritesReportTheNewValue) {
  TScriptRun run;
  run.Engine.AddIntObject("Caret", false, 3, 10);
  run.Engine.AddStrObject("Sel", "old", 4, false);
  run.Host.IntAnswers["Caret"] = 100;  // each read answers one more
  run.Host.ErrorCodes["Sel"] = 9;    // a write's error code is not looked at
  EXPECT_EQ(run.Run("var i: Integer; begin i := Caret + Caret; Print(IntToStr(i)); Caret := 7;"
                    " Sel := 'new'; Print('after') end."),
            "201|after");
  EXPECT_EQ(run.Host.Events, (Lines{"get Caret 3 10", "get Caret 3 10", "set Caret 3 7",
                                    "set Sel 4 'new'"}));
  EXPECT_EQ(run.Engine.FindValue("Caret")->IntValue, 7);
  EXPECT_EQ(run.Engine.FindValue("Sel")->StrValue, "new");
}

TEST(VadHost, ForCounterWritesCallNoEvent) {
  TScriptRun run;
  run.Engine.AddIntObject("Line", false, 1, 0);
  EXPECT_EQ(run.Run("for Line := 1 to 3 do Print('x')"), "x|x|x");
  EXPECT_EQ(run.Host.Events, (Lines{"set Line 1 1"}));  // the start assignment only
  EXPECT_EQ(run.Engine.FindValue("Line")->IntValue, 3);
}

TEST(VadHost, RoutinesReceiveUpperCaseNamesIndexesAndArgumentsInOrder) {
  TScriptRun run;
  run.Engine.DeclarePrototype = {
      "procedure Log(Msg: String; N: Integer; X: Real); index 7;",
      "function Ask(Q: String): Integer; index $10;",
      "function Name: String;",
      "function Ratio(A: Integer): Real;",
      "procedure Print(S: String);"};
  run.Host.IntAnswers["ASK"] = 5;
  run.Host.StrAnswers["NAME"] = "nm";
  EXPECT_EQ(run.Run("var r: Real; begin Log('m' + 'sg', 2 * 3, 1.5); Print(IntToStr(Ask('q')));"
                    " Print(Name); r := Ratio(4); Print(FloatToStr(r)); Ask('discarded') end."),
            "5|nm|0.5");
  EXPECT_EQ(run.Host.Events,
            (Lines{"proc LOG 7 MSG='msg' N=6 X=1.500000", "int ASK 16 Q='q' in=0",
                   "str NAME 0 in=''", "real RATIO 0 A=4", "int ASK 16 Q='discarded' in=0"}));
  // Argument strings belong to one call only.
  EXPECT_EQ(run.Engine.FindFunction("ASK")->Params[0].second.StrValue, "");
}

TEST(VadHost, HandlerErrorsEndTheRunWithTheErrorProcMessage) {
  TScriptRun run;
  run.Engine.DeclarePrototype = {"procedure Print(S:String);", "function Fail: Integer;"};
  run.Host.ErrorCodes["FAIL"] = 5;
  run.Host.ErrorTexts[5] = "bad";
  EXPECT_EQ(run.Run("var i: Integer; begin Print('before'); i := Fail; Print('after') end."),
            "before|ERROR: bad");
  EXPECT_EQ(run.Host.Events, (Lines{"int FAIL 0 in=0", "error 5 in=''"}));

  // An object read reports its error the same way.
  TScriptRun reads;
  reads.Engine.AddStrObject("Doc", "", 2, true);
  reads.Host.ErrorCodes["Doc"] = 8;
  reads.Host.ErrorTexts[8] = "no document";
  EXPECT_EQ(reads.Run("var s: String; begin s := Doc end."), "ERROR: no document");

  // With no text from ErrorProc the user still learns the run failed.
  TScriptRun silent;
  silent.Engine.DeclarePrototype = {"procedure Boom;"};
  silent.Host.ErrorCodes["BOOM"] = 77;
  EXPECT_EQ(silent.Run("Boom"), Err(VADMsg::kHostError, "77"));
}

TEST(VadHost, PauseWaitsUntilTheHostResumes) {
  // Resumed from PauseProc itself, as the editor does.
  TScriptRun run;
  run.Host.OnPause = [&] { run.Engine.Resume(); };
  EXPECT_EQ(run.Run("Print('a'); Pause; Print('b')"), "a|b");
  EXPECT_EQ(run.Host.Events, (Lines{"pause"}));

  // Resumed later from a message handler; Define changes are seen at once.
  TScriptRun later;
  int pumps = 0;
  later.Host.OnMessages = [&] {
    if (later.Engine.Paused() && ++pumps == 3) {
      later.Engine.Define = {"resumed"};
      later.Engine.Resume();
    }
  };
  EXPECT_EQ(later.Run("Pause; Print(IntToStr(IsDefine('RESUMED')))"), "-1");
  EXPECT_EQ(pumps, 3);
  EXPECT_FALSE(later.Engine.Paused());

  // Resume outside a run does nothing.
  TDiviZivova idle;
  idle.Resume();
  EXPECT_FALSE(idle.Running());
  EXPECT_FALSE(idle.Paused());
}

TEST(VadHost, StopEndsARunawayScriptWithAMessage) {
  TScriptRun run;
  run.Host.OnMessages = [&] { run.Engine.Stop(); };
  EXPECT_EQ(run.Run("var i: Integer; begin while 1 do i := i + 1 end."), Err(VADMsg::kStopped));
  EXPECT_FALSE(run.Engine.Running());
  // A new run starts with the flag cleared.
  run.Host.OnMessages = nullptr;
  EXPECT_EQ(run.Run("Print('again')"), "again");

  TScriptRun paused;
  paused.Host.OnPause = [&] { paused.Engine.Stop(); };
  EXPECT_EQ(paused.Run("Pause; Print('never')"), Err(VADMsg::kStopped));

  // From another thread, as a stop button's worker or a signal would.
  TScriptRun threaded;
  std::thread stopper([&] {
    // Once it runs: a run clears the stop request before it counts as running.
    while (!threaded.Engine.Running()) std::this_thread::yield();
    threaded.Engine.Stop();
  });
  EXPECT_EQ(threaded.Run("repeat until 0"), Err(VADMsg::kStopped));
  stopper.join();
}

TEST(VadHost, StopEndsASleepAtOnce) {
  // Sleep(-1) is 49 days; the host's sleep looks at the stop request and
  // the run ends with the stopped message.
  // The default host's sleep, telling the test when the script is in it.
  struct TSleepingHost : TVADHost {
    std::atomic<bool> sleeping{false};
    void Sleep(uint32_t Milliseconds, const TVADStopQuery& Stopping) override {
      sleeping = true;
      TVADHost::Sleep(Milliseconds, Stopping);
    }
  } host;
  TDiviZivova engine(&host);
  engine.SetSourceText("begin Sleep(-1); Sleep(-1) end.");
  std::thread stopper([&] {
    while (!host.sleeping) std::this_thread::yield();
    engine.Stop();
  });
  std::string message;
  {
    THangGuard guard(std::chrono::seconds(20), "Sleep(-1) after Stop");
    try {
      engine.Execute();
    } catch (const EVADError& e) {
      message = e.what();
    }
    stopper.join();
  }
  EXPECT_EQ(message, VADMsg::kStopped);

  // The host is asked for every blocking call with the stop request at hand.
  TScriptRun run;
  bool sawStop = false;
  run.Host.OnSleep = [&](const TVADStopQuery& stopping) {
    run.Engine.Stop();
    sawStop = stopping && stopping();
  };
  EXPECT_EQ(run.Run("Sleep(10); Print('never')"), Err(VADMsg::kStopped));
  EXPECT_TRUE(sawStop);
}

TEST(VadHost, MessagesAreProcessedWhileAScriptRuns) {
  // After each blocking call the next statement list lets the host process
  // its messages, so a loop of sleeps keeps the window responsive.
  TScriptRun sleeps;
  int pumps = 0;
  sleeps.Host.OnMessages = [&] { ++pumps; };
  EXPECT_EQ(sleeps.Run("var i: Integer; begin for i := 1 to 5 do Sleep(1) end."), "");
  EXPECT_GE(pumps, 4);  // after each sleep that another pass follows
  // A busy loop is pumped too, though not on every pass: here each look at
  // the clock finds a millisecond gone, however fast the loop runs.
  TScriptRun busy;
  int busyPumps = 0;
  busy.Host.OnMessages = [&] { ++busyPumps; };
  auto now = std::chrono::steady_clock::time_point{};
  busy.Engine.Clock = [&now] { return now += std::chrono::milliseconds(1); };
  EXPECT_EQ(busy.Run("var i, j: Integer; begin for i := 1 to 300000 do j := j + 1 end."), "");
  EXPECT_GE(busyPumps, 1);
  EXPECT_LT(busyPumps, 300000);
}

TEST(VadHost, StepLimitEndsLongRuns) {
  TScriptRun run;
  run.Engine.StepLimit = 1000;
  EXPECT_EQ(run.Run("var i: Integer; begin for i := 1 to 100 do ; Print('done') end."), "done");
  EXPECT_EQ(run.Run("var i: Integer; begin for i := 1 to 100000 do ; Print('done') end."),
            Err(VADMsg::kStepLimit, "1000"));
}

TEST(VadHost, ExecuteFromAHandlerIsRefused) {
  TScriptRun run;
  std::string inner;
  run.Host.OnPause = [&] {
    try {
      run.Engine.Execute();
    } catch (const EVADError& e) {
      inner = e.what();
    }
    run.Engine.Resume();
  };
  EXPECT_EQ(run.Run("Pause; Print('outer goes on')"), "outer goes on");
  EXPECT_EQ(inner, VADMsg::kAlreadyRunning);
}

}  // namespace
