// The chart registry and its registration table.
#include "uChartSet.h"

#include "CoreMessage.h"
#include "DialogService.h"
#include "fmChart.h"
#include "hvhu.h"
#include "uLogging.h"

#include <algorithm>
#include <memory>

namespace {

std::array<tChartClass, 36>& classTable() {
    static std::array<tChartClass, 36> table;
    return table;
}

std::function<void(QWidget*)>& mainRefresh() {
    static std::function<void(QWidget*)> refresh;
    return refresh;
}

// The caption of the registry's messages.
const QString kCaption = QStringLiteral("Open Chart");

} // namespace

bool ChartNumberTakesClass(int number) {
    return (number >= 3 && number <= 21) || number == 23 || number == 25 || (number >= 31 && number <= 34);
}

bool RegisterChartClass(int number, tChartClass cls) {
    if (!ChartNumberTakesClass(number)) return false;
    classTable()[std::size_t(number)] = std::move(cls);
    return true;
}

void UnregisterChartClass(int number) {
    if (number >= 0 && number < 36) classTable()[std::size_t(number)] = nullptr;
}

tChartClass ChartClassOf(int number) {
    return number >= 0 && number < 36 ? classTable()[std::size_t(number)] : tChartClass();
}

tChartSet::tChartSet() = default;

tChartSet::~tChartSet() {
    CloseAll();
}

bool tChartSet::IsOpen(int number) const {
    return Form(number) != nullptr;
}

int tChartSet::OpenCount() const {
    int n = 0;
    for (const auto& f : Forms)
        if (f) ++n;
    return n;
}

TChartForm* tChartSet::Form(int number) const {
    return number >= 0 && number < 36 ? Forms[std::size_t(number)].data() : nullptr;
}

void tChartSet::Add(TChartForm* form) {
    if (form && form->Tag() >= 0 && form->Tag() < 36) Forms[std::size_t(form->Tag())] = form;
}

void tChartSet::Remove(QWidget* form) {
    for (auto& f : Forms)
        if (f && f.data() == form) f = nullptr;
}

void tChartSet::OpenChart(QWidget* mainForm, int number) {
    const tChartClass cls = ChartClassOf(number);
    if (!cls) {
        ui::dialogs().information(kCaption,
                                  QStringLiteral("Chart %1 is not done yet.").arg(ChartLetter(number)));
        return;
    }
    if (TChartForm* open = Form(number)) {
        if (open->isMinimized()) open->showNormal();
        open->raise();
        open->activateWindow();
        return;
    }
    std::unique_ptr<TChartForm> form;
    try {
        form.reset(cls());
        if (form) {
            form->FormCreate();
            form->InitChart(mainForm, number);
        }
    } catch (const std::exception& e) {
        LogFmt(QStringLiteral("Chart %s creation: %s"), {ChartLetter(number), QString::fromUtf8(e.what())});
        if (form) form->Teardown();
        form.reset();
    }
    if (!form) {
        ui::dialogs().error(kCaption, QStringLiteral("Chart creation failed for chart %1.").arg(number));
        return;
    }
    TChartForm* shown = form.release();
    Add(shown);
    shown->show();
}

void tChartSet::RecalcAll() {
    for (std::size_t n = 0; n < Forms.size(); ++n) {
        TChartForm* f = Forms[n].data();
        if (!f) continue;
        f->Recalc();
        f->UpdateRangeCaption();
    }
}

void tChartSet::CloseAll() {
    for (auto& slot : Forms) {
        TChartForm* f = slot.data();
        if (!f) continue;
        // The slot empties first, so the form's own removal finds nothing left to do.
        slot = nullptr;
        // Given back here as well: while the registry itself goes, the form can no longer reach it.
        ReleaseBonusMode(f);
        // A chart that refuses to close is busy with work of its own further down the stack (chart 9's
        // search runs inside its own message processing, which may have called this). Deleting it would
        // free it under that work: it is torn down and hidden now and deletes itself once the work returns.
        const bool busy = !f->FormCloseQuery();
        f->Teardown();
        if (busy)
            f->hide();
        else
            delete f;
    }
}

int tChartSet::UserBonusMode(const tHvh& history) const {
    return !fForcing.empty() && fForcedHistory == &history ? fUserBonusMode : int(history.BonusMode());
}

bool tChartSet::ForcesBonusMode(const TChartForm* form) const {
    return std::find(fForcing.begin(), fForcing.end(), form) != fForcing.end();
}

void tChartSet::ForceBonusMode(TChartForm* form, int mode) {
    tHvh* h = form ? form->History() : nullptr;
    if (!h) return;
    // Another history than the forcing charts' own: those charts are gone with it, their claim too.
    if (fForcedHistory != h) fForcing.clear();
    if (fForcing.empty()) {
        fForcedHistory = h;
        fUserBonusMode = int(h->BonusMode());
    }
    if (!ForcesBonusMode(form)) fForcing.push_back(form);
    form->SetBonusMode(mode);
}

void tChartSet::ReleaseBonusMode(TChartForm* form) {
    const auto it = std::find(fForcing.begin(), fForcing.end(), form);
    if (it == fForcing.end()) return;
    fForcing.erase(it);
    if (!fForcing.empty() || !fForcedHistory) return;
    if (int(fForcedHistory->BonusMode()) != fUserBonusMode)
        fForcedHistory->SetBonusMode(tBonusMode(fUserBonusMode));
    fForcedHistory = nullptr;
}

void tChartSet::KeepUserBonusMode(const tHvh& history, int mode) {
    if (!fForcing.empty() && fForcedHistory == &history) fUserBonusMode = mode;
}

tChartSet* ChartSet() {
    tConfigData* cfg = ConfigData();
    return cfg ? dynamic_cast<tChartSet*>(cfg->Charts.get()) : nullptr;
}

void InstallChartSet(std::function<void(QWidget*)> refreshMainForm) {
    mainRefresh() = std::move(refreshMainForm);
    SetChartSetFactory([] { return std::make_unique<tChartSet>(); });
}

void RefreshMainForm(QWidget* mainForm) {
    if (mainForm && mainRefresh()) mainRefresh()(mainForm);
}
