// The viewer of the maker's saved messages.
#include "fmViewAlert.h"

#include "Clock.h"
#include "Colors.h"
#include "DialogService.h"
#include "RichEditURL.h"
#include "TarqUtils.h"
#include "uHVvers.h"
#include "uInstallerFile.h"
#include "uLogging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Keeps messages as .rtf files in one folder and pages through them. LoadMessages has to run
// first: it sets the folder, writes a new message if there is one, lists the files and picks the
// one to show. Files and FIndex are the shared state; the buttons change them and then call
// ShowMessage, which redraws text, title and button states from the index alone. An FIndex of -1
// means that no message is selected.
constexpr std::uint32_t kCream = 0xF0FBFF;
// Marks the end of the readable text in a message file; ShowMessage treats what follows as data.
const QString kParameters = QStringLiteral("|Parameters|");
const QString kDeleteHint = QStringLiteral("Delete this message file (will be sent to recycle bin).");

} // namespace

QString AlertsFolder() {
    return VersSharedFolder() + QStringLiteral("alerts/");
}

TViewAlertForm::TViewAlertForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ViewAlertForm"));
    setWindowTitle(QStringLiteral("Messages from Halvern"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ui::ColorFromTColor(kCream));
    setPalette(pal);
    resize(626, 438);

    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    rtfEdit = new TRichEditURL(Panel2);
    rtfEdit->setObjectName(QStringLiteral("rtfEdit"));
    rtfEdit->setFrameShape(QFrame::NoFrame);
    rtfEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* inner = new QVBoxLayout(Panel2);
    // The text keeps 5 pixels from each side of its panel.
    inner->setContentsMargins(5, 5, 5, 5);
    inner->addWidget(rtfEdit);

    btnPrev = new QPushButton(QStringLiteral("<"), this);
    btnPrev->setObjectName(QStringLiteral("btnPrev"));
    btnPrev->setToolTip(QStringLiteral("View Previous Message"));
    BtnNext = new QPushButton(QStringLiteral(">"), this);
    BtnNext->setObjectName(QStringLiteral("BtnNext"));
    BtnNext->setToolTip(QStringLiteral("View Next Message"));
    btnDelete = new QToolButton(this);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    btnDelete->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    btnDelete->setAutoRaise(true);
    btnDelete->setToolTip(kDeleteHint);
    BtnClose = new QPushButton(QStringLiteral("Close"), this);
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    lbHyperLink = new QLabel(this);
    lbHyperLink->setObjectName(QStringLiteral("lbHyperLink"));
    lbHyperLink->setAlignment(Qt::AlignCenter);
    lbHyperLink->hide();

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(btnPrev);
    bottom->addWidget(BtnNext);
    bottom->addWidget(btnDelete);
    bottom->addWidget(lbHyperLink, 1);
    bottom->addStretch(0);
    bottom->addWidget(BtnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(Panel2, 1);
    layout->addLayout(bottom);

    connect(btnPrev, &QPushButton::clicked, this, &TViewAlertForm::btnPrevClick);
    connect(BtnNext, &QPushButton::clicked, this, &TViewAlertForm::BtnNextClick);
    connect(btnDelete, &QToolButton::clicked, this, &TViewAlertForm::btnDeleteClick);
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(rtfEdit, &TRichEditURL::OnURLClick, this, &TViewAlertForm::rtfEditURLClick);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

bool TViewAlertForm::LoadMessages(const QString& name, const QString& text) {
    // The leading :: is needed because the member AlertsFolder hides the free function of the same
    // name.
    AlertsFolder = ::AlertsFolder();
    EnsureFolder(AlertsFolder);
    AlertsFolder = FolderWithBackslash(AlertsFolder);
    // Stays true when no text was given; it turns false only for a refused name or when Savestring
    // reports failure.
    bool saved = true;
    if (!text.isEmpty()) {
        // The name comes from downloaded data and becomes a file name here.
        if (IsPlainFileName(name)) {
            SavedPath = AlertsFolder + name + QStringLiteral(".rtf");
            saved = Savestring(SavedPath, text);
        } else {
            LogFmt(QStringLiteral("ViewAlert: message name refused: <%s>"), {name});
            saved = false;
        }
    }
    // Listed after saving, so that a message just written is found below.
    listFiles();
    if (name.isEmpty()) {
        // The list runs from oldest to newest, so the last entry is the newest. An empty list
        // gives -1.
        FIndex = static_cast<int>(Files.size()) - 1;
    } else {
        // Listed names are in lower case, so the wanted one is lowered too: "News7" looks for
        // "news7.rtf". A name that is not listed leaves FIndex at -1.
        const QString wanted = name.toLower() + QStringLiteral(".rtf");
        FIndex = -1;
        for (int i = 0; i < Files.size(); ++i)
            if (Files[i].Name == wanted) FIndex = i;
    }
    ShowMessage(FIndex);
    btnDelete->setEnabled(!Files.isEmpty());
    return saved;
}

void TViewAlertForm::listFiles() {
    Files.clear();
    const QFileInfoList infos =
        QDir(AlertsFolder).entryInfoList({QStringLiteral("*.rtf")}, QDir::Files, QDir::Name);
    for (const QFileInfo& info : infos)
        Files.append({info.fileName().toLower(), DateToDayNumber(info.lastModified().date())});
    // Only the date counts, not the time of day. The stable sort keeps messages of one day in the
    // name order of the listing: b on day 10, a on day 12 and c on day 10 come out as b, c, a.
    std::stable_sort(Files.begin(), Files.end(),
                     [](const tSavedMessage& a, const tSavedMessage& b) { return a.Day < b.Day; });
}

// The index must be valid, as Files[i] is read unchecked; ShowMessage and btnDeleteClick test it
// before calling.
QString TViewAlertForm::pathOf(int i) const {
    // Names are listed in lower case; the file is found whatever case it has on disk.
    const QStringList onDisk = QDir(AlertsFolder).entryList({Files[i].Name}, QDir::Files);
    // A file that has gone since it was listed yields its lower-case name, so the caller still
    // gets a full path.
    return AlertsFolder + (onDisk.isEmpty() ? Files[i].Name : onDisk.first());
}

void TViewAlertForm::ShowMessage(int i) {
    rtfEdit->clear();
    rtfEdit->setReadOnly(false);
    const bool valid = i >= 0 && i < Files.size();
    if (valid) {
        QString text = LoadFileString(pathOf(i));
        QString extra;
        // The tail from the marker on is not meant for display. One of its comma-separated fields
        // goes into the window title, and it has to be read before truncate removes the tail:
        // "Hello|Parameters|..." is cut at 5 and shows "Hello".
        const qsizetype cut = text.indexOf(kParameters);
        if (cut >= 0) {
            extra = QuotedField(text.mid(cut), QLatin1Char(','), 3);
            text.truncate(cut);
        }
        rtfEdit->LoadRichText(text, 11);
        rtfEdit->setReadOnly(true);
        const QString bare = BareFileName(Files[i].Name);
        // The three values go into one arg call, so a "%2" inside a file name is not taken for a
        // placeholder, as it would be with chained calls.
        setWindowTitle(
            QStringLiteral("Message %1, %2 %3")
                .arg(bare, DayNumberToDate(Files[i].Day).toString(platform::LocaleInfo::shortDateFormat()),
                     extra));
        btnDelete->setToolTip(
            QStringLiteral("Delete this message file (%1.rtf will be recycled).").arg(bare));
    } else {
        QTextCursor c(rtfEdit->document());
        // Five empty paragraphs push the notice down from the top edge.
        for (int k = 0; k < 5; ++k)
            c.insertBlock();
        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        c.setBlockFormat(centred);
        QTextCharFormat f;
        f.setFontFamilies({QStringLiteral("Tahoma")});
        f.setFontPointSize(20);
        f.setFontWeight(QFont::Bold);
        f.setForeground(Qt::red);
        c.insertText(QStringLiteral("No Saved Messages Found."), f);
    }
    // With three messages and i = 2 only "<" is enabled. With an empty list and i = -1 both are
    // disabled, as -1 is not below 0 - 1.
    btnPrev->setEnabled(i > 0);
    BtnNext->setEnabled(i < Files.size() - 1);
}

void TViewAlertForm::btnPrevClick() {
    // At the first message the index stays put and the same message is shown again.
    if (FIndex > 0) --FIndex;
    ShowMessage(FIndex);
}

void TViewAlertForm::BtnNextClick() {
    if (FIndex < Files.size() - 1) ++FIndex;
    ShowMessage(FIndex);
}

void TViewAlertForm::btnDeleteClick() {
    if (FIndex >= 0 && FIndex < Files.size()) {
        const QString path = pathOf(FIndex);
        if (!ShellDeleteFile(path, true)) LogFmt(QStringLiteral("ViewAlert: could not recycle %s"), {path});
        Files.removeAt(FIndex);
        // After the removal the same index already points to the next newer message, so it steps
        // back only when the last entry was deleted. Deleting the sole message takes it from 0 to
        // -1.
        if (FIndex >= Files.size()) --FIndex;
    }
    ShowMessage(FIndex);
    btnDelete->setEnabled(!Files.isEmpty());
}

void TViewAlertForm::rtfEditURLClick(QObject*, const QString& url) {
    lbHyperLink->setText(QStringLiteral("Opening page: ") + url);
    lbHyperLink->show();
    // Lets the label be painted before the call that opens the link; it is hidden again as soon as
    // that call returns.
    QCoreApplication::processEvents();
    if (!ui::openWebLink(url)) LogFmt(QStringLiteral("ViewAlert: link not opened: %s"), {url});
    lbHyperLink->hide();
}

void ExecuteViewAlertForm(const QString& name, const QString& text, const QString& /*extra*/,
                          QString& newest) {
    TViewAlertForm form;
    form.LoadMessages(name, text);
    ui::dialogs().execDialog(form);
    // Read after the dialog has closed, so deletions made in it are taken into account. The name
    // is in lower case and includes ".rtf".
    newest = form.Newest();
}
