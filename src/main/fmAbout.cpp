// The about box, which in its automatic form fades out unless the user clicks it.
#include "fmAbout.h"

#include "Clock.h"
#include "RichEditURL.h"
#include "TarqFiles.h"
#include "fmSplash.h"
#include "uData.h"
#include "uLogging.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Holds the one about box at a time. QPointer turns null by itself once the box is deleted, so
// ShowAboutForm and AboutForm never see a dangling pointer.
QPointer<TAboutForm>& about() {
    static QPointer<TAboutForm> form;
    return form;
}

constexpr char kMakerPage[] = "https://www.halvern.com/";
const QString kCopyHint =
    QStringLiteral("Click to copy this folder name to the windows clipboard and open the folder.");

} // namespace

TAboutForm::TAboutForm() : QDialog(nullptr) {
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("About Evenor Zelt"));
    // Closing also deletes the object: it is made with new and has no parent, so nothing else
    // would free it.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(492, 389);
    auto* column = new QVBoxLayout(this);
    // Builds one centred label and adds it to the column. A point size of 0 keeps the dialog's
    // font, and sizes above 14 are bold, so the title at 22 is bold and the 12-point line is not.
    auto label = [this, column](const char* name, const QString& text, int pointSize) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        if (pointSize) {
            QFont f = l->font();
            f.setPointSize(pointSize);
            f.setBold(pointSize > 14);
            l->setFont(f);
        }
        // A QLabel has no clicked signal, so the form watches the label's events itself and
        // handles clicks and hovering in eventFilter.
        l->installEventFilter(this);
        column->addWidget(l);
        return l;
    };
    label("lbTitle", QStringLiteral("Evenor Zelt™"), 22);
    label("lbMaker", QStringLiteral("Halvern, Inc."), 12);
    lbVersion = label("lbVersion", QString(), 0);
    lbReleased = label("lbReleased", QString(), 0);
    column->addSpacing(8);
    lbProgram = label("lbProgram", QStringLiteral("Program Folder"), 0);
    lbData = label("lbData", QStringLiteral("Data Folder"), 0);
    lbHistory = label("lbHistory", QStringLiteral("History Files"), 0);
    for (QLabel* l : {lbProgram, lbData, lbHistory})
        l->setCursor(Qt::PointingHandCursor);
    column->addStretch(1);
    lbLink = label("lbLink", QStringLiteral("www.halvern.com"), 0);
    lbLink->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline"));
    lbLink->setCursor(Qt::PointingHandCursor);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    column->addWidget(ok, 0, Qt::AlignHCenter);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(&fTimer, &QTimer::timeout, this, &TAboutForm::TimerTick);
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

TAboutForm::~TAboutForm() {
    Log(QStringLiteral("Aboutform destroy Start"));
    fTimer.stop();
    // The deletion after a close is deferred, so by now ShowAboutForm may have registered a newer
    // box. The pointer is cleared only while it still refers to this one.
    if (about() == this) about() = nullptr;
    Log(QStringLiteral("Aboutform destroy Done"));
}

// Fills the version, date, folders and tooltips, and must run before the box is shown. Without a
// configuration the history folder stays empty and its label gets no tooltip.
void TAboutForm::Init(const QString& dataFolder, bool automatic) {
    Log(QStringLiteral("aboutform.init"));
    fDataFolder = NoTrailingBackslash(dataFolder);
    lbVersion->setText(QStringLiteral("Version: ") + TBaseData::ProgramVersion());
    lbReleased->setText(QStringLiteral("Released: ") +
                        QLocale().toString(ReleaseDate(), platform::LocaleInfo::shortDateFormat()));
    fProgramFolder = NoTrailingBackslash(QCoreApplication::applicationDirPath());
    tConfigData* cfg = ConfigData();
    fHistoryFolder = cfg ? NoTrailingBackslash(cfg->GetHistoryDir()) : QString();
    lbProgram->setToolTip(QStringLiteral("Program: %1. %2").arg(fProgramFolder, kCopyHint));
    lbData->setToolTip(QStringLiteral("Data: %1. %2").arg(fDataFolder, kCopyHint));
    if (cfg) {
        lbHistory->setToolTip(
            QStringLiteral("Location of currently selected History Files:\rEzh Files: ") +
            NoTrailingBackslash(cfg->GetEzhDir()) + QStringLiteral("\rHvh Files: ") +
            NoTrailingBackslash(cfg->GetHvhDir()) + QStringLiteral("\rClick to Explore ") +
            (cfg->UseEzhFiles() ? QStringLiteral("EZH") : QStringLiteral("HVH")) + QStringLiteral(" files."));
    }
    // The timer repeats: its first tick comes after 5 seconds at full opacity and starts the fade,
    // and TimerTick sets the shorter intervals from then on.
    if (automatic) {
        fFading = false;
        fAlphaBlend = true;
        fTimer.setInterval(5000);
        fTimer.start();
    }
    Log(QStringLiteral("Aboutform.Init.done"));
}

// The first tick only switches to fading at 85 ms. Each later one takes 5 off the alpha, so 255
// reaches 0 after 51 steps and the next tick closes the box. The interval shrinks by 2 ms per step
// until it rests at 9 ms.
void TAboutForm::TimerTick() {
    if (!fFading) {
        fTimer.setInterval(85);
        SetAlpha(255);
        fFading = true;
        return;
    }
    // Tested before the subtraction, so the alpha never goes below 0. The timer stops before
    // close(), because the deferred deletion could otherwise let another tick in.
    if (fAlpha < 5) {
        fTimer.stop();
        setResult(QDialog::Rejected);
        close();
        return;
    }
    SetAlpha(fAlpha - 5);
    // The fade speeds up as it goes.
    if (fTimer.interval() >= 11) fTimer.setInterval(fTimer.interval() - 2);
}

// Keeps the alpha value even when blending is off, but then the window stays fully opaque. With
// blending, 255 gives opacity 1.0 and 51 gives 0.2.
void TAboutForm::SetAlpha(int alpha) {
    fAlpha = alpha;
    setWindowOpacity(fAlphaBlend ? alpha / 255.0 : 1.0);
}

// Blending is switched off before SetAlpha so that the window returns to full opacity at once.
// Only Init starts the timer again.
void TAboutForm::Keep() {
    fTimer.stop();
    fFading = false;
    fAlphaBlend = false;
    SetAlpha(255);
}

void TAboutForm::mousePressEvent(QMouseEvent* event) {
    Keep();
    QDialog::mousePressEvent(event);
}

// Returns false in every case, so the labels still get their own events. A press stops the fade
// first, and the label's action follows on release.
bool TAboutForm::eventFilter(QObject* watched, QEvent* event) {
    auto* l = qobject_cast<QLabel*>(watched);
    if (!l) return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        Keep();
        return false;
    case QEvent::MouseButtonRelease:
        LabelClick(l);
        return false;
    case QEvent::Enter:
    case QEvent::Leave:
        // Only the folder labels turn bold and underlined under the mouse; the link label is
        // underlined by its style sheet already.
        if (l == lbProgram || l == lbData || l == lbHistory) {
            QFont f = l->font();
            f.setBold(event->type() == QEvent::Enter);
            f.setUnderline(event->type() == QEvent::Enter);
            l->setFont(f);
        }
        return false;
    default:
        return false;
    }
}

// The program and data labels copy their folder name and open the folder, the history label only
// opens its folder, and the link opens the web page. Clicks on other labels do nothing here.
void TAboutForm::LabelClick(QLabel* l) {
    if (l == lbProgram || l == lbData) {
        const QString folder = l == lbProgram ? fProgramFolder : fDataFolder;
        QGuiApplication::clipboard()->setText(folder);
        ShellExecuteFile(folder);
    } else if (l == lbHistory) {
        ShellExecuteFile(fHistoryFolder);
    } else if (l == lbLink) {
        ui::openWebLink(QString::fromLatin1(kMakerPage));
    }
}

void TAboutForm::closeEvent(QCloseEvent* event) {
    Log(QStringLiteral("aboutform FormClose - action = caFree"));
    QDialog::closeEvent(event);
}

void ShowAboutForm(const QString& dataFolder, bool automatic) {
    LogFmt(QStringLiteral("Aboutform Execute(%s)"),
           {automatic ? QStringLiteral("Auto") : QStringLiteral("Manual")});
    // At most one box stays open: an older one is closed first, and the pointer moves to the new
    // box without waiting for the old one's deletion.
    if (about()) about()->close();
    auto* form = new TAboutForm;
    about() = form;
    form->Init(dataFolder, automatic);
    Log(QStringLiteral("AboutForm show"));
    form->show();
}

TAboutForm* AboutForm() {
    return about();
}
