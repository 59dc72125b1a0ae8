// Chart N's counts by zodiac sign.
#include "uChartN.h"

#include "hvhu.h"
#include "uRuntimeFilters.h"

#include <QLocale>
#include <algorithm>
#include <numeric>

namespace {

// Slot 0 of each row is kept for drawings without a date, so sign s indexes directly: number 7
// under sign 3 is at 7 * 13 + 3 = 94.
constexpr int kStride = tChartNStats::kSigns + 1;

// The sign of every packed month and day (month in bits 5..8, day in bits 0..4), from the run-time filters'
// table; 0 for no date.
struct tSignTable {
    // Nine bits of month and day give 512 entries, so a masked date can't index outside. March 5
    // is at 3 * 32 + 5 = 101; entries that are no month and day stay 0.
    std::array<std::uint8_t, 512> sign{};
    tSignTable() {
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= 31; ++d) sign[std::size_t(m * 32 + d)] = std::uint8_t(rtf::AstroIndex(m, d));
    }
};

// Built on the first call and shared by later ones, so the counting loop needs one array read per
// drawing instead of a call.
const tSignTable& signTable() {
    static const tSignTable table;
    return table;
}

} // namespace

// Only one turn is undone: 13 becomes 1 and 0 becomes 12, while 25 becomes 13 and is clamped to
// 12.
int tChartNStats::WrapSign(int s) {
    if (s < 1) s += 12;
    if (s > 12) s -= 12;
    return std::clamp(s, 1, 12);
}

QString tChartNStats::SignName(int s) {
    return rtf::AstroName(WrapSign(s));
}

// The start is packed with the day in the low 8 bits and the month above them.
int tChartNStats::SignStartDay(int s) {
    return rtf::AstroStart(WrapSign(s)) & 255;
}

int tChartNStats::SignStartMonth(int s) {
    return rtf::AstroStart(WrapSign(s)) >> 8;
}

QString tChartNStats::SignMonthName(int s) {
    return QLocale::system().monthName(SignStartMonth(s), QLocale::LongFormat);
}

// For sign 12, s + 1 wraps to sign 1. The end day is a plain subtraction within the next sign's
// start month, so it relies on no sign starting on the 1st.
QString tChartNStats::PeriodText(int s) {
    return QStringLiteral("%1 %2 to %3 %4")
        .arg(SignMonthName(s))
        .arg(SignStartDay(s))
        .arg(SignMonthName(s + 1))
        .arg(SignStartDay(s + 1) - 1);
}

int tChartNStats::SignOf(int month, int day) {
    return rtf::AstroIndex(month, day);
}

int tChartNStats::SignTotal(int s) const {
    return s >= 1 && s <= kSigns ? m_signTotal[std::size_t(s)] : 0;
}

int tChartNStats::Hits(int n, int s) const {
    if (n < 1 || n > kMaxNumber || s < 1 || s > kSigns) return 0;
    return m_hits[std::size_t(n * kStride + s)];
}

void tChartNStats::Recalc(const tHvh& h) {
    m_signTotal.fill(0);
    std::fill(m_hits.begin(), m_hits.end(), 0);
    // Says that the history has drawings, not that the range does: with an empty range it is true
    // and the counts stay zero.
    m_computed = h.IsLoaded() && h.DrawingCount() > 0;
    if (!m_computed) return;
    const int first = std::max(1, h.RangeFirst());
    const int last = std::min(h.RangeLast(), h.DrawingCount());
    const auto [p1, p2] = h.AnalysedPositions();
    const int positions = p2 - p1 + 1;
    if (first > last || positions <= 0) return;
    const int size = h.RecordSize();
    const std::uint8_t* const signs = signTable().sign.data();
    // Numbers above 99 have no row: they land in a spare row past the table that is dropped.
    std::vector<std::int32_t> hits(256 * kStride, 0);
    const std::uint8_t* rec = h.DrawingRecord(first);
    for (int j = first; j <= last; ++j, rec += size) {
        // The mask drops the bits above the month, so the year plays no part.
        const int s = signs[hvhrec::date(rec) & 511];
        const std::uint8_t* nums = rec + hvhrec::Numbers + p1 - 1;
        // A byte needs no range test here: 255 * 13 + 12 = 3327 is the last of the 3328 slots.
        for (int p = 0; p < positions; ++p) ++hits[std::size_t(nums[p] * kStride + s)];
    }
    // Sign 0 (no date) and number 0 (an empty position) are not counted.
    for (int n = 1; n <= kMaxNumber; ++n)
        for (int s = 1; s <= kSigns; ++s) {
            const std::int32_t v = hits[std::size_t(n * kStride + s)];
            m_hits[std::size_t(n * kStride + s)] = v;
            // Totals count numbers, not drawings: six numbers from 1 to 99 in one drawing add 6 to
            // its sign.
            m_signTotal[std::size_t(s)] += v;
        }
}

std::vector<int> tChartNStats::Order(int column, int direction, int count) const {
    count = std::clamp(count, 0, kMaxNumber);
    std::vector<int> rows(static_cast<std::size_t>(count));
    std::iota(rows.begin(), rows.end(), 1);
    if (column < 1 || column > kSigns) {
        if (direction < 0) std::reverse(rows.begin(), rows.end());
        return rows;
    }
    // The rows start in number order and the comparison itself turns with the direction, so a
    // stable sort keeps the lower number first among ties both ways. Reversing an ascending result
    // would flip the ties.
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        const int ha = Hits(a, column), hb = Hits(b, column);
        return direction < 0 ? ha > hb : ha < hb;
    });
    return rows;
}

// For n outside 1..99 all hits read 0, which leaves the signs in order 1..12.
std::vector<int> tChartNStats::SignOrder(int n, int direction) const {
    std::vector<int> signs(kSigns);
    std::iota(signs.begin(), signs.end(), 1);
    std::stable_sort(signs.begin(), signs.end(), [&](int a, int b) {
        const int ha = Hits(n, a), hb = Hits(n, b);
        return direction < 0 ? ha > hb : ha < hb;
    });
    return signs;
}
