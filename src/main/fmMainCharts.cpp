// The main window's chart dispatch (picker, classic labels, typed characters, the Charts menu), its keys,
// the messages it receives from other programs and from charts, and the dimmer around modal dialogs.
#include "fmMain.h"

#include "Announce.h"
#include "DialogService.h"
#include "Fmt.h"
#include "fmChart.h"
#include "fmDimmer.h"
#include "hvhu.h"
#include "uData.h"
#include "uLogging.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

namespace {

constexpr char kFavoritesChanged[] = "HalvernFavoritesChanged";
// Charts that need at least two numbers per drawing.
constexpr int kPairCharts[] = {8, 9, 10, 21};

// The function object lives in a function-local static, so SetFavoritesForwarder and
// FavoritesChanged work on the same one. It stays empty until something is set, which is why
// FavoritesChanged tests it before calling it.
std::function<bool()>& favoritesForwarder() {
    static std::function<bool()> forward;
    return forward;
}

} // namespace

// Sees the window's events before its controls do: keys (the form's key preview), the charts' request for
// the picker, modal dialogs beginning and ending, resizing, and the pointer on the status panel and the
// classic page.
class tMainFormFilter : public QObject {
public:
    explicit tMainFormFilter(TEvzeltMainForm* form) : QObject(form), f(form) {}

    // The filter sits on the application object, so events of every window pass through here.
    // Returning true ends an event before its target sees it; returning false lets it go on. That
    // is why the modal, resize and hover cases return false and the handled clicks and keys return
    // true.
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto* w = qobject_cast<QWidget*>(watched);
            // Only keys sent to a visible widget inside the main window count. Dialogs and chart
            // windows are windows of their own and keep their keys; an object that is not a widget
            // fails the cast.
            if (!w || w->window() != f || !w->isVisible()) return false;
            auto* key = static_cast<QKeyEvent*>(event);
            return f->FormKeyDown(key) || f->FormKeyPress(key);
        }
        case QEvent::WindowBlocked:
        case QEvent::WindowUnblocked:
            if (watched == f) f->ModalChanged(event->type() == QEvent::WindowBlocked);
            return false;
        case QEvent::Resize:
            if (watched == f) f->FormResize();
            return false;
        default:
            break;
        }
        // The picker request is a number cast to an event type, not one of Qt's named events, so
        // it is compared here after the switch has let it through by its default branch.
        if (event->type() == QEvent::Type(WM_PICKCHART) && watched == f) {
            f->ShowChartPicker();
            return true;
        }
        if (watched == f->pnStatus) return statusEvent(event);
        // Only labels placed directly on the classic page qualify. The test of tsClassic comes
        // first because events already arrive before buildClassicPage has set it.
        if (auto* label = qobject_cast<QLabel*>(watched);
            label && f->tsClassic && label->parentWidget() == f->tsClassic)
            return classicLabelEvent(label, event);
        return false;
    }

private:
    bool statusEvent(QEvent* event) {
        switch (event->type()) {
        case QEvent::MouseButtonRelease: {
            auto* me = static_cast<QMouseEvent*>(event);
            if (me->button() != Qt::LeftButton) return false;
            f->pnStatusClick(false, me->modifiers() & Qt::ControlModifier, me->position().toPoint().x());
            return true;
        }
        case QEvent::ContextMenu: {
            auto* ce = static_cast<QContextMenuEvent*>(event);
            f->pnStatusClick(true, ce->modifiers() & Qt::ControlModifier, ce->pos().x());
            return true;
        }
        case QEvent::MouseMove:
            f->UpdateStatusHint(static_cast<QMouseEvent*>(event)->position().toPoint().x());
            return false;
        default:
            return false;
        }
    }

    // Serves two kinds of label. Those named lbChart... carry a tag for ClassicMenuClick; the
    // others may carry an action to trigger. A label without an action, or with a disabled one,
    // leaves the click unhandled.
    bool classicLabelEvent(QLabel* label, QEvent* event) {
        const QString name = label->objectName();
        const bool chart = name.startsWith(QLatin1String("lbChart"));
        switch (event->type()) {
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
            if (chart) {
                f->ClassicMenuClick(label->property("tag").toInt());
                return true;
            }
            if (auto* action = label->property("clickAction").value<QAction*>();
                action && action->isEnabled()) {
                action->trigger();
                return true;
            }
            return false;
        case QEvent::Enter:
        case QEvent::Leave: {
            const bool in = event->type() == QEvent::Enter;
            QFont font = label->font();
            if (chart) {
                if (!f->fClassic) return false;
                font.setBold(in);
                label->setFont(font);
                // Bold text is wider, and these labels stand at fixed positions with no layout to
                // resize them, so the label must be fitted again or its text would be cut off.
                label->adjustSize();
                label->setStyleSheet(in ? QStringLiteral("color: white") : QStringLiteral("color: yellow"));
            } else if (label->property("underlines").toBool()) {
                font.setUnderline(in);
                label->setFont(font);
                if (in && name == QLatin1String("lbcmHistory"))
                    label->setToolTip(
                        QStringLiteral("Touch 2 or Click here to switch to a different history."));
                if (in && name == QLatin1String("lbcmLottoGameName") && f->fHvh)
                    label->setToolTip(
                        Fmt(QStringLiteral("Click to see %s file properties."), {f->fHvh->GameName()}));
            }
            return false;
        }
        default:
            return false;
        }
    }

    TEvzeltMainForm* f;
};

void TEvzeltMainForm::SetFavoritesForwarder(std::function<bool()> forward) {
    favoritesForwarder() = std::move(forward);
}

// ---- Running charts --------------------------------------------------------------------------------------

void TEvzeltMainForm::RunChart(QChar c) {
    tConfigData* cfg = ConfigData();
    if (!cfg || !fHvh) return;
    // Without a loaded history every character turns into 1, the command that opens a file, since
    // the charts have nothing to work on. The characters 1, 2 and O are then handled here and
    // never reach OpenChart.
    if (!fHvh->IsLoaded()) c = QLatin1Char('1');
    if (c == QLatin1Char('1')) return acChart1Execute();
    if (c == QLatin1Char('2')) return acChart2Execute();
    if (c == QLatin1Char('O')) {
        acChartORunExecute();
        return;
    }
    if (QStringLiteral("MQRSTUZ").contains(c)) return;
    // The wheels are set up on the first character that gets this far, and the wheel buttons are
    // refreshed to match. Later calls find WheelsReady and skip it.
    if (!cfg->WheelsReady) {
        cfg->InitZeltWheels();
        UpdateWheelButtons();
    }
    const int n = tConfigData::ChartNumber(QString(c));
    if (n == 0 || cfg->IsChartOpen(n)) return;
    // A history analysing one number per drawing cannot fill a chart that pairs numbers, so those
    // charts end in a message. The plural follows the count: 1 gives "1 number", 0 gives "0
    // numbers".
    const int analysed = fHvh->NumbersAnalysed();
    if (analysed < 2 &&
        std::find(std::begin(kPairCharts), std::end(kPairCharts), n) != std::end(kPairCharts)) {
        ui::dialogs().information(
            QString::fromUtf8(kApplicationTitle),
            Fmt(QStringLiteral("This lottery is using only %d number%s in each drawing. Chart %s is not "
                               "useable for drawings with fewer than two numbers."),
                {analysed, analysed == 1 ? QString() : QStringLiteral("s"), QString(c)}),
            this);
        return;
    }
    LogFmt(QStringLiteral("RunChart %s"), {QString(c)});
    cfg->OpenChart(this, n);
}

void TEvzeltMainForm::acChartExecute(int n) {
    tConfigData* cfg = ConfigData();
    if (!cfg) return;
    if (fHvh && fHvh->IsLoaded())
        cfg->OpenChart(this, n);
    else
        acChart1Execute();
}

void TEvzeltMainForm::acChart1Execute() {
    // trigger() runs the open command before it returns, and a dialog inside it keeps processing
    // events. The flag makes a second request arriving meanwhile do nothing instead of starting
    // the command inside itself.
    if (fInChart1) return;
    fInChart1 = true;
    if (QAction* open = findAction("acOpenFile"); open && open->isEnabled()) open->trigger();
    fInChart1 = false;
}

void TEvzeltMainForm::acChart2Execute() {
    SetClassicMenu(false);
    if (HistGrid->isVisible()) HistGrid->setFocus();
}

void TEvzeltMainForm::cbPickChartChange(int index) {
    // Setting the index back to 0 below can signal a change again and re-enter this method; the
    // flag swallows that call. Entry 0 stands for no chart, so entry 3 runs ClassicOrder()[2].
    // With no history loaded, any choice becomes entry 1.
    if (fInPicker) return;
    if (!fHvh || !fHvh->IsLoaded()) index = 1;
    if (index <= 0 || index > ClassicOrder().size()) return;
    fInPicker = true;
    cbPickChart->setCurrentIndex(0);
    fInPicker = false;
    RunChart(ClassicOrder()[index - 1]);
}

void TEvzeltMainForm::ClassicMenuClick(int tag) {
    const int t = fHvh && fHvh->IsLoaded() ? tag : 1;
    // Only tag 2 sets this flag. It tells FormKeyPress that the standard view was reached from the
    // classic page, so Escape goes back there instead of closing the window.
    fCameFromClassic = t == 2;
    if (t >= 1 && t <= ClassicOrder().size()) RunChart(ClassicOrder()[t - 1]);
    if (tConfigData* cfg = ConfigData()) SetClassicMenu(cfg->ClassicMenu);
}

// ---- Keys ------------------------------------------------------------------------------------------------

bool TEvzeltMainForm::FormKeyDown(QKeyEvent* event) {
    // The keypad flag is masked out so that keypad digits count as well. What remains must be Ctrl
    // alone; Ctrl+Shift combinations pass on. For the links the key becomes a zero-based index:
    // Ctrl+3 gives 2.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::ControlModifier) return false;
    switch (event->key()) {
    case Qt::Key_Space:
        SetClassicMenu(!fClassic);
        return true;
    case Qt::Key_1:
    case Qt::Key_2:
    case Qt::Key_3:
        OpenWebLink(false, event->key() - Qt::Key_1);
        return true;
    case Qt::Key_V:
    case Qt::Key_T:
        if (QAction* action = findAction(event->key() == Qt::Key_V ? "acPasteSpecial" : "acFindMissing");
            action && action->isEnabled()) {
            action->trigger();
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool TEvzeltMainForm::FormKeyPress(QKeyEvent* event) {
    // While a cell is being edited, characters belong to its editor and must not open charts.
    if (fEditMode) return false;
    const Qt::KeyboardModifiers mods = event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (mods != Qt::NoModifier) return false;
    if (event->key() == Qt::Key_Escape) {
        if (!fClassic && fCameFromClassic)
            SetClassicMenu(true);
        else
            close();
        return true;
    }
    const QString text = event->text();
    if (text.size() != 1) return false;
    const QChar c = text[0];
    // Only 1 to 9 and ASCII letters run charts; 0 does not. The limit of 128 is needed because
    // isLetter() also accepts accented and other non-Latin letters.
    const bool chartKey =
        (c >= QLatin1Char('1') && c <= QLatin1Char('9')) || (c.isLetter() && c.unicode() < 128);
    if (!chartKey) return false;
    // Ballsets are typed as letters in their column.
    if (HistGrid->hasFocus() && HistGrid->KindOf(HistGrid->Col()) == ctBallSet) return false;
    RunChart(c.toUpper());
    return true;
}

// ---- Messages --------------------------------------------------------------------------------------------

void TEvzeltMainForm::FavoritesChanged(bool own) {
    LogFmt(QStringLiteral("Evzelt.Main FavoritesChanged message from %s."),
           {own ? QStringLiteral("Evzelt - ignored") : QStringLiteral("External program")});
    if (own) return;
    if (favoritesForwarder() && favoritesForwarder()())
        Log(QStringLiteral("Evzelt.Main FavoritesChanged received ==> sent to fmOpenHvhform"));
    else
        Log(QStringLiteral("Evzelt.Main hvhOpenform not open - message ignored."));
}

// A minimised window is restored in either view, but the drop-down opens only in the standard one.
// The window is raised and activated first, so that the focus and the list go to the active
// window.
void TEvzeltMainForm::ShowChartPicker() {
    if (isMinimized()) showNormal();
    if (fClassic) return;
    raise();
    activateWindow();
    cbPickChart->setFocus();
    cbPickChart->showPopup();
}

// The dimmer appears only when no chart is open, but is hidden whatever the chart count is by
// then. Testing the count again on closing could leave it on screen if a chart was opened
// meanwhile.
void TEvzeltMainForm::ModalChanged(bool begins) {
    auto* dimmer = findChild<Tdimmerform*>();
    if (!dimmer || !isVisible()) return;
    tConfigData* cfg = ConfigData();
    if (begins && cfg && cfg->OpenChartCount() == 0)
        dimmer->ShowOverMainForm();
    else if (!begins && dimmer->isVisible())
        dimmer->hide();
}

// Installs the window's event preview and the receiver of the other programs' announcements.
void TEvzeltMainForm::installMessageHandling() {
    auto* filter = new tMainFormFilter(this);
    fFilter = filter;
    qApp->installEventFilter(filter);
    pnStatus->installEventFilter(filter);
    // Without mouse tracking Qt reports moves only while a button is held down, and
    // UpdateStatusHint would not follow the pointer.
    pnStatus->setMouseTracking(true);
    auto* listener = new platform::AnnouncementListener(this);
    // The listener reports announcements of other programs and our own through separate signals.
    // Both lead to FavoritesChanged, with the flag telling them apart; names other than the
    // favorites one are ignored.
    connect(listener, &platform::AnnouncementListener::announced, this,
            [this](const QString& name, const QString&) {
                if (name == QLatin1String(kFavoritesChanged)) FavoritesChanged(false);
            });
    connect(listener, &platform::AnnouncementListener::announcedByUs, this, [this](const QString& name) {
        if (name == QLatin1String(kFavoritesChanged)) FavoritesChanged(true);
    });
}
