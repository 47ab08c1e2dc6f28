// The first start: the welcome question and the name box come after the
// splash window has gone, and the name box offers the log-on name.
#include "MainWindowFixture.h"
#include "ScopedEnv.h"
#include "dialogs/SplashScreen.h"

#include <QApplication>
#include <QFile>

#include <optional>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace {

bool SplashVisible() {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (qobject_cast<TOrlentaOpening*>(window) && window->isVisible()) return true;
  return false;
}

// Notes, for every question, whether the splash window was on screen.
class SplashWatchingPrompt : public TScriptedPrompt {
 public:
  std::vector<bool> splashShown;
  TPromptButton Message(const TMessageRequest& request) override {
    splashShown.push_back(SplashVisible());
    return TScriptedPrompt::Message(request);
  }
  TInputAnswer Input(const TInputRequest& request) override {
    splashShown.push_back(SplashVisible());
    return TScriptedPrompt::Input(request);
  }
};

class FirstStartTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    // No settings file: the first start.
    QFile::remove(home.filePath(QStringLiteral("Orlenta.env")));
  }
};

TEST_F(FirstStartTest, WelcomeQuestionAndNameBoxComeAfterTheSplashHasGone) {
  SplashWatchingPrompt watch;
  watch.inputAnswers = {TInputAnswer{true, QStringLiteral("作曲者")}};
  {
    // The tests' switch that leaves the splash out.
    ScopedEnv withSplash("ORLENTA_TESTING");
    form = std::make_unique<TOrlentaMainForm>(QStringList());
  }
  ASSERT_TRUE(SplashVisible()) << "the splash must be up while the window starts";
  datas = new TDatas(form.get(), &midi);
  form->show();
  form->FormShow();
  ASSERT_EQ(watch.splashShown.size(), 2u);  // the welcome box, then the name box
  EXPECT_EQ(watch.asked[0].type, TScriptedPrompt::Asked::Message);
  EXPECT_TRUE(watch.asked[0].message.text.startsWith(QStringLiteral("Orlentaをご使用いただきありがとうございます。")));
  EXPECT_EQ(watch.asked[1].type, TScriptedPrompt::Asked::Input);
  EXPECT_EQ(watch.splashShown, std::vector<bool>({false, false}));
  EXPECT_FALSE(SplashVisible());
  EXPECT_EQ(form->Settings().YourName, QStringLiteral("作曲者"));
}

TEST_F(FirstStartTest, NameBoxStartsWithTheLogOnName) {
  const passwd* entry = getpwuid(getuid());
  ASSERT_NE(entry, nullptr);
  const QString fromPasswordDatabase = QString::fromLocal8Bit(entry->pw_name);
  const struct {
    const char* name;
    std::optional<QByteArray> user, logname;
    QString expected;
  } cases[] = {
      {"USER first", QByteArray("alice"), QByteArray("bob"), QStringLiteral("alice")},
      {"then LOGNAME", std::nullopt, QByteArray("bob"), QStringLiteral("bob")},
      {"an empty USER counts as unset", QByteArray(""), QByteArray("bob"), QStringLiteral("bob")},
      {"then the password database", std::nullopt, std::nullopt, fromPasswordDatabase},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<ScopedEnv> user, logname;
    if (c.user) user.emplace("USER", *c.user);
    else user.emplace("USER");
    if (c.logname) logname.emplace("LOGNAME", *c.logname);
    else logname.emplace("LOGNAME");
    QFile::remove(home.filePath(QStringLiteral("Orlenta.env")));
    prompt.inputAnswers = {TInputAnswer{false, {}}};
    form.reset();
    Start();
    ASSERT_EQ(prompt.CountOf(TScriptedPrompt::Asked::Input), 1);
    EXPECT_EQ(prompt.asked.back().input.value, c.expected);
    EXPECT_FALSE(c.expected.isEmpty());
    prompt.asked.clear();
  }
}

}  // namespace
