#pragma once
// The one fixture of every whole-window test: a main window and data module
// over a fresh settings folder, with every question answered by a scripted
// prompt, MIDI going to a recorder and a MIDI keyboard played from recorded
// bytes.

#include "app/Composition.h"
#include "app/DataModule.h"
#include "app/Main.h"
#include "commands/CommandIds.h"
#include "dialogs/ENVDlg.h"
#include "HangGuard.h"
#include "midi/MIDI.h"
#include "ModalDialog.h"
#include "editor/widgets/NuvoEdit.h"
#include "midi/RecordedInputSource.h"
#include "midi/RecorderBackend.h"
#include "ScopedEnv.h"
#include "ScopedSettingsPath.h"
#include "common/ScriptedPrompt.h"
#include "TestFiles.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>

// Readable QStrings in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

class MainWindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(home.isValid());
    UseHome(home.path());
    // A name is set, so no welcome question unless a test wants one.
    WriteAll(home.filePath(QStringLiteral("Orlenta.env")), "[Personal]\r\nYourName=Tester\r\n");
    // The Zelmo programs' paths: a store and a Wine prefix of the test's own.
    settingsPath.emplace(home.filePath(QStringLiteral("config")));
    wineEnv.emplace("WINEPREFIX", QFile::encodeName(home.filePath(QStringLiteral("wine"))));
    // Windows programs start as they are, whatever wine the machine has.
    noWine.emplace("ORLENTA_WINE", QByteArray());
  }

  void TearDown() override {
    CloseWindow();
    // Put back in the reverse order of setting, before a derived fixture's
    // members put back theirs (else a variable would be left naming this
    // test's deleted folder).
    noWine.reset();
    wineEnv.reset();
    settingsPath.reset();
  }

  // Ends the window (a derived fixture may do so before its own clean-up).
  void CloseWindow() {
    if (form) form->Edit->SetModified(false);
    form.reset();
  }

  // The settings folder (ORLENTA_HOME) of the window started next.
  void UseHome(const QString& path) {
    homeEnv.reset();
    homeEnv.emplace("ORLENTA_HOME", QFile::encodeName(path));
  }

  // As the program starts: the long-lived parts, the window, its data
  // module, and the first show.
  void Start(const QStringList& arguments = {}) {
    // A window started before goes first, with its data module: the
    // recorders serve one set of parts at a time.
    form.reset();
    parts.emplace(&midi, &midiIn);
    form = std::make_unique<TOrlentaMainForm>(arguments, nullptr, &parts->Document());
    datas = new TDatas(form.get(), *parts);
    // The test tone would hold each test for a second.
    datas->MIDI().Channels(0).SetWaitFunction([](int) {});
    form->FormShow();
  }

  // Makes the palette sheet captioned |caption| the current one; |shown|
  // tells when its page has been built and shown (that happens at the next
  // turn of the event loop).
  bool ShowPalette(const QString& caption, const std::function<bool()>& shown) {
    QTabWidget* tabs = form->EditorPallete;
    for (int i = 0; i < tabs->count(); ++i)
      if (tabs->tabText(i) == caption) tabs->setCurrentIndex(i);
    return WaitUntil(shown, "a palette page");
  }

  QString Doc(const char* name, const QByteArray& content) {
    const QString path = docs.filePath(QString::fromLatin1(name));
    WriteAll(path, content);
    return path;
  }

  void Modify() {
    form->Edit->ReplaceSelection(QStringLiteral("x"), true);
    ASSERT_TRUE(form->Edit->Modified());
  }

  // Opens the settings dialog by its menu item, lets |act| work in it, and
  // closes it by clicking OK (|ok|) or Cancel.
  void RunSettingsDialog(const std::function<void(TOrlentaENVDialog&)>& act, bool ok) {
    const bool shown = WithModalDialog<TOrlentaENVDialog>(
        [this] { form->MenuItem(CommandId::EditENV)->trigger(); },
        [&](TOrlentaENVDialog& dialog) {
          act(dialog);
          QTest::mouseClick(ok ? dialog.OKBtn : dialog.CancelBtn, Qt::LeftButton);
        });
    EXPECT_TRUE(shown) << "no settings dialog";
  }

  QTemporaryDir home;
  QTemporaryDir docs;
  std::optional<ScopedEnv> homeEnv;
  std::optional<TScopedSettingsPath> settingsPath;
  std::optional<ScopedEnv> wineEnv;
  std::optional<ScopedEnv> noWine;
  TScriptedPrompt prompt;
  TRecorderBackend midi{2};
  TRecordedInputSource midiIn;
  // Made before the window and gone after it, as in main().
  std::optional<TComposition> parts;
  std::unique_ptr<TOrlentaMainForm> form;
  TDatas* datas = nullptr;
};
