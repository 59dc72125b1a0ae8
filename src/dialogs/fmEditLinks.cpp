// The web links dialog over the settings object's link store.
#include "fmEditLinks.h"

#include "DialogService.h"
#include "TarqFiles.h"
#include "uData.h"
#include "uHvhInfo.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Takes position 0 in all the browser lists. The code treats 0 as "no browser of its own" and
// stores it as an empty name.
const QString kSystemDefault = QStringLiteral("System Default Browser");

} // namespace

// The form changes the link store in btnSaveClick and nowhere else, so Cancel leaves the store as
// it was.
void ExecuteEditLinks(const QString& fileName) {
    TEditLinksForm form;
    form.InitLinks(fileName);
    ui::dialogs().execDialog(form);
}

TEditLinksForm::TEditLinksForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("EditLinksForm"));
    setWindowTitle(QStringLiteral("Edit Links"));
    auto* column = new QVBoxLayout(this);

    auto* mainRow = new QFormLayout;
    cbMainBrowser = new QComboBox(this);
    cbMainBrowser->setObjectName(QStringLiteral("cbMainBrowser"));
    mainRow->addRow(QStringLiteral("PROGRAM Browser"), cbMainBrowser);
    mainRow->addRow(QString(),
                    new QLabel(QStringLiteral("( This is the default browser for ALL Web sites. ) "), this));
    cbHvhBrowser = new QComboBox(this);
    cbHvhBrowser->setObjectName(QStringLiteral("cbHvhBrowser"));
    mainRow->addRow(QStringLiteral("HISTORY FILE Browser:"), cbHvhBrowser);
    lbHistoryBrowser = new QLabel(this);
    lbHistoryBrowser->setObjectName(QStringLiteral("lbHistoryBrowser"));
    mainRow->addRow(QString(), lbHistoryBrowser);
    column->addLayout(mainRow);

    const QString groups[3] = {QStringLiteral(" Primary Website link "),
                               QStringLiteral(" Alternate Website link "),
                               QStringLiteral(" Second Alternate Website link ")};
    for (int k = 0; k < 3; ++k) {
        auto* box = new QGroupBox(groups[k], this);
        auto* form = new QFormLayout(box);
        edLink[k] = new QLineEdit(box);
        edLink[k]->setObjectName(QStringLiteral("edLink%1").arg(k + 1));
        edLink[k]->setMinimumWidth(420);
        cbLinkBrowser[k] = new QComboBox(box);
        cbLinkBrowser[k]->setObjectName(QStringLiteral("cbLink%1Browser").arg(k + 1));
        form->addRow(QStringLiteral("Link:"), edLink[k]);
        form->addRow(QStringLiteral("LINK Browser:"), cbLinkBrowser[k]);
        column->addWidget(box);
    }

    auto* buttons = new QHBoxLayout;
    btnSave = new QPushButton(QStringLiteral("Save"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnClose = new QPushButton(QStringLiteral("Cancel"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnClose);
    column->addLayout(buttons);

    // activated fires when the user picks an item, not on setCurrentIndex. InitLinks can therefore
    // fill the lists without setting off these handlers, and a handler that changes another list
    // has to pass the change on itself.
    connect(cbMainBrowser, &QComboBox::activated, this, &TEditLinksForm::cbMainBrowserChange);
    connect(cbHvhBrowser, &QComboBox::activated, this, &TEditLinksForm::cbHvhBrowserChange);
    for (int k = 0; k < 3; ++k)
        connect(cbLinkBrowser[k], &QComboBox::activated, this, [this, k] { cbLinkBrowserChange(k); });
    connect(btnSave, &QPushButton::clicked, this, &TEditLinksForm::btnSaveClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    // The loaded texts belong to one showing of the dialog. Both accept and reject end in
    // finished, and btnSaveClick calls accept last, so it has done its comparisons by then.
    connect(this, &QDialog::finished, this, [this] {
        for (QString& t : fLoaded)
            t.clear();
    });
}

// Just the first "&" goes: "A&B&C" becomes "AB&C".
QString TEditLinksForm::BrowserKey(const QString& name) {
    QString key = name;
    const qsizetype amp = key.indexOf(QLatin1Char('&'));
    if (amp >= 0) key.remove(amp, 1);
    return key;
}

// Matches the listed name with or without its "&", since the store keeps it without. The
// comparison is case-sensitive, and an empty name gives -1, meaning nothing was chosen.
int TEditLinksForm::browserIndex(const QString& name) const {
    if (name.isEmpty()) return -1;
    for (int i = 0; i < fBrowsers.size(); ++i)
        if (fBrowsers[i] == name || BrowserKey(fBrowsers[i]) == name) return i;
    return -1;
}

// An index outside the list, -1 included, gives an empty name.
QString TEditLinksForm::browserAt(int index) const {
    return fBrowsers.value(index);
}

// Fills the form from the store and must run before the dialog is shown. Without a settings object
// fStore stays null, and Save then acts as Cancel.
void TEditLinksForm::InitLinks(const QString& fileName) {
    tConfigData* cfg = ConfigData();
    if (!cfg) return;
    fStore = cfg->GetHvhInfo();
    fBase = BareFileName(fileName);
    setWindowTitle(QStringLiteral("Change Web Site Links for %1").arg(fBase));

    fBrowsers = QStringList{kSystemDefault};
    // The entries are separated by ";" and the browser's name is the part before the first "=":
    // "One=x;Two=y" adds "One" and "Two".
    for (const QString& pair : cfg->Browsers.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        fBrowsers << pair.section(QLatin1Char('='), 0, 0);
    for (QComboBox* list : {cbMainBrowser, cbHvhBrowser}) {
        list->clear();
        list->addItems(fBrowsers);
    }
    lbHistoryBrowser->setText(QStringLiteral("This browser will be used for all %1 links.").arg(fBase));

    // A browser that is missing or no longer listed gives -1, which is raised to 0, the system
    // default.
    cbMainBrowser->setCurrentIndex(std::max(0, browserIndex(fStore->GetBrowser(fStore->Root()))));
    const tXmlNode* element = fStore->FindFile(fBase);
    const int hvh = element ? browserIndex(fStore->GetBrowser(element)) : -1;
    // Neither -1 nor 0 counts as a choice of the history's own, so in both cases it shows the
    // program's browser.
    cbHvhBrowser->setCurrentIndex(hvh > 0 ? hvh : cbMainBrowser->currentIndex());

    for (int k = 0; k < 3; ++k) {
        cbLinkBrowser[k]->clear();
        cbLinkBrowser[k]->addItems(fBrowsers);
        // Each link starts from the history's browser; one stored with the link replaces it
        // further down.
        cbLinkBrowser[k]->setCurrentIndex(cbHvhBrowser->currentIndex());
        edLink[k]->clear();
        fLoaded[k].clear();
        const tXmlNode* link = element ? fStore->LinkNode(element, k) : nullptr;
        if (!link) continue;
        edLink[k]->setText(link->Text());
        // Kept so that Save can tell an edited link from an untouched one and a cleared link from
        // one that was never there.
        fLoaded[k] = link->Text();
        const int own = browserIndex(fStore->GetBrowser(link));
        if (own > 0) cbLinkBrowser[k]->setCurrentIndex(own);
    }
    edLink[0]->setFocus();
}

// A new program browser runs down through the history to all three links, replacing what was
// chosen there.
void TEditLinksForm::cbMainBrowserChange() {
    cbHvhBrowser->setCurrentIndex(cbMainBrowser->currentIndex());
    cbHvhBrowserChange();
}

// The system default cannot be picked here while the program has a specific browser, because
// position 0 is stored as "inherit". With the program at 2, picking 0 springs back to 2. The links
// then follow.
void TEditLinksForm::cbHvhBrowserChange() {
    if (cbHvhBrowser->currentIndex() == 0 && cbMainBrowser->currentIndex() > 0)
        cbHvhBrowser->setCurrentIndex(cbMainBrowser->currentIndex());
    for (QComboBox* list : cbLinkBrowser)
        list->setCurrentIndex(cbHvhBrowser->currentIndex());
}

// The same rule one level down: with the history at 2, picking 0 for a link springs back to 2.
void TEditLinksForm::cbLinkBrowserChange(int k) {
    if (cbLinkBrowser[k]->currentIndex() == 0 && cbHvhBrowser->currentIndex() > 0)
        cbLinkBrowser[k]->setCurrentIndex(cbHvhBrowser->currentIndex());
}

void TEditLinksForm::btnSaveClick() {
    if (!fStore) return reject();
    const int main = cbMainBrowser->currentIndex();
    const int hvh = cbHvhBrowser->currentIndex();
    const QString program = main == 0 ? QString() : BrowserKey(browserAt(main));
    // Names differing just in case count as equal, so the root is not rewritten for them.
    if (program.compare(fStore->GetBrowser(fStore->Root()), Qt::CaseInsensitive) != 0)
        fStore->SetBrowser(fStore->Root(), program);

    // Decides whether a history without an entry gets one: it needs a browser other than the
    // program's or a changed link text. A link's browser alone does not count, as without a text
    // there is no link to hold it.
    bool changed = hvh != main;
    for (int k = 0; k < 3; ++k)
        changed = changed || edLink[k]->text() != fLoaded[k];
    tXmlNode* element = fStore->FindFile(fBase);
    if (changed && !element) element = fStore->AddFile(fBase);
    // A browser equal to the program's is stored as empty, so the history keeps following the
    // program. With the program at 2, a history at 2 stores an empty name and one at 3 stores the
    // third browser's key.
    const QString history = hvh == main ? QString() : BrowserKey(browserAt(hvh == 0 ? main : hvh));
    if (element) fStore->SetBrowser(element, history);

    // Links are set first and cleared ones removed afterwards, last first, so removing one does not move
    // the others' texts onto the wrong positions.
    for (int k = 0; k < 3; ++k) {
        const QString text = edLink[k]->text();
        if (text.isEmpty()) continue;
        // The count is taken before the link is set. A position below it is an existing link,
        // found by index; a position at or past it is taken as newly appended and so as the last
        // child. With one link stored, a text in the third box is found as the last child.
        const int before = fStore->LinkCount(fBase);
        fStore->SetLinkAt(fBase, k, text);
        element = fStore->FindFile(fBase);
        if (!element) continue;
        tXmlNode* link = k < before ? fStore->LinkNode(element, k) : element->LastChild();
        const int list = cbLinkBrowser[k]->currentIndex();
        // Stored just when it differs from the history's browser; otherwise an empty name clears
        // an earlier choice and the link inherits.
        if (link) fStore->SetBrowser(link, list > 0 && list != hvh ? BrowserKey(browserAt(list)) : QString());
    }
    // With three links loaded and the first and third cleared, position 2 is removed and then
    // position 0. A box that was empty from the start is skipped.
    for (int k = 2; k >= 0; --k)
        if (edLink[k]->text().isEmpty() && !fLoaded[k].isEmpty()) fStore->SetLinkAt(fBase, k, QString());
    accept();
}
