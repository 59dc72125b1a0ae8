// Chart I: the odd/even twin of chart H.
#pragma once

#include "fmChartH.h"

class TChartI : public TBiasChart {
    Q_OBJECT
public:
    TChartI();
    int OddCount(int drawing, int count) const { return Stats().Counts(drawing, count).first; }
    int ExpectedOdd() const { return ExpectedSide(); }
    void FormCreate() override;
    void FormDestroy() override;
};

extern TChartI* ChartIForm;
