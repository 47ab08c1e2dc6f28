// The about box as the user opens it from the help menu: every label that
// comes from the version information reads "読み込み中..." at first and its
// value half a second later while the window keeps working; a missing value
// is reported and leaves the labels after it loading; a click on a link
// opens it with the system and closes the box.

#include "WidgetActions.h"
#include "MainWindowFixture.h"
#include "TabWalk.h"
#include "commands/CommandIds.h"
#include "dialogs/AboutDlg.h"
#include "platform/VersionInfo.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <functional>

class UrlRecorder : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> opened;
 public slots:
  void Open(const QUrl& url) { opened << url; }
};

namespace {

class AboutTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    Start();
    for (const char* scheme : {"mailto", "https", "http"})
      QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &urls, "Open");
  }
  void TearDown() override {
    for (const char* scheme : {"mailto", "https", "http"}) QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    MainWindowFixture::TearDown();
  }

  bool WithDialog(const std::function<void(TOrlentaVersionDialog&)>& act) {
    return WithModalDialog<TOrlentaVersionDialog>([this] { form->MenuItem(CommandId::AboutBox)->trigger(); }, act);
  }

  QList<QLabel*> Filled(TOrlentaVersionDialog& d) {
    return {d.ProductName, d.Version, d.Copyright, d.URL, d.URL2, d.MailAddr, d.Comment, d.VADVersion};
  }

  UrlRecorder urls;
};

// The fill waits on a scheduler of the test's: the box shows, paints and
// answers while the fill is pending, and the fill asked for half a second.
class HeldFill {
 public:
  HeldFill() {
    TOrlentaVersionDialog::SetFillScheduler([this](int ms, QObject*, std::function<void()> fill) {
      delays << ms;
      pending = std::move(fill);
    });
  }
  ~HeldFill() { TOrlentaVersionDialog::SetFillScheduler({}); }
  QList<int> delays;
  std::function<void()> pending;
};

TEST_F(AboutTest, LabelsReadLoadingUntilFilledHalfASecondLater) {
  HeldFill held;
  EXPECT_TRUE(form->MenuItem(CommandId::AboutBox)->isEnabled());
  ASSERT_TRUE(WithDialog([&](TOrlentaVersionDialog& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("バージョン情報"));
    EXPECT_EQ(d.size(), QSize(512, 265));
    for (QLabel* label : Filled(d)) EXPECT_EQ(label->text(), QStringLiteral("読み込み中...")) << label->objectName().toStdString();
    EXPECT_EQ(d.VADProduct->text(), QStringLiteral("VAD(DiviZivova for Application)"));
    EXPECT_EQ(held.delays, QList<int>{TOrlentaVersionDialog::kFillDelayMs});
    EXPECT_EQ(TOrlentaVersionDialog::kFillDelayMs, 500);
    // Events go on while the fill waits: a queued call runs and the labels
    // still read "読み込み中...".
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    ASSERT_TRUE(WaitUntil([&] { return ran; }, "the about box"));
    EXPECT_FALSE(d.Filled());
    EXPECT_EQ(d.ProductName->text(), QStringLiteral("読み込み中..."));
    ASSERT_TRUE(held.pending);
    held.pending();
    ASSERT_TRUE(d.Filled());
    EXPECT_EQ(d.ProductName->text(), VersionInfo::ProductName());
    EXPECT_EQ(d.Version->text(), QStringLiteral("バージョン ") + VersionInfo::ProductVersion());
    EXPECT_EQ(d.Copyright->text(), VersionInfo::LegalCopyright());
    EXPECT_EQ(d.Comment->text(), VersionInfo::Comments());
    EXPECT_TRUE(d.URL->text().contains(VersionInfo::HomePage()));
    EXPECT_TRUE(d.URL2->text().contains(VersionInfo::SecondHomePage()));
    EXPECT_TRUE(d.MailAddr->text().contains(QStringLiteral("mailto:") + VersionInfo::MailAddress()));
    EXPECT_EQ(d.MailAddr->accessibleName(), VersionInfo::MailAddress());
    EXPECT_EQ(d.VADVersion->text(), QStringLiteral("バージョン 1.24"));
  }));
  EXPECT_TRUE(prompt.asked.empty());
}

TEST_F(AboutTest, AMissingValueIsReportedAndLaterLabelsKeepLoading) {
  TOrlentaVersionDialog dialog(form.get(), [](const QString& name) -> std::optional<QString> {
    if (name == QStringLiteral("LegalCopyright")) return std::nullopt;
    return TOrlentaVersionDialog::ProgramVersionValue(name);
  });
  dialog.show();
  ASSERT_TRUE(WaitUntil([&] { return dialog.Filled(); }, "the about box's texts"));
  ASSERT_EQ(prompt.MessageTexts().size(), 1);
  EXPECT_TRUE(prompt.MessageTexts()[0].startsWith(QStringLiteral("QueryVersionInfo:")));
  EXPECT_EQ(dialog.ProductName->text(), VersionInfo::ProductName());
  EXPECT_EQ(dialog.Version->text(), QStringLiteral("バージョン ") + VersionInfo::ProductVersion());
  for (QLabel* label : {dialog.Copyright, dialog.URL, dialog.MailAddr, dialog.Comment, dialog.VADVersion})
    EXPECT_EQ(label->text(), QStringLiteral("読み込み中...")) << label->objectName().toStdString();
}

TEST_F(AboutTest, ClickingTheMailLinkStartsAMailAndClosesTheBox) {
  bool closed = false;
  ASSERT_TRUE(WithDialog([&](TOrlentaVersionDialog& d) {
    ASSERT_TRUE(WaitUntil([&] { return d.Filled(); }, "the about box's texts"));
    QTest::mouseClick(d.MailAddr, Qt::LeftButton, {}, QPoint(4, d.MailAddr->height() / 2));
    closed = !d.isVisible();
  }));
  EXPECT_TRUE(closed);
  ASSERT_EQ(urls.opened.size(), 1);
  EXPECT_EQ(urls.opened[0], QUrl(QStringLiteral("mailto:") + VersionInfo::MailAddress()));
}

// Tab visits the links as they read, each block's web page before its mail
// address, and ends on OK.
TEST_F(AboutTest, TabVisitsTheLinksInReadingOrder) {
  ASSERT_TRUE(WithDialog([&](TOrlentaVersionDialog& d) {
    ASSERT_TRUE(WaitUntil([&] { return d.Filled(); }, "the about box's texts"));
    const QList<QWidget*> order = {d.MailAddr, d.URL2,   d.ZelmoURL, d.ZelmoMailAddr,
                                   d.PPAURL,   d.OK,     d.URL};
    EXPECT_EQ(TabWalk(d, d.URL, order), order);
  }));
}

}  // namespace

#include "test_about.moc"
#include "WaitUntil.h"
#include "ModalDialog.h"
