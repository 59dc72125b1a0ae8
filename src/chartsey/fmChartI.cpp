/*
 * Sets up the odd/even bias chart by giving TBiasChart a table of captions, formats and key words,
 * and keeps a global pointer to the open form for code that needs to reach it.
 */
#include "fmChartI.h"

#include "uChartSet.h"

TChartI* ChartIForm = nullptr;

namespace {

const tChartRegistration registration(18, [] { return new TChartI; });

const tBiasChartWords kOddEven = {tBiasStats::bkOddEven,
                                  18,
                                  'I',
                                  {"chart_i", "chart_i1", "chart_i2"},
                                  {"I. Pessaly\u2122", "I1. Odd/Even Summary/Projection", "I2. %d-Draw Bias History"},
                                  "i_InLast",
                                  "oePattern",
                                  "\"o /e \"",
                                  "ODD",
                                  "EVEN",
                                  "odd",
                                  "even",
                                  "Odd",
                                  "Even",
                                  "o",
                                  "e",
                                  "%d",
                                  "%d / %d",
                                  "99/99/9999o#",
                                  "ODD/EVEN"};

} // namespace

TChartI::TChartI() : TBiasChart(kOddEven) {}

void TChartI::FormCreate() {
    // Set before the base creation runs, so code reached from there can already use ChartIForm.
    ChartIForm = this;
    TBiasChart::FormCreate();
}

void TChartI::FormDestroy() {
    if (ChartIForm == this) ChartIForm = nullptr;
    TBiasChart::FormDestroy();
}
