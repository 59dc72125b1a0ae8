// The search's progress window: bar and percentage, times on a fake clock, pause, cancel, close and the
// final wait for "OK"; and one real search shown in it.
#include "CompanionFixture.h"
#include "FakeClock.h"
#include "ScriptedDialogs.h"
#include "fmProgress.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Drives TProgressForm through its public setters and its child widgets, which are looked up by
// object name, so renaming a widget in the form breaks these checks. A missing widget is reported
// under the name asked for. Most tests set the range, call Start, then set positions or click
// buttons and read back both the labels and the form's state. Anything that ends in a blocking
// wait needs its scripted dialog answer queued first, because the answer runs inside that wait.
template <typename T> T* child(QWidget& w, const char* name) {
    T* c = w.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

QString text(QWidget& w, const char* name) {
    return child<QLabel>(w, name)->text();
}

TEST(ProgressForm, FreshWindow) {
    TProgressForm form;
    // The form has not been shown yet, so isVisible would be false for every child; isVisibleTo
    // tells whether the label itself is hidden.
    EXPECT_FALSE(child<QLabel>(form, "lbGeneral")->isVisibleTo(&form));
    EXPECT_EQ(text(form, "lbDetails"), "Progress Details");
    EXPECT_EQ(child<QPushButton>(form, "btPause")->text(), "Pause");
    EXPECT_TRUE(child<QPushButton>(form, "btPause")->isDefault());
    auto* box = child<QCheckBox>(form, "CheckBox1");
    EXPECT_EQ(box->text(), "Pause when finished or cancelled.");
    EXPECT_TRUE(form.PauseWhenDone());
    form.SetPauseWhenDone(false);
    EXPECT_FALSE(box->isChecked());
    form.SetPauseHint("a hint");
    EXPECT_EQ(box->toolTip(), "a hint");
    EXPECT_EQ(form.size(), QSize(341, 175));

    form.SetGeneral("2-Number Companions");
    form.SetDetails("details");
    form.Start();
    EXPECT_TRUE(child<QLabel>(form, "lbGeneral")->isVisible());
    EXPECT_EQ(text(form, "lbGeneral"), "2-Number Companions");
    // Start empties the details even though they were set just before it, while the general text
    // survives. Callers must therefore set details after Start.
    EXPECT_EQ(text(form, "lbDetails"), "");
    EXPECT_EQ(text(form, "lbLapsed"), "Lapsed:  0");
    // Before any progress there is no estimate, and the remaining time holds the largest 32-bit
    // signed value.
    EXPECT_EQ(form.RemainingMs(), 2147483647);
}

TEST(ProgressForm, BarAndPercentage) {
    struct Case {
        std::int64_t min, max, position;
        int bar;
        const char* percentage;
    };
    // The bar drops the fraction while the label rounds: 50 * 100 / 101 is 49.5, giving bar 49 but
    // "50%". The full 100 is reached only by a position one past the maximum, as in the last case.
    const Case cases[] = {
        {0, 100, 50, 49, "50%"}, // divided by the span plus one: 50 / 101
        {0, 100, 100, 99, "99%"},          {0, 100, 0, 0, "0%"},
        {0, 1000, 500, 49, "50%"},         {0, 3000000000000LL, 1500000000000LL, 49, "50%"},
        {0, 999999, 1000000, 100, "100%"},
    };
    for (const Case& c : cases) {
        TProgressForm form;
        form.SetMin(c.min);
        form.SetMax(c.max);
        form.SetPosition(c.position);
        EXPECT_EQ(form.BarPosition(), c.bar) << c.position << " of " << c.max;
        EXPECT_EQ(text(form, "lbPercentage"), c.percentage) << c.position << " of " << c.max;
    }
    TProgressForm form;
    // SetMax stands outside the EXPECT_THROW, so it has to accept the largest 64-bit value; the
    // overflow must be raised by SetPosition instead of wrapping into a wrong bar.
    form.SetMax(std::numeric_limits<std::int64_t>::max());
    EXPECT_THROW(form.SetPosition(std::numeric_limits<std::int64_t>::max() / 50), EIntOverflow);
}

TEST(ProgressForm, TimesOnTheClock) {
    // Declared before the form, so the fake clock is in place for the form's whole life and is
    // destroyed after it.
    testsupport::ScopedFakeClock clock;
    TProgressForm form;
    form.SetMax(100);
    form.Start();
    clock.advanceMs(10000);
    form.SetPosition(0); // bar 0: the remaining time stays as it was
    EXPECT_EQ(text(form, "lbLapsed"), "Lapsed:  00:00:10");
    EXPECT_EQ(text(form, "lbRemaining"), "Remaining:  ");
    form.SetPosition(10); // bar 9: 10 s for 9 parts of 100
    EXPECT_EQ(text(form, "lbRemaining"), "Remaining:  00:01:41");
    // The estimate uses the whole-number bar, not the position: 10 * 100 / 101 gives 9, and 10000
    // ms * (100 - 9) / 9 = 101111 ms, shown as 1:41.
    EXPECT_EQ(form.RemainingMs(), 101111);

    // Ten seconds paused do not count as elapsed.
    child<QPushButton>(form, "btPause")->click();
    EXPECT_TRUE(form.Paused());
    EXPECT_EQ(child<QPushButton>(form, "btPause")->text(), "Resume");
    EXPECT_FALSE(child<QProgressBar>(form, "ProgressBar1")->isVisible());
    clock.advanceMs(10000);
    child<QPushButton>(form, "btPause")->click();
    EXPECT_FALSE(form.Paused());
    EXPECT_EQ(child<QPushButton>(form, "btPause")->text(), "Pause");
    EXPECT_TRUE(child<QProgressBar>(form, "ProgressBar1")->isVisible());
    clock.advanceMs(5000);
    form.SetPosition(20);
    // 10 s before the pause plus 5 s after it; the 10 s in between would have made this 25.
    EXPECT_EQ(text(form, "lbLapsed"), "Lapsed:  00:00:15");

    // The last 900 ms are cut off, not rounded up to six seconds.
    EXPECT_EQ(TProgressForm::FormatElapsed(3600000 + 2 * 60000 + 5900), "01:02:05");
    EXPECT_EQ(TProgressForm::FormatElapsed(0), "00:00:00");
}

TEST(ProgressForm, CancelWhilePausedResumesFirst) {
    TProgressForm form;
    form.SetMax(100);
    form.Start();
    child<QPushButton>(form, "btPause")->click();
    ASSERT_TRUE(form.Paused());
    child<QPushButton>(form, "btCancel")->click();
    EXPECT_TRUE(form.Cancelled());
    EXPECT_FALSE(form.Paused());
    EXPECT_EQ(child<QPushButton>(form, "btPause")->text(), "Pause");
    EXPECT_TRUE(child<QProgressBar>(form, "ProgressBar1")->isVisible());
}

// Closing while the search runs cancels it (ending a pause); a closed window does not wait for "OK".
TEST(ProgressForm, CloseWhileRunning) {
    TProgressForm form;
    form.SetMax(100);
    form.Start();
    form.SetPosition(30);
    child<QPushButton>(form, "btPause")->click();
    form.close();
    EXPECT_TRUE(form.Closed());
    EXPECT_TRUE(form.Cancelled());
    EXPECT_FALSE(form.Paused());
    EXPECT_FALSE(form.isVisible());
    form.WaitForOk(); // no dialog: the scripted service would fail the test
}

// The final wait turns Pause into "OK" and hides Cancel; "OK" or closing ends it.
TEST(ProgressForm, WaitForOk) {
    for (bool byClosing : {false, true}) {
        TProgressForm form;
        form.setWindowTitle("Finding Companion 3's");
        form.SetMax(100);
        form.Start();
        // Queued before WaitForOk, which blocks until the dialog ends. The lambda can hold form
        // and byClosing by reference because it runs within this same pass of the loop. No
        // position is set in this test, so finding the maximum here shows that the form fills the
        // bar itself.
        testsupport::dialogs().expectForm("Finding Companion", [&](QDialog& d) {
            EXPECT_EQ(child<QPushButton>(d, "btPause")->text(), "OK");
            EXPECT_FALSE(child<QPushButton>(d, "btCancel")->isVisibleTo(&d));
            EXPECT_EQ(form.Position(), 100);
            if (byClosing)
                d.reject();
            else
                child<QPushButton>(d, "btPause")->click();
        });
        form.WaitForOk();
        EXPECT_TRUE(form.Paused());
        EXPECT_FALSE(form.Cancelled()) << "closing at the end cancels nothing";
        // Nothing pending means the wait really opened its dialog in this pass; otherwise the
        // checks inside the lambda would have been skipped unnoticed.
        EXPECT_EQ(testsupport::dialogs().pending(), 0);
    }
}

// A real search reports into the window; with the box ticked it waits for "OK" at the end.
TEST(ProgressForm, ShowsARealSearch) {
    tHvh h;
    c9::makeHistory(h, {"6/49", 6, 0, 49}, 400, 17, 1, 400, bmNoBonus);
    QTemporaryDir dir;
    TProgressForm* shown = nullptr;
    QString details;
    // The search takes ownership of the form it gets from this factory. The raw pointer kept in
    // shown is only compared with null later, since the form may be gone once the search returns.
    tCompanionSearch search(h, dir.path(), [&]() -> std::unique_ptr<tSearchProgress> {
        auto form = std::make_unique<TProgressForm>();
        shown = form.get();
        return form;
    });
    search.SetPauseWhenDone(true);
    testsupport::dialogs().expectForm("Finding Companion 3's", [&](QDialog& d) {
        EXPECT_EQ(child<QLabel>(d, "lbGeneral")->text(), "3-Number Companions");
        EXPECT_EQ(child<QLabel>(d, "lbPercentage")->text(), "99%");
        // Copied out while the window is still open, so that the text can be checked after the
        // search has ended.
        details = child<QLabel>(d, "lbDetails")->text();
        child<QPushButton>(d, "btPause")->click();
    });
    search.SearchCompanions(1);
    EXPECT_NE(shown, nullptr);
    EXPECT_FALSE(search.Searching());
    EXPECT_TRUE(details.contains("Found: ")) << details.toStdString();
    EXPECT_EQ(search.Store().Width(), 3);
    EXPECT_GT(search.Store().Count(), 0);
    EXPECT_TRUE(search.PauseWhenDone());
}

} // namespace
