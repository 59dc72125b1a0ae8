// The download progress window: its byte label steps, and Pause, Resume and Cancel during a real download.
#include "LocalServers.h"
#include "TestEnv.h"
#include "fmDlProgress.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

template <typename T> T* child(QWidget& w, const char* name) {
    T* c = w.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

TEST(DlProgressForm, StartAndTheByteLabelSteps) {
    TdlProgressForm form;
    form.Start("Rookvale upgrade", "setup.bin", 5000);
    EXPECT_EQ(child<QLabel>(form, "lbCommonName")->text(), "Rookvale upgrade");
    EXPECT_EQ(child<QLabel>(form, "lbFileName")->text(), "setup.bin");
    EXPECT_EQ(child<QLabel>(form, "lbTotal")->text(), "of 5,000 bytes");
    EXPECT_EQ(child<QLabel>(form, "lbState")->text(), "Downloading:");
    EXPECT_EQ(form.LabelStep(), 100);
    auto* bar = child<QProgressBar>(form, "pbar");
    EXPECT_EQ(bar->maximum(), 5000);

    // The bar follows every value; the label moves only a step (total / 50) past what it showed.
    const QList<std::pair<qint64, QString>> steps = {
        {50, "0"},    {99, "0"},       {100, "100"},    {199, "100"},
        {250, "250"}, {4999, "4,999"}, {5000, "5,000"}, {0, "0"},
    };
    auto* label = child<QLabel>(form, "lbPercentDone");
    for (const auto& [bytes, shown] : steps) {
        form.SetPosition(bytes);
        EXPECT_EQ(bar->value(), bytes);
        EXPECT_EQ(label->text(), shown) << bytes;
    }
    // A small total has step 0: the label follows every value.
    form.Start("x", "y", 30);
    form.SetPosition(1);
    EXPECT_EQ(label->text(), "1");
}

TEST(DlProgressForm, CloseCancelsAndClosesOnlyWhileNotYetCancelled) {
    TdlProgressForm form;
    form.Start("t", "f", 100);
    form.show();
    EXPECT_TRUE(form.close());
    EXPECT_TRUE(form.Cancelled());
    form.show();
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.Cancelled());
}

class DlProgressDownload : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        root = new QTemporaryDir(testsupport::homeDir() + "/dl-XXXXXX");
        QFile f(root->filePath("file.bin"));
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(5000, 'r'));
        f.close();
        server = new testsupport::LocalHttpsServer(root->path());
    }
    static void TearDownTestSuite() {
        delete server;
        delete root;
    }

    // Runs a download through the form; at the first progress report `whilePaused` runs inside the
    // pause (after the form has entered it) and decides how the pause ends.
    QByteArray download(const std::function<void(TdlProgressForm&, QPushButton&)>& whilePaused) {
        EXPECT_TRUE(server->isRunning()) << qPrintable(server->error());
        TdlProgressForm form;
        form.Start("title", "file.bin", 5000);
        form.UseRedPanel();
        form.show();
        auto* pause = child<QPushButton>(form, "btnPause");
        thttpAccess web("", "", "");
        web.SetCAFile(testsupport::testPki().caFile);
        // The transfer runs on a thread of its own, so the pause is entered from the first progress
        // report itself: the form then holds the transfer, and `whilePaused` runs inside that hold.
        const tProgressCallback formProgress = form.ProgressCallback();
        bool first = true;
        web.SetProgressCallback([&](const QString& name, qint64 done, qint64 total, bool& cancel) {
            if (first) {
                first = false;
                // Set first: the click below enters the pause and returns only when it ends.
                QTimer::singleShot(10, &form, [&] {
                    EXPECT_TRUE(form.Paused());
                    EXPECT_EQ(pause->text(), "Resume");
                    whilePaused(form, *pause);
                });
                pause->click(); // the download is held here, in the first report, until the pause ends
            }
            formProgress(name, done, total, cancel);
        });
        QByteArray content;
        web.GetFile(server->address("file.bin"), content);
        EXPECT_FALSE(form.Paused());
        EXPECT_EQ(pause->text(), "Pause");
        return content;
    }

    static inline QTemporaryDir* root = nullptr;
    static inline testsupport::LocalHttpsServer* server = nullptr;
};

TEST_F(DlProgressDownload, PauseThenResumeCompletesTheFile) {
    const QByteArray content = download([](TdlProgressForm&, QPushButton& pause) { pause.click(); });
    EXPECT_EQ(content, QByteArray(5000, 'r'));
}

TEST_F(DlProgressDownload, PauseThenCancelGivesNothing) {
    const QByteArray content = download([](TdlProgressForm& form, QPushButton&) {
        form.findChild<QPushButton*>("btnCancel")->click();
        EXPECT_TRUE(form.Cancelled());
    });
    EXPECT_TRUE(content.isEmpty());
}

TEST_F(DlProgressDownload, ClosingTheWindowDuringAPauseCancels) {
    const QByteArray content = download([](TdlProgressForm& form, QPushButton&) { form.close(); });
    EXPECT_TRUE(content.isEmpty());
}

} // namespace
