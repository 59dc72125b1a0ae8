// The main window's classic menu page (large chart labels and function-key buttons), switching between it
// and the standard view, the status panel's range placement and window-sizing clicks, and the layout on
// resizing.
#include "fmMain.h"

#include "Fmt.h"
#include "hvhu.h"
#include "uData.h"
#include "uLogging.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStackedWidget>
#include <QToolButton>

namespace {

constexpr int kClassicWidth = 800;
constexpr int kClassicHeight = 575;
constexpr int kMinimumWidth = 630;
constexpr int kLeftColumnX = 33;
constexpr int kRightColumnX = 435;
constexpr int kFirstLabelY = 62;
// With 14 labels to a column, the last one starts at 62 + 13 * 26 = 400, which leaves room below
// it for the selection box and the button row in a window 575 high.
constexpr int kLabelStep = 26;

// The texts run parallel to ClassicOrder(): entry tag - 1 here belongs to character tag - 1 there.
// Moving an entry in one without the other would put a text on a label that runs a different
// chart.
const char* const kClassicLabels[28] = {
    " 1. Select/Add/Delete History",
    " 2. View/Edit Game History",
    " 3. Tallisk",
    " 4. Orrumel",
    " 5. Cavrell Chart",
    " 6. Belzane Chart",
    " 7. Tormaly",
    " 8. Quessary Chart",
    " 9. Fendrow, Etc.",
    " A. Lummoch, Etc.",
    " B. Parvance of History",
    " C: Sellidor",
    " D. Wendrake",
    " E. Nollaby",
    " F. Ossmere Chart",
    " G. Fintavel",
    " H. Gorrin",
    " I: Pessaly",
    " J. Kettiwar Chart",
    " K. Lorrindel Chart",
    " L. Gap Distribution",
    " N. Starvane",
    " O. History View Filters",
    " P. Position Hit Chart",
    " V. Lottery Evenor Scoreboard",
    " W. Qindlepicks",
    " X. Nemtrial",
    " Y: Brisonel",
};

const QString kStatusHint = QStringLiteral(
    "LEFT CLICK to expand height to full screen height or restore it's opening height and position.\r\n\r\n"
    "CTRL+LEFT-CLICK,to make height 2/3 of screen height centered.\r\n\r\n"
    "RIGHT CLICK to expand window to full width or restore to it's opening width and position..\r\n\r\n"
    "CTRL+RIGHT CLICK, to make width screen width / 3 centered.");

// A plain child widget does not paint its Window colour by itself; without the auto-fill the
// palette change would not show.
void setColor(QWidget* w, const QColor& color) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, color);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

} // namespace

// Meant to run once, after the actions exist: the labels and buttons keep the actions found here,
// and the buttons read their state at once. Each run would append to ClassicLabels and
// ClassicButtons, which the layout methods address by position.
void TEvzeltMainForm::buildClassicPage() {
    tsClassic = pages->widget(1);
    setColor(tsClassic, QColor(0, 0, 128));
    // The panels keep the usual face colour; the window's own colour shows only around them.
    for (QWidget* panel : {pnTools, static_cast<QWidget*>(pnStatus), static_cast<QWidget*>(HistGrid)})
        setColor(panel, QApplication::palette().color(QPalette::Window));
    // Makes a white label that underlines under the pointer: the "underlines" property is what the
    // event filter looks for. Its position is left to FormResize, because centring depends on the
    // page width.
    auto label = [this](const char* name, const QString& text, int pointSize, bool bold) {
        auto* l = new QLabel(text, tsClassic);
        l->setObjectName(QString::fromLatin1(name));
        QFont font = l->font();
        font.setPointSize(pointSize);
        font.setBold(bold);
        l->setFont(font);
        l->setStyleSheet(QStringLiteral("color: white"));
        l->installEventFilter(fFilter);
        l->setProperty("underlines", true);
        return l;
    };
    auto clickAction = [](QLabel* l, QAction* action) {
        l->setProperty("clickAction", QVariant::fromValue(action));
    };
    QLabel* halvern = label("lbHalvern", QStringLiteral("Halvern, Inc."), 10, false);
    clickAction(halvern, findAction("acContactUs"));
    QLabel* title = label("lbcmTitle", QStringLiteral("Evenor Zelt™"), 20, true);
    clickAction(title, findAction("acAbout"));
    // The labels the history display fills take their classic names.
    lbClassicVersion->setObjectName(QStringLiteral("lbcmVersion"));
    // The names matter beyond lookup: the event filter compares lbcmHistory and lbcmLottoGameName
    // to decide which tooltip to set when the pointer enters.
    lbClassicFile->setObjectName(QStringLiteral("lbcmHistory"));
    lbClassicGame->setObjectName(QStringLiteral("lbcmLottoGameName"));
    for (QLabel* l : {lbClassicVersion, lbClassicFile, lbClassicGame}) {
        l->setStyleSheet(QStringLiteral("color: white"));
        l->installEventFilter(fFilter);
        l->setProperty("underlines", true);
    }
    clickAction(lbClassicVersion, findAction("acUpgradeCheck"));
    clickAction(lbClassicFile, findAction("acChart1"));
    clickAction(lbClassicGame, findAction("acFileProperties"));

    const QString order = ClassicOrder();
    for (int tag = 1; tag <= 28; ++tag) {
        const QChar c = order[tag - 1];
        auto* l = new QLabel(QString::fromUtf8(kClassicLabels[tag - 1]), tsClassic);
        // The lbChart prefix makes the event filter treat the label as a chart entry, and the tag
        // is what it passes to ClassicMenuClick. Tag 1 takes the first character of the order.
        l->setObjectName(QStringLiteral("lbChart_") + c);
        l->setProperty("tag", tag);
        QFont font = l->font();
        font.setPointSize(13);
        l->setFont(font);
        l->setStyleSheet(QStringLiteral("color: yellow"));
        l->setCursor(Qt::PointingHandCursor);
        l->setToolTip(tag == 1   ? QStringLiteral("Touch 1 or click here to switch history files.")
                      : tag == 2 ? QStringLiteral("Touch 2 or click here to view/edit history.")
                                 : Fmt(QStringLiteral("Touch %s or click here to open Chart %s"),
                                       {QString(c), QString(c)}));
        l->adjustSize();
        // Tags below 15 form the left column, the others the right one.
        const int row = tag < 15 ? tag - 1 : tag - 15;
        // Tag 14 lands in row 13 of the left column at y = 400; tag 15 starts the right column
        // again in row 0 at y = 62.
        l->move(tag < 15 ? kLeftColumnX : kRightColumnX, kFirstLabelY + row * kLabelStep);
        l->installEventFilter(fFilter);
        ClassicLabels << l;
    }

    auto* selectLabel = new QLabel(QStringLiteral("Use mouse or keyboard to select option: "), tsClassic);
    selectLabel->setObjectName(QStringLiteral("lbcmSelect"));
    selectLabel->setStyleSheet(QStringLiteral("color: white"));
    auto* select = new QLineEdit(tsClassic);
    select->setObjectName(QStringLiteral("edCmSelect"));
    // The box shows where to type, but chart characters are taken by the key filter before they
    // reach it; FormKeyPress runs the chart straight away.
    select->setMaxLength(1);
    select->setFixedWidth(30);
    edCmSelect = select;

    struct Button {
        const char* name;
        const char* text;
        const char* action;
    };
    // The order is the layout order. LayoutClassicButtons places entries 0 to 6 from the left and
    // counts on setup being entry 7 and quit entry 8.
    const Button buttons[] = {
        {"btnHelp", "F1-Help", "acHelpContents"}, {"btnUpdater", "F2-Updater", "acHvrAzazada"},
        {"btnW4", "F4-W4", "acWheel4"},           {"btnW5", "F5-W5", "acWheel5"},
        {"btnW6", "F6-W6", "acWheel6"},           {"btnW10", "F8-W10", "acWheel10"},
        {"btnRNVK", "F7-RNVK", "acWheelRnvk"},    {"btnSetup", "F9-Setup", "acPreferences"},
        {"btnQuit", "ESC-QUIT", "acExit"},
    };
    for (const Button& b : buttons) {
        auto* button = new QToolButton(tsClassic);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setText(QString::fromLatin1(b.text));
        button->setStyleSheet(
            QStringLiteral("QToolButton { color: navy; background: #c0c0c0; padding: 3px 6px; }"
                           "QToolButton:hover { color: red; }"));
        QAction* action = findAction(b.action);
        connect(button, &QToolButton::clicked, action, &QAction::trigger);
        // A button stands only for a command that is there.
        auto sync = [this, button, action] {
            button->setVisible(action->isVisible() && action->isEnabled());
            // The row closes up when a button goes and opens when it returns, so every change of
            // an action's state lays it out again.
            LayoutClassicButtons();
        };
        button->setVisible(action->isVisible() && action->isEnabled());
        connect(action, &QAction::changed, button, sync);
        button->adjustSize();
        ClassicButtons << button;
    }
}

void TEvzeltMainForm::LayoutClassicButtons() {
    // Actions can change while the buttons are still being created. Until all nine exist, entries
    // 7 and 8 used below would be out of range.
    if (!tsClassic || ClassicButtons.size() < 9) return;
    const int bottom = tsClassic->height();
    const int top = bottom - 5 - ClassicButtons[0]->height();
    // Help, updater and the wheel buttons from the left, 2 pixels apart; visible ones only.
    int x = 11;
    for (int i = 0; i < 7; ++i) {
        QToolButton* b = ClassicButtons[i];
        b->move(x, top);
        // isHidden() is true only for a button hidden on purpose. isVisible() would also be false
        // while the classic page itself is not showing, and then all buttons would land on x = 11.
        // With a first button 60 wide, the next one stands at 73.
        if (!b->isHidden()) x += b->width() + 2;
    }
    QToolButton* quit = ClassicButtons[8];
    QToolButton* setup = ClassicButtons[7];
    quit->move(tsClassic->width() - 5 - quit->width(), top);
    setup->move(quit->x() - 2 - setup->width(), top);
    // On a first run the window starts in the classic view, switched before it is first shown.
    // SetClassicMenu comes back here through FormResize, but by then fClassic is set, so the call
    // does not repeat.
    if (fFirstRun && !fClassic && !isVisible()) SetClassicMenu(true);
}

void TEvzeltMainForm::SetClassicMenu(bool on) {
    // Resizing the window in here sends resize events, which lead through FormResize and
    // LayoutClassicButtons back to this method. The flag stops a switch from starting inside
    // another.
    if (fClassicSwitching) return;
    fClassicSwitching = true;
    if (on) {
        // The size is kept only when coming from the standard view. A repeated call for the
        // classic view would otherwise store 800 by 575 as the size to return to.
        if (!fClassic) fStandardSize = size();
        fClassic = true;
        pnTools->hide();
        pnStatus->hide();
        pages->setCurrentWidget(tsClassic);
        // Equal minimum and maximum sizes stop the user from resizing the window, since the chart
        // labels stand at fixed positions.
        setMinimumSize(kClassicWidth, kClassicHeight);
        setMaximumSize(kClassicWidth, kClassicHeight);
        resize(kClassicWidth, kClassicHeight);
        setColor(centralWidget(), QColor(0, 0, 128));
        edCmSelect->setFocus();
    } else {
        setColor(centralWidget(), QColor(0xFF, 0, 0));
        const bool was = fClassic;
        fClassic = false;
        // The size limits must be lifted before the resize, or the window would be held at the
        // classic size. The old view is remembered before fClassic changes, because only a real
        // return from classic restores the saved size.
        setMinimumSize(kMinimumWidth, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        if (was && fStandardSize.isValid()) resize(fStandardSize);
        pnTools->show();
        pnStatus->show();
        pages->setCurrentWidget(HistGrid);
        if (HistGrid->isVisible()) HistGrid->setFocus();
    }
    if (tConfigData* cfg = ConfigData()) cfg->SetClassicMenu(on);
    fClassicSwitching = false;
    FormResize();
}

// ---- Layout ----------------------------------------------------------------------------------------------

void TEvzeltMainForm::FormResize() {
    // Resize events can arrive before the classic page is built, and its labels and selection box
    // are used below without further tests.
    if (!tsClassic) return;
    PlaceRangeControls();
    LayoutClassicButtons();
    const int w = tsClassic->width();
    auto centre = [w](QWidget* widget, int y) {
        widget->adjustSize();
        widget->move((w - widget->width()) / 2, y);
    };
    centre(tsClassic->findChild<QLabel*>(QStringLiteral("lbHalvern")), 4);
    centre(tsClassic->findChild<QLabel*>(QStringLiteral("lbcmTitle")), 18);
    lbClassicVersion->adjustSize();
    lbClassicVersion->move(4, 4);
    for (QLabel* l : {lbClassicFile, lbClassicGame})
        l->adjustSize();
    lbClassicFile->move(w - 6 - lbClassicFile->width(), 4);
    lbClassicGame->move(w - 6 - lbClassicGame->width(), 4 + lbClassicFile->height());
    // The selection box and its label, centred together below the left column.
    auto* selectLabel = tsClassic->findChild<QLabel*>(QStringLiteral("lbcmSelect"));
    selectLabel->adjustSize();
    // Entry 13 is tag 14, the lowest label of the left column. The box goes halfway between its
    // bottom edge and the top of the buttons.
    QLabel* lastLeft = ClassicLabels.value(13);
    const int above = lastLeft ? lastLeft->geometry().bottom() : 0;
    const int below = ClassicButtons.isEmpty() ? tsClassic->height() : ClassicButtons[0]->y();
    const int y = (above + below - edCmSelect->height()) / 2;
    // Shifting the box right by half the label's width centres the pair. On a page 800 wide with a
    // box of 30 and a label of 230, the box starts at 385 + 115 = 500 and the label at 270,
    // leaving 270 free on both sides.
    const int x = (w - edCmSelect->width()) / 2 + selectLabel->width() / 2;
    edCmSelect->move(x, y);
    selectLabel->move(x - selectLabel->width(), y + (edCmSelect->height() - selectLabel->height()) / 2);
}

void TEvzeltMainForm::PlaceRangeControls() {
    if (!pnStatus || sbRange->parentWidget() != pnStatus) return;
    lbRange->adjustSize();
    const int gap = 4;
    const int minimum = lbRecordCount->geometry().right() + 5;
    // The pair is centred unless that would run into the record count. In a panel 800 wide with
    // 200 taken by the pair, x is 300; if the count ends at 320, the minimum of 325 wins.
    const int x = std::max(minimum, (pnStatus->width() - sbRange->width() - lbRange->width() - gap) / 2);
    sbRange->move(x, (pnStatus->height() - sbRange->height()) / 2);
    lbRange->move(x + sbRange->width() + gap, (pnStatus->height() - lbRange->height()) / 2);
}

// ---- Status panel ----------------------------------------------------------------------------------------

bool TEvzeltMainForm::OnFreeStatusPart(int x) const {
    // Both bounds are exclusive. With the count ending at 100 and the version starting at 700,
    // clicks from 106 to 689 are accepted.
    return x > lbRecordCount->geometry().right() + 5 && x < lbVersion->x() - 10;
}

void TEvzeltMainForm::UpdateStatusHint(int x) {
    const bool show = (x > lbRecordCount->geometry().right() && x < sbRange->x()) ||
                      (x > lbRange->geometry().right() && x < lbVersion->x());
    pnStatus->setToolTip(show ? kStatusHint : QString());
}

void TEvzeltMainForm::pnStatusClick(bool right, bool ctrl, int x) {
    // Only x is passed in, so the test for a control under the pointer is made at half the panel's
    // height; it keeps clicks on the range controls from resizing the window.
    if (!OnFreeStatusPart(x) || pnStatus->childAt(x, pnStatus->height() / 2)) return;
    const QScreen* s = screen();
    if (!s) return;
    const QRect area = s->availableGeometry();
    QRect g = geometry();
    if (!right) {
        const int twoThirds = area.height() * 2 / 3;
        const int centredTop = area.top() + (area.height() - twoThirds) / 2;
        if (ctrl) {
            // Writing the new bounds into fOpeningBounds as well makes a later restore return to
            // this height instead of the earlier one.
            fOpeningBounds.moveTop(centredTop);
            fOpeningBounds.setHeight(twoThirds);
            g.moveTop(centredTop);
            g.setHeight(twoThirds);
        } else if (fFullHeight) {
            // If the window already has the remembered height, restoring it would change nothing
            // visible, so two thirds of the screen is used. On 1050 usable pixels that is 700,
            // starting 175 below the top.
            if (g.height() == fOpeningBounds.height()) {
                g.moveTop(centredTop);
                g.setHeight(twoThirds);
            } else {
                g.moveTop(fOpeningBounds.top());
                g.setHeight(fOpeningBounds.height());
            }
            fFullHeight = false;
        } else {
            const QRect opening = fOpeningBounds;
            // Only top and height are saved here; left and width keep the values stored for the
            // horizontal clicks. The two directions can thus be expanded and restored
            // independently.
            fOpeningBounds = QRect(opening.left(), g.top(), opening.width(), g.height());
            g.moveTop(area.top());
            g.setHeight(area.height());
            fFullHeight = true;
        }
    } else {
        // Right clicks do the same for the width, with a third as the fallback: 1920 usable pixels
        // give 640, starting 640 from the left edge.
        const int third = area.width() / 3;
        const int centredLeft = area.left() + (area.width() - third) / 2;
        if (ctrl) {
            fOpeningBounds.moveLeft(centredLeft);
            fOpeningBounds.setWidth(third);
            g.moveLeft(centredLeft);
            g.setWidth(third);
        } else if (fFullWidth) {
            if (g.width() == fOpeningBounds.width()) {
                g.moveLeft(centredLeft);
                g.setWidth(third);
            } else {
                g.moveLeft(fOpeningBounds.left());
                g.setWidth(fOpeningBounds.width());
            }
            fFullWidth = false;
        } else {
            const QRect opening = fOpeningBounds;
            fOpeningBounds = QRect(g.left(), opening.top(), g.width(), opening.height());
            g.moveLeft(area.left());
            g.setWidth(area.width());
            fFullWidth = true;
        }
    }
    setGeometry(g);
}
