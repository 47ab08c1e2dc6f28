// Where the program's own folder is: $ORLENTA_HOME, a portable folder, or
// the per-user configuration folder.

#include "ScopedEnv.h"
#include "common/AppDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

void Touch(const QString& path) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

TEST(CommonAppDir, ResolutionOrder) {
  QTemporaryDir home, exeWithEnv, exeWithout, config;
  ASSERT_TRUE(home.isValid() && exeWithEnv.isValid() && exeWithout.isValid() && config.isValid());
  Touch(exeWithEnv.filePath(QStringLiteral("Orlenta.env")));
  QDir(exeWithout.path()).mkdir(QStringLiteral("Orlenta.env"));  // a folder is not a settings file

  struct Case {
    const char* name;
    QString home, exeDir, configHome;
    QString expected;
  } cases[] = {
      {"ORLENTA_HOME wins", home.path(), exeWithEnv.path(), config.path(), home.path() + u'/'},
      {"ORLENTA_HOME with trailing slash", home.path() + u'/', QString(), QString(), home.path() + u'/'},
      {"portable folder", QString(), exeWithEnv.path(), config.path(), exeWithEnv.path() + u'/'},
      {"portable folder given with slash", QString(), exeWithEnv.path() + u'/', config.path(),
       exeWithEnv.path() + u'/'},
      {"no settings beside the program", QString(), exeWithout.path(), config.path(),
       config.path() + QStringLiteral("/Orlenta/")},
      {"no executable folder known", QString(), QString(), config.path(),
       config.path() + QStringLiteral("/Orlenta/")},
      {"no configuration folder known", QString(), QString(), QString(),
       QDir::homePath() + QStringLiteral("/.config/Orlenta/")},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ResolveAppDir(c.home, c.exeDir, c.configHome), c.expected) << c.name;
}

TEST(CommonAppDir, RelativeHomeBecomesAbsolute) {
  const QString dir = ResolveAppDir(QStringLiteral("some/where"), QString(), QString());
  EXPECT_TRUE(QDir::isAbsolutePath(dir));
  EXPECT_TRUE(dir.endsWith(QStringLiteral("some/where/")));
}

TEST(CommonAppDir, FollowsTheEnvironment) {
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  {
    ScopedEnv set("ORLENTA_HOME", home.path().toLocal8Bit());
    EXPECT_EQ(AppDir(), home.path() + u'/');
  }
  ScopedEnv empty("ORLENTA_HOME", QByteArray());  // empty counts as unset
  EXPECT_NE(AppDir(), home.path() + u'/');
  EXPECT_TRUE(AppDir().endsWith(u'/'));
}

TEST(CommonAppDir, ExecutableName) {
  EXPECT_EQ(AppExeName(), QStringLiteral("common_test_appdir"));
  EXPECT_TRUE(QFile::exists(ExecutableDir() + AppExeName()));
}

}  // namespace
