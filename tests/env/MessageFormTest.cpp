// The new-message notice: priority texts and the three ways to leave it.
#include "ScriptedDialogs.h"
#include "fmMessage.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using testsupport::dialogs;

namespace {

// Each row pairs a priority with the wording, font style and size it must give. Priority 7 stands
// for values above the named ones: it must look like 2, so urgent is the fallback and not a match
// on 2 alone.
TEST(MessageForm, PriorityTextAndLook) {
    struct Case {
        int priority;
        QString text;
        bool italic;
        bool bold;
        int size;
    };
    const Case cases[] = {
        {0, "This is a routine message.", true, false, 9},
        {1, "This is an important message!", false, false, 12},
        {2, "This is an urgent message!", false, true, 12},
        {7, "This is an urgent message!", false, true, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.priority);
        // A new form for each case keeps the font set for one priority from carrying over into the
        // next.
        Tmessageform form;
        form.Setup("NEW MESSAGE FROM HALVERN", "Draw schedule changes", c.priority);
        EXPECT_EQ(form.windowTitle(), "NEW MESSAGE FROM HALVERN");
        EXPECT_EQ(form.lbSubject->text(), "Draw schedule changes");
        EXPECT_EQ(form.lbPriority->text(), c.text);
        EXPECT_EQ(form.lbPriority->font().italic(), c.italic);
        EXPECT_EQ(form.lbPriority->font().bold(), c.bold);
        EXPECT_EQ(form.lbPriority->font().pointSize(), c.size);
    }
}

TEST(MessageForm, ShowNowLaterAndTheCloseBox) {
    struct Case {
        const char* what;
        bool tick;
        std::function<void(Tmessageform&)> leave;
        bool showNow;
    };
    const Case cases[] = {
        {"Show Now", false, [](Tmessageform& f) { f.BtnOK->click(); }, true},
        {"Show Later", false, [](Tmessageform& f) { f.btnCancel->click(); }, false},
        {"close box, box ticked", true, [](Tmessageform& f) { f.close(); }, false},
        {"Show Now, box ticked", true, [](Tmessageform& f) { f.BtnOK->click(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The script has to be registered first, because ExecuteMessageForm below returns only
        // once the dialog has been left.
        dialogs().expectForm("NEW MESSAGE", [&c](QDialog& d) {
            auto& form = static_cast<Tmessageform&>(d);
            d.show();
            if (c.tick) form.cbDNS->click();
            c.leave(form);
        });
        // The flag goes in as the opposite of what must come out, so the later check passes only
        // if the call writes it. Without a tick it enters as true and must return false.
        bool dns = !c.tick;
        EXPECT_EQ(ExecuteMessageForm("NEW MESSAGE FROM HALVERN", "Subject", 1, dns), c.showNow);
        EXPECT_EQ(dns, c.tick);
        dialogs().verifyAndClear();
    }
}

} // namespace
