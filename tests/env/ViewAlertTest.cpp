// The message viewer: saving, paging oldest to newest, deleting to the trash, the parameters part, links.
#include "Clock.h"
#include "EnvFixture.h"
#include "RichEditURL.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "fmViewAlert.h"

#include <QLabel>
#include <QPushButton>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>

using envtest::touch;
using testsupport::dialogs;

namespace {

// The tests write message files with chosen dates into the alerts folder, load them into a form
// and compare the text and buttons it then shows. Paging follows the files' modification dates,
// which is why save() sets them explicitly.
class ViewAlertTest : public envtest::InstallTree {
protected:
    void SetUp() override {
        InstallTree::SetUp();
        // The date format is shared by the whole process and appears in the window title. It is
        // fixed here so that the expected titles do not depend on the machine, and set again in
        // TearDown so that it does not reach other tests.
        platform::LocaleInfo::setShortDateFormat("MM/dd/yyyy");
    }
    void TearDown() override {
        platform::LocaleInfo::setShortDateFormat(QString());
        InstallTree::TearDown();
    }
    QString folder() const { return dataDir + "halvern/alerts/"; }
    void save(const QString& name, const QByteArray& text, const QDate& date) {
        const QString path = folder() + name;
        touch(path, text);
        QFile f(path);
        // The file must be open for its time to be set, and ReadWrite opens it without discarding
        // the text just written.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime(date, QTime(10, 0)), QFileDevice::FileModificationTime));
    }
    // The files are written in the order third, first, second, so paging by order of creation
    // would give a wrong sequence. One name has a capital letter, which the deletion test relies
    // on.
    void saveThree() {
        save("march3.rtf", "{\\rtf1 Third}", QDate(2026, 3, 3));
        save("March1.rtf", "{\\rtf1 First}", QDate(2026, 3, 1));
        save("march2.rtf", "{\\rtf1 Second}", QDate(2026, 3, 2));
    }
    static QString shown(const TViewAlertForm& f) { return f.rtfEdit->toPlainText().trimmed(); }
    // This is where the freedesktop trash keeps deleted files below the user's data folder.
    static QString trashed(const QString& name) { return testsupport::dataHome() + "/Trash/files/" + name; }
};

TEST_F(ViewAlertTest, PagesOldestToNewestAndOpensOnTheNewest) {
    saveThree();
    TViewAlertForm f;
    f.LoadMessages(QString(), QString());
    ASSERT_EQ(f.Messages().size(), 3);
    EXPECT_EQ(shown(f), "Third");
    // The title holds the lower-case name without its extension, the date, and a blank. After the
    // blank comes the last parameter, if the message has parameters; these messages have none.
    EXPECT_EQ(f.windowTitle(), "Message march3, 03/03/2026 ");
    EXPECT_TRUE(f.btnPrev->isEnabled());
    EXPECT_FALSE(f.BtnNext->isEnabled());
    EXPECT_EQ(f.btnDelete->toolTip(), "Delete this message file (march3.rtf will be recycled).");

    f.btnPrev->click();
    EXPECT_EQ(shown(f), "Second");
    f.btnPrev->click();
    EXPECT_EQ(shown(f), "First");
    EXPECT_FALSE(f.btnPrev->isEnabled());
    EXPECT_TRUE(f.BtnNext->isEnabled());
    f.BtnNext->click();
    EXPECT_EQ(shown(f), "Second");
    EXPECT_TRUE(f.rtfEdit->isReadOnly());
}

TEST_F(ViewAlertTest, DeleteSendsToTheTrashAndShowsTheOneBefore) {
    saveThree();
    TViewAlertForm f;
    f.LoadMessages(QString(), QString());
    // Deleting the last of three moves to the one before it, "Second", which is now the newest, so
    // there is nothing further to page to.
    f.btnDelete->click();
    EXPECT_FALSE(QFile::exists(folder() + "march3.rtf"));
    EXPECT_TRUE(QFile::exists(trashed("march3.rtf")));
    EXPECT_EQ(shown(f), "Second");
    EXPECT_FALSE(f.BtnNext->isEnabled());

    // The file keeps its case on disk; the list holds it in lower case.
    f.btnPrevClick();
    f.btnDeleteClick();
    EXPECT_FALSE(QFile::exists(folder() + "March1.rtf"));
    EXPECT_EQ(shown(f), "Second");
    f.btnDeleteClick();
    EXPECT_EQ(shown(f), "No Saved Messages Found.");
    EXPECT_FALSE(f.btnDelete->isEnabled());
    EXPECT_FALSE(f.btnPrev->isEnabled());
    EXPECT_FALSE(f.BtnNext->isEnabled());
}

TEST_F(ViewAlertTest, EmptyFolderAndUnknownNameShowNoMessages) {
    {
        // The inner block destroys this form before any file is saved. Loading must leave the
        // alerts folder in place even when there is nothing to show.
        TViewAlertForm f;
        f.LoadMessages(QString(), QString());
        EXPECT_TRUE(QFileInfo(folder()).isDir());
        EXPECT_EQ(shown(f), "No Saved Messages Found.");
        EXPECT_FALSE(f.btnPrev->isEnabled());
        EXPECT_FALSE(f.BtnNext->isEnabled());
        EXPECT_FALSE(f.btnDelete->isEnabled());
    }
    saveThree();
    TViewAlertForm f;
    // An unknown name leaves the position before the first message. Nothing is shown and there is
    // no way back, but Next is enabled and leads to the oldest message.
    f.LoadMessages("gone", QString());
    EXPECT_EQ(shown(f), "No Saved Messages Found.");
    EXPECT_FALSE(f.btnPrev->isEnabled());
    EXPECT_TRUE(f.BtnNext->isEnabled());
    f.BtnNextClick();
    EXPECT_EQ(shown(f), "First");
}

TEST_F(ViewAlertTest, ANewMessageIsSavedShownWithoutItsParametersAndNamedBack) {
    saveThree();
    // Everything from |Parameters| on is kept out of the view. The last item of the comma list, c,
    // ends the window title.
    const QString text = "{\\rtf1 Visit https://www.halvern.example/news today.}|Parameters|a,b,c";
    dialogs().expectForm("Message", [](QDialog& d) {
        auto& f = static_cast<TViewAlertForm&>(d);
        EXPECT_EQ(shown(f), "Visit https://www.halvern.example/news today.");
        EXPECT_TRUE(f.windowTitle().startsWith("Message news5, "));
        EXPECT_TRUE(f.windowTitle().endsWith(" c"));
        EXPECT_FALSE(f.BtnNext->isEnabled());
        d.accept();
    });
    QString newest;
    ExecuteViewAlertForm("News5", text, "unused", newest);
    dialogs().verifyAndClear();
    // The name comes back in lower case with its extension, while the file keeps the capital
    // letter it was given. The saved text still includes the parameters.
    EXPECT_EQ(newest, "news5.rtf");
    EXPECT_EQ(envtest::readAll(folder() + "News5.rtf"), text.toUtf8());

    // A name from the site that is no plain file name is never used as one.
    TViewAlertForm f;
    // The name would climb out of the alerts folder and land one level up, which is where the next
    // line looks for a file.
    EXPECT_FALSE(f.LoadMessages("../evil", "{\\rtf1 x}"));
    EXPECT_FALSE(QFile::exists(dataDir + "halvern/evil.rtf"));
    EXPECT_EQ(shown(f), "No Saved Messages Found.");
}

TEST_F(ViewAlertTest, LinksOpenOnlyAsWebAddresses) {
    QStringList opened;
    // The opener is replaced by one that records addresses, so no browser starts. It refers to the
    // local list and must therefore be reset before the test ends.
    ui::setWebLinkOpener([&opened](const QUrl& u) {
        opened << u.toString();
        return true;
    });
    save("links.rtf", "{\\rtf1 See www.halvern.example/a, then https://halvern.example/b.}",
         QDate(2026, 3, 1));
    TViewAlertForm f;
    f.LoadMessages(QString(), QString());
    const QTextDocument* doc = f.rtfEdit->document();
    QStringList anchors;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isAnchor()) anchors << it.fragment().charFormat().anchorHref();
    EXPECT_EQ(anchors, QStringList({"http://www.halvern.example/a", "https://halvern.example/b"}));

    // A click reports the link as it reads in the text, selected.
    QStringList clicked;
    QObject::connect(f.rtfEdit, &TRichEditURL::OnURLClick,
                     [&clicked](QObject*, const QString& url) { clicked << url; });
    emit f.rtfEdit->anchorClicked(QUrl("http://www.halvern.example/a"));
    EXPECT_EQ(f.rtfEdit->textCursor().selectedText(), "www.halvern.example/a");
    emit f.rtfEdit->anchorClicked(QUrl("https://halvern.example/b"));
    EXPECT_EQ(clicked, QStringList({"www.halvern.example/a", "https://halvern.example/b"}));
    // The handler is called directly with addresses of other kinds. The list of opened links must
    // still hold just the two web addresses clicked above.
    f.rtfEditURLClick(f.rtfEdit, "file:///etc/passwd");
    f.rtfEditURLClick(f.rtfEdit, "javascript:alert(1)");
    EXPECT_EQ(opened, QStringList({"http://www.halvern.example/a", "https://halvern.example/b"}));
    EXPECT_FALSE(f.lbHyperLink->isVisible());
    ui::setWebLinkOpener({});
}

} // namespace
