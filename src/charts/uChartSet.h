// The chart registry: chart numbers to chart classes, at most one open form per chart, recomputation of
// every open chart after a range change, and closing them all. Chart folders add their classes to the
// registration table; the registry itself names no chart.
#pragma once

#include "uData.h"

#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <vector>

class TChartForm;
class tHvh;

// Creates a chart form with no owner (its constructor only builds controls); may throw.
using tChartClass = std::function<TChartForm*()>;

// Whether the chart number has a row in the class table (3 to L, N, P and V to Y); no other number ever
// gets a class.
bool ChartNumberTakesClass(int number);
// Puts a class in the registration table; false for a number without a row. A later registration of a
// number replaces the earlier one.
bool RegisterChartClass(int number, tChartClass cls);
// Empties the table row again (tests use it).
void UnregisterChartClass(int number);
tChartClass ChartClassOf(int number);
// Registers at static initialisation: `static const tChartRegistration reg(6, [] { return new TChart6; });`
struct tChartRegistration {
    tChartRegistration(int number, tChartClass cls) { RegisterChartClass(number, std::move(cls)); }
};

class tChartSet : public tChartSetBase {
public:
    tChartSet();
    ~tChartSet() override;

    static QString ChartLetter(int number) { return tConfigData::ChartLetter(number); }
    static int ChartNumber(const QString& letter) { return tConfigData::ChartNumber(letter); }
    bool IsOpen(int number) const override;
    int OpenCount() const override;
    TChartForm* Form(int number) const;
    void Add(TChartForm* form);
    void Remove(QWidget* form) override;
    void OpenChart(QWidget* mainForm, int number) override;
    void RecalcAll() override;
    // Tears down every open chart and deletes it; a chart whose FormCloseQuery refuses (busy further down
    // the stack) is hidden and deletes itself once its work returns.
    void CloseAll() override;

    // ---- Forced bonus modes ----
    // Charts that cannot use the user's bonus mode share one remembered mode: the first chart that forces
    // a mode remembers the history's, the last one to let go gives it back, whatever the closing order.
    // The user's mode: the remembered one while a chart forces its own, else the history's current mode.
    // Charts judge whether to force on this.
    int UserBonusMode(const tHvh& history) const;
    // The form's history takes mode (shown on the form's bonus buttons) until the form lets go.
    void ForceBonusMode(TChartForm* form, int mode);
    // The form lets go; the last form restores the user's mode. Nothing for a form that never forced.
    void ReleaseBonusMode(TChartForm* form);
    bool ForcesBonusMode(const TChartForm* form) const;
    // The user's mode becomes mode (a chart found the bonus buttons hidden by the settings, which puts the
    // history in mode 2 for good), so no later release undoes it.
    void KeepUserBonusMode(const tHvh& history, int mode);

private:
    std::array<QPointer<TChartForm>, 36> Forms;
    std::vector<const TChartForm*> fForcing;
    tHvh* fForcedHistory = nullptr;
    int fUserBonusMode = 0;
};

// The registry of the settings object, nullptr without one.
tChartSet* ChartSet();

// Installs the registry factory in the settings layer and how a chart refreshes the main window after a
// range change (the main window's own refresh, which this layer cannot name).
void InstallChartSet(std::function<void(QWidget* mainForm)> refreshMainForm);
void RefreshMainForm(QWidget* mainForm);
