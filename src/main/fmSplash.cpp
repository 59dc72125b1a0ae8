// The splash form: the product's title, the maker, version, release date and program folder.
#include "fmSplash.h"

#include "uBaseData.h"

#include <QCoreApplication>
#include <QDate>
#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Keeps one shared splash window and lets callers show, find and close it. ShowSplashForm closes a
// splash that is still there, creates a new one, shows it and handles pending events once, so the
// window can be painted before the caller goes on with its work. The shared state is a static
// QPointer, which becomes null by itself when Qt deletes the form together with its owner, so
// SplashForm and CloseSplashForm do not meet a dangling pointer.
QPointer<TSplashForm>& splash() {
    static QPointer<TSplashForm> form;
    return form;
}

QLabel* label(QWidget* parent, const char* name, const QString& text, int pointSize, const QString& style) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(Qt::AlignCenter);
    QFont f = l->font();
    f.setPointSize(pointSize);
    f.setBold(pointSize >= 14);
    l->setFont(f);
    l->setStyleSheet(style);
    return l;
}

} // namespace

QDate ReleaseDate() {
    return QDate(2024, 9, 20);
}

TSplashForm::TSplashForm(QWidget* owner) : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("SplashForm"));
    setWindowTitle(QStringLiteral("Evenor Zelt"));
    setFixedSize(513, 293);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 16, 12, 12);
    // White lettering over a black shadow.
    const QString title = QStringLiteral("color: white; background: transparent;");
    auto* titleRow = new QLabel(this);
    titleRow->setObjectName(QStringLiteral("lbTitle"));
    titleRow->setAlignment(Qt::AlignCenter);
    titleRow->setTextFormat(Qt::RichText);
    titleRow->setText(QStringLiteral("<span style='font-size:30pt; font-weight:bold'>Evenor</span> "
                                     "<span style='font-size:30pt; font-weight:bold'>Zelt</span>"
                                     "<sup style='font-size:12pt'>™</sup>"));
    titleRow->setStyleSheet(title);
    auto* shadow = new QGraphicsDropShadowEffect(titleRow);
    shadow->setColor(Qt::black);
    shadow->setOffset(3, 3);
    // With no blur the shadow is a sharp black copy of the title, 3 pixels to the right and below.
    shadow->setBlurRadius(0);
    titleRow->setGraphicsEffect(shadow);
    column->addWidget(titleRow);
    column->addWidget(label(this, "lbMaker", QStringLiteral("Halvern, Inc."), 14, title));
    column->addWidget(
        label(this, "lbVersion", QStringLiteral("Version: ") + TBaseData::ProgramVersion(), 11, title));
    // The text is written out here and not built from ReleaseDate(), so a new release has to
    // change both.
    column->addWidget(label(this, "lbReleased", QStringLiteral("Released: 09/20/2024"), 11, title));
    column->addWidget(label(this, "lbFolder", QCoreApplication::applicationDirPath().toLower(), 9, title));
    column->addStretch(1);
    column->addWidget(label(this, "lbInit", QStringLiteral("Initializing ..."), 11,
                            QStringLiteral("color: yellow; background: transparent;")));
    // Centred on the owner when it has a place yet, else on the screen.
    const QRect area = owner && owner->isVisible() ? owner->frameGeometry()
                       : QGuiApplication::primaryScreen()
                           ? QGuiApplication::primaryScreen()->availableGeometry()
                           : QRect(0, 0, 1024, 768);
    // The form is a window of its own despite its parent, so move() takes screen coordinates. On
    // the 1024 x 768 fallback the centres are (511, 383) and (256, 146), which puts the corner at
    // (255, 237).
    move(area.center() - rect().center());
}

void TSplashForm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(0, 0, 128));
    g.setColorAt(1, QColor(0, 0, 32));
    p.fillRect(rect(), g);
}

void ShowSplashForm(QWidget* owner) {
    CloseSplashForm();
    splash() = new TSplashForm(owner);
    splash()->show();
    QCoreApplication::processEvents();
}

void CloseSplashForm() {
    if (TSplashForm* form = splash()) {
        form->close();
        // Deleted at once and not by deleteLater(), so the old window is gone before
        // ShowSplashForm creates the next.
        delete form;
    }
    splash() = nullptr;
}

TSplashForm* SplashForm() {
    return splash();
}
