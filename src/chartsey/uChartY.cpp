/*
 * Works out odds as all possible tickets divided by the tickets that match in a given way, both
 * counted as products of combinations in checked 64-bit arithmetic. CalcOdds settles the totals
 * first and leaves the table empty when they are unusable. It then fills rows from K matches down
 * to 0 in one of three branches: powerballs, bonus numbers alone, or neither. A row whose product
 * fails or is 0 still appears, with a substitute text or zero odds. OddsHint reads finished row
 * texts back, so its replacements depend on the labels built here.
 */
#include "uChartY.h"

#include "Fmt.h"
#include "TarqNumbers.h"
#include "uBitsRay.h"

#include <initializer_list>
#include <limits>
#include <optional>

const QString tChartYStats::kBlank = QStringLiteral("      ");

namespace {

// The product of the factors, or nothing when it leaves the signed 64-bit range (or a factor does).
std::optional<std::int64_t> product(std::initializer_list<int> pairs) {
    // Factors come as n, k pairs: {6, 5, 43, 1} gives C(6, 5) x C(43, 1) = 258. A factor that
    // overflows ends the product even when a later one would be 0.
    std::int64_t r = 1;
    const int* p = pairs.begin();
    for (; p + 1 < pairs.end(); p += 2) {
        std::int64_t c = 0;
        try {
            c = tChartYStats::Ways(p[0], p[1]);
        } catch (const EIntOverflow&) {
            return std::nullopt;
        }
        // A value too large even for a real product comes back as 0 for k <= n: a failure too.
        if (c == 0 && p[1] >= 0 && p[0] >= p[1]) return std::nullopt;
        if (__builtin_mul_overflow(r, c, &r)) return std::nullopt;
    }
    return r;
}

// ways must be above 0, which the callers test first: 13,983,816 tickets over 258 ways give
// 54,200.84.
QString oddsText(long double total, std::int64_t ways) {
    return Fmt(QStringLiteral("%.2n"), {double(total / (long double)ways)}) + tChartYStats::kBlank;
}

QString pbText(int p) {
    return p == 1   ? QStringLiteral("+ pb")
           : p == 0 ? QStringLiteral(" - pb")
                    : Fmt(QStringLiteral("+ %dpb"), {p});
}

QString bonusText(int b) {
    return b == 1   ? QStringLiteral("+ B")
           : b == 0 ? QStringLiteral(" - B")
                    : Fmt(QStringLiteral("+ %dB"), {b});
}

} // namespace

std::int64_t tChartYStats::Ways(int n, int k) {
    if (k < 0) return 0;
    // Tested before n < k, so taking nothing is one way even from an empty pool. A game with PB =
    // 0 and PP = 0 thus keeps a total equal to base.
    if (k == 0) return 1;
    if (n < k) return 0;
    return CombinationsGuarded(n, k);
}

void tChartYStats::CalcOdds(const tOddsGame& g) {
    m_rows.clear();
    m_message.clear();
    const int K = g.BetSize, P = g.PoolSize, D = g.DrawSize, B = g.Bonus, PB = g.Powerballs,
              PP = g.PbPoolSize;
    const std::int64_t base = product({P, K}).value_or(0);
    if (base <= 0) return;
    const std::optional<std::int64_t> total = product({P, K, PP, PB});
    if (!total) {
        m_message = QStringLiteral("The odds of this game pass 18 quintillion and cannot be shown.");
        return;
    }
    // No powerball draw can come from a pool smaller than it: nothing can be matched.
    if (*total <= 0) return;

    auto add = [this](int m, const QString& what, const QString& odds) {
        m_rows.push_back({Fmt(QStringLiteral("%s%d %s"), {kBlank, m, what}), odds});
    };
    for (int m = K; m >= 0; --m) {
        if (PB > 0) {
            for (int p = PB; p >= 0; --p) {
                for (int b = B; b >= 1; --b) {
                    // Main and bonus matches share the K numbers of the bet: with K = 6, m = 6
                    // leaves no room for a bonus row.
                    if (m + b > K) continue;
                    // The other K - m - b numbers of the bet come from the P - D - B numbers not
                    // drawn at all, and the PB - p wrong powerballs from the PP - PB others.
                    const auto ways = product({B, b, D, m, P - D - B, K - m - b, PB, p, PP - PB, PB - p});
                    add(m, bonusText(b) + QLatin1Char(' ') + pbText(p),
                        ways && *ways > 0 ? oddsText(*total, *ways) : QStringLiteral("0") + kBlank);
                }
                // Here all P - D numbers outside the main draw form one pool, bonus numbers
                // included.
                const auto ways = product({D, m, P - D, K - m, PB, p, PP - PB, PB - p});
                add(m, pbText(p),
                    !ways        ? QStringLiteral("Out of bounds")
                    : *ways == 0 ? QStringLiteral("0")
                                 : oddsText(*total, *ways));
            }
        } else if (B > 0) {
            for (int b = B; b >= 0; --b) {
                if (m + b > K) continue;
                const auto ways = product({B, b, D, m, P - D - B, K - m - b});
                add(m, bonusText(b),
                    ways && *ways > 0 ? oddsText(base, *ways) : QStringLiteral("Out of bounds"));
            }
        } else {
            const auto ways = product({D, m, P - D, K - m});
            // A bet can be larger than the draw: with K = 7 and D = 6, m = 7 has C(6, 7) = 0 ways,
            // and the row shows zero odds where a division by 0 would stand.
            const long double odds = ways && *ways > 0 ? (long double)base / (long double)*ways : 0;
            m_rows.push_back({Fmt(QStringLiteral("%s%d"), {kBlank, m}),
                              Fmt(QStringLiteral("%.2n"), {double(odds)}) + kBlank});
        }
    }
}

QString tChartYStats::OddsHint(const QString& match, const QString& odds) {
    const double read = ParseLooseFloat(odds);
    // The limit and the NaN test come before the cast, which is undefined for values outside 64
    // bits. The cast drops the fraction, so 56.66 counts as 56.
    const std::int64_t v = read >= 9.2e18 || read != read ? 0 : static_cast<std::int64_t>(read);
    if (v == 0) return QStringLiteral("Invalid range beyond 18 quintillion.");
    const QString count = v > 999999 ? LargeCountText(v) : FormatInteger(std::int32_t(v));
    QString label = match.trimmed();
    // Each "+" in turn: the first becomes "with ", the later ones "and ".
    for (qsizetype i = label.indexOf(u'+'); i >= 0; i = label.indexOf(u'+', i))
        label.replace(
            i, 1, label.contains(QStringLiteral("with")) ? QStringLiteral("and ") : QStringLiteral("with "));
    label.replace(QLatin1Char('-'), QStringLiteral("without "));
    // The search is case-sensitive, so it finds the bonus "B" and passes over "pb".
    if (const qsizetype b = label.indexOf(u'B'); b >= 0) label.replace(b, 1, QStringLiteral("Bonus "));
    if (const qsizetype pb = label.indexOf(QStringLiteral("pb")); pb >= 0)
        label.replace(pb, 2, QStringLiteral("Powerball "));
    return Fmt(QStringLiteral("Odds of matching %s are 1 in %s."), {label, count});
}

QString tChartYStats::PrintNote(const tOddsGame& g) {
    QString note =
        Fmt(QStringLiteral("Odds for: Pick %d of %d numbers%s drawn from %d numbers"),
            {g.BetSize, g.DrawSize, g.Bonus > 0 ? Fmt(QStringLiteral(" and %d bonus"), {g.Bonus}) : QString(),
             g.PoolSize});
    if (g.Powerballs > 0 && g.PbPoolSize > 0)
        note += QStringLiteral("\n") + Fmt(QStringLiteral("and %d number%s drawn from %d powerballs."),
                                           {g.Powerballs, PluralS(g.Powerballs), g.PbPoolSize});
    else
        note += QStringLiteral(".");
    return note;
}
