// The web links dialog driven through its controls, checked on the link store it changes.
#include "../env/EnvFixture.h"
#include "ScriptedDialogs.h"
#include "fmEditLinks.h"
#include "uData.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Queues a script for the links dialog, opens it with ExecuteEditLinks and checks the link store
// afterwards. The script runs while that call is open, working the controls by object name, so it
// has to be queued first. Browsers are stored at three levels, the root, the history and the
// single link, and a level without its own shows the one above it. cfg and store are borrowed from
// the settings created in SetUp.
class EditLinksTest : public envtest::InstallTree {
protected:
    void SetUp() override {
        InstallTree::SetUp();
        CreateConfigData(ProgramIniPath(QStringLiteral("evzelt")), nullptr);
        cfg = ConfigData();
        // Entry 1 in the boxes is Alpha and entry 2 is B&eta, after the default at 0. The
        // ampersand is shown in the boxes but not stored, so the store holds "Beta".
        cfg->Browsers = QStringLiteral("Alpha=\"/usr/bin/alpha\";B&eta=\"/usr/bin/beta\";");
        store = cfg->GetHvhInfo();
    }
    void TearDown() override {
        SaveConfig();
        InstallTree::TearDown();
    }
    static QComboBox* combo(QDialog& d, const QString& name) { return d.findChild<QComboBox*>(name); }
    static QLineEdit* edit(QDialog& d, const QString& name) { return d.findChild<QLineEdit*>(name); }
    // Chooses an entry as the user does.
    static void choose(QDialog& d, const QString& name, int index) {
        QComboBox* c = combo(d, name);
        c->setCurrentIndex(index);
        // Qt sends activated when a user picks an entry, not for setCurrentIndex, so it is sent by
        // hand.
        emit c->activated(index);
    }
    static void save(QDialog& d) {
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("btnSave")), Qt::LeftButton);
    }
    // Gives a link as address, bar and its own browser; nothing after the bar means the link
    // follows the history's browser. With no links the loop does not run, so a missing history is
    // not looked up.
    QStringList links(const QString& name) {
        QStringList out;
        for (int k = 0; k < store->LinkCount(name); ++k)
            out << store->LinkAt(name, k) + QLatin1Char('|') +
                       store->GetBrowser(store->LinkNode(store->FindFile(name), k));
        return out;
    }

    tConfigData* cfg = nullptr;
    THvhInfo* store = nullptr;
};

TEST_F(EditLinksTest, ClearingTheFirstLinkKeepsTheOthersWithTheirBrowsers) {
    for (const char* url : {"https://a.example/", "https://b.example/", "https://c.example/"})
        store->AddLink(QStringLiteral("fl6of53"), QString::fromLatin1(url));
    store->SetBrowser(store->FindFile(QStringLiteral("fl6of53")), QStringLiteral("Alpha"));
    // Links count from 0 in the store and from 1 in the control names, so this is the second link,
    // shown in cbLink2Browser.
    store->SetBrowser(store->LinkNode(store->FindFile(QStringLiteral("fl6of53")), 1), QStringLiteral("Beta"));

    testsupport::dialogs().expectForm(QStringLiteral("Change Web Site Links for fl6of53"), [](QDialog& d) {
        EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("lbHistoryBrowser"))->text(),
                  QStringLiteral("This browser will be used for all fl6of53 links."));
        EXPECT_EQ(combo(d, QStringLiteral("cbMainBrowser"))->currentText(),
                  QStringLiteral("System Default Browser"));
        EXPECT_EQ(combo(d, QStringLiteral("cbHvhBrowser"))->currentText(), QStringLiteral("Alpha"));
        EXPECT_EQ(combo(d, QStringLiteral("cbLink1Browser"))->currentText(), QStringLiteral("Alpha"));
        EXPECT_EQ(combo(d, QStringLiteral("cbLink2Browser"))->currentText(), QStringLiteral("B&eta"));
        EXPECT_EQ(edit(d, QStringLiteral("edLink3"))->text(), QStringLiteral("https://c.example/"));
        edit(d, QStringLiteral("edLink1"))->clear();
        save(d);
    });
    // The path, the extension and the capitals are dropped to get the store's name fl6of53.
    ExecuteEditLinks(QStringLiteral("/h/FL6of53.hvh"));
    // With the first address gone, b moves from place 1 to 0 and takes Beta along; c still has no
    // browser.
    EXPECT_EQ(links(QStringLiteral("fl6of53")), (QStringList{QStringLiteral("https://b.example/|Beta"),
                                                             QStringLiteral("https://c.example/|")}));
    EXPECT_EQ(store->GetBrowser(store->FindFile(QStringLiteral("fl6of53"))), QStringLiteral("Alpha"));
}

TEST_F(EditLinksTest, BrowserChoicesFollowTheProgramAndHistoryBrowsers) {
    testsupport::dialogs().expectForm(QStringLiteral("pa5of43"), [](QDialog& d) {
        choose(d, QStringLiteral("cbMainBrowser"), 1);
        // The main choice passes down to the history and link boxes, as these have none of their
        // own.
        EXPECT_EQ(combo(d, QStringLiteral("cbHvhBrowser"))->currentIndex(), 1);
        EXPECT_EQ(combo(d, QStringLiteral("cbLink3Browser"))->currentIndex(), 1);
        choose(d, QStringLiteral("cbHvhBrowser"), 0); // the program's browser stands for the default
        EXPECT_EQ(combo(d, QStringLiteral("cbHvhBrowser"))->currentIndex(), 1);
        choose(d, QStringLiteral("cbLink2Browser"), 0);
        EXPECT_EQ(combo(d, QStringLiteral("cbLink2Browser"))->currentIndex(), 1);
        choose(d, QStringLiteral("cbHvhBrowser"), 2);
        // Link 1 now differs from the history's Beta and is saved with Alpha, while link 2 still
        // follows the history and is saved without a browser.
        choose(d, QStringLiteral("cbLink1Browser"), 1);
        edit(d, QStringLiteral("edLink1"))->setText(QStringLiteral("https://pa.example/"));
        edit(d, QStringLiteral("edLink2"))->setText(QStringLiteral("https://pa2.example/"));
        save(d);
    });
    ExecuteEditLinks(QStringLiteral("pa5of43"));
    EXPECT_EQ(store->GetBrowser(store->Root()), QStringLiteral("Alpha"));
    EXPECT_EQ(store->GetBrowser(store->FindFile(QStringLiteral("pa5of43"))),
              QStringLiteral("Beta")); // no "&"
    EXPECT_EQ(links(QStringLiteral("pa5of43")), (QStringList{QStringLiteral("https://pa.example/|Alpha"),
                                                             QStringLiteral("https://pa2.example/|")}));
    // Index 1 is the second link; its empty browser falls back to the history's Beta.
    EXPECT_EQ(cfg->GetLinkBrowser(QStringLiteral("pa5of43"), 1), QStringLiteral("Beta"));
}

TEST_F(EditLinksTest, AHistoryGetsAnEntryOnlyWhenSomethingChanged) {
    testsupport::dialogs().expectForm(QStringLiteral("ny6of59"), [](QDialog& d) { save(d); });
    ExecuteEditLinks(QStringLiteral("ny6of59.ezh"));
    // Saving without a change neither creates a node nor marks the store as modified.
    EXPECT_EQ(store->FindFile(QStringLiteral("ny6of59")), nullptr);
    EXPECT_FALSE(store->Modified());

    testsupport::dialogs().expectForm(QStringLiteral("ny6of59"), [](QDialog& d) {
        choose(d, QStringLiteral("cbHvhBrowser"), 1);
        save(d);
    });
    ExecuteEditLinks(QStringLiteral("ny6of59.ezh"));
    ASSERT_NE(store->FindFile(QStringLiteral("ny6of59")), nullptr);
    EXPECT_EQ(store->GetBrowser(store->FindFile(QStringLiteral("ny6of59"))), QStringLiteral("Alpha"));
    // A browser choice alone is enough for an entry, even with no links.
    EXPECT_EQ(store->LinkCount(QStringLiteral("ny6of59")), 0);
}

TEST_F(EditLinksTest, WithoutBrowsersSavingClearsTheStoredOnes) {
    cfg->Browsers.clear();
    store->AddLink(QStringLiteral("tx"), QStringLiteral("https://tx.example/"));
    store->SetBrowser(store->Root(), QStringLiteral("Gone"));
    store->SetBrowser(store->FindFile(QStringLiteral("tx")), QStringLiteral("Gone Too"));
    store->SetBrowser(store->LinkNode(store->FindFile(QStringLiteral("tx")), 0),
                      QStringLiteral("Gone Three"));
    testsupport::dialogs().expectForm(QStringLiteral("tx"), [](QDialog& d) {
        // With no browsers configured a box has its default entry alone, and saving that clears
        // the names stored at the three levels but keeps the link.
        for (const char* name : {"cbMainBrowser", "cbHvhBrowser", "cbLink1Browser"})
            EXPECT_EQ(combo(d, QString::fromLatin1(name))->count(), 1) << name;
        save(d);
    });
    ExecuteEditLinks(QStringLiteral("tx"));
    EXPECT_EQ(store->GetBrowser(store->Root()), QString());
    EXPECT_EQ(store->GetBrowser(store->FindFile(QStringLiteral("tx"))), QString());
    EXPECT_EQ(links(QStringLiteral("tx")), QStringList{QStringLiteral("https://tx.example/|")});
}

TEST_F(EditLinksTest, CancelLeavesTheStoreAlone) {
    store->AddLink(QStringLiteral("tx"), QStringLiteral("https://tx.example/"));
    // Starts from a cleared flag, so a set one after the dialog could come from the dialog alone.
    store->SetModified(false);
    testsupport::dialogs().expectForm(QStringLiteral("tx"), [](QDialog& d) {
        edit(d, QStringLiteral("edLink1"))->clear();
        choose(d, QStringLiteral("cbMainBrowser"), 2);
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("btnClose")), Qt::LeftButton);
    });
    ExecuteEditLinks(QStringLiteral("tx"));
    EXPECT_FALSE(store->Modified());
    EXPECT_EQ(links(QStringLiteral("tx")), QStringList{QStringLiteral("https://tx.example/|")});
}

} // namespace
