// The chart registry: chart numbers to chart classes, at most one open form per chart, recomputation of
// every open chart after a range change, and closing them all. Chart folders add their classes to the
// registration table; the registry itself names no chart.
#pragma once

#include "uData.h"

#include <QPointer>
#include <QString>
#include <array>
#include <functional>

class TChartForm;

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
    void CloseAll() override;

private:
    std::array<QPointer<TChartForm>, 36> Forms;
};

// Installs the registry factory in the settings layer and how a chart refreshes the main window after a
// range change (the main window's own refresh, which this layer cannot name).
void InstallChartSet(std::function<void(QWidget* mainForm)> refreshMainForm);
void RefreshMainForm(QWidget* mainForm);
