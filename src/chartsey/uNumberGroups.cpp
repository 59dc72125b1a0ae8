// Chart E's number groups.
#include "uNumberGroups.h"

#include "Fmt.h"
#include "cnfigini.h"
#include "fmCustNG.h"
#include "hvhu.h"

#include <QAction>
#include <QMenu>
#include <algorithm>

namespace {

const QString kCustomCaption = QStringLiteral("Use Custom Group");

// Ends that rise strictly from at least 1 and end at highest; anything else is not a layout of 1..highest.
bool validEnds(const tIntArray& ends, int highest) {
    // The empty test must come first, as back() and front() need an element. For a highest of 49
    // the ends 10, 20, 30, 49 pass, while 10, 10, 49 fail. GroupOfNumber's binary search relies on
    // the rising order.
    if (ends.empty() || ends.back() != highest || ends.front() < 1) return false;
    return std::adjacent_find(ends.begin(), ends.end(), [](int a, int b) { return b <= a; }) == ends.end();
}

tIntArray endsFromText(const QString& text) {
    try {
        return TextToIntArray(text);
    } catch (const std::exception&) {
        return {}; // a number beyond 32 bits: a damaged list
    }
}

// A run of drawings under one structure of the game and the highest number they could draw.
struct tPoolSpan {
    int first;
    int last;
    int highest;
};

// The drawings a..b split where the game's structure changes: structures follow the drawings' dates, so
// each run ends where a binary search finds the structure's last drawing. A handful of runs at most.
std::vector<tPoolSpan> poolSpans(const tHvh& h, int a, int b) {
    std::vector<tPoolSpan> spans;
    while (a <= b) {
        const int k = h.StructureAt(a);
        int lo = a, hi = b;
        while (lo < hi) {
            // Rounded up so that the search ends: with lo = 4 and hi = 5 a middle of 4 would set
            // lo to 4 again and loop forever.
            const int mid = lo + (hi - lo + 1) / 2;
            if (h.StructureAt(mid) == k)
                lo = mid;
            else
                hi = mid - 1;
        }
        spans.push_back({a, lo, h.HighestNumberAt(a)});
        a = lo + 1;
    }
    return spans;
}

} // namespace

void ClearNumberGroups(tNumberGroups& set) {
    set = tNumberGroups{};
}

int DefaultGroupSize(int highest) {
    // The remainder is the outer loop, so a closer fit beats a larger size. 49 gives 7, an exact
    // fit, although 12 leaves only 1 over; 47 has no exact fit and gives 12, which falls short by
    // 1.
    for (int i = 0; i <= 3; ++i)
        for (int n = 13; n >= 4; --n) {
            // The group count is rounded up, and two groups are too few: 24 skips 12 and takes 8,
            // which makes three.
            if ((highest + n - 1) / n <= 2) continue;
            const int rest = highest % n;
            if (i == 0 ? rest == 0 : (rest == i || rest == n - i)) return n;
        }
    // Only a highest of 8 or less gets here: above that, size 4 makes at least three groups and
    // leaves a remainder of 0 to 3, which one of the passes accepts.
    return std::min(highest, 10);
}

void BuildGroupMenu(tNumberGroups& set) {
    const int h = set.HighestNumber;
    set.DefaultSize = DefaultGroupSize(h);
    QMenu* menu = set.Menu;
    if (!menu) return;
    QList<QAction*> items = menu->actions();
    if (items.isEmpty()) {
        QAction* first = menu->addAction(QStringLiteral("Default"));
        first->setData(0);
        items = {first};
    }
    for (qsizetype i = 1; i < items.size(); ++i) {
        menu->removeAction(items[i]);
        // removeAction only detaches an item, so it is deleted as well. Pointers to menu items
        // other than the first do not survive a rebuild.
        delete items[i];
    }
    // n counts the groups and h / n is the size kept as data. For 49 this offers 49 groups of 1
    // and 7 groups of 7; one group of everything is left out.
    for (int n = h; n >= 2; --n)
        if (h % n == 0)
            menu->addAction(Fmt(QStringLiteral("%d Groups each with %d numbers."), {n, h / n}))->setData(h / n);
    // pmGroupsizeItemclick knows this item by its last place, not by the -1, so nothing may be
    // added after it.
    menu->addAction(kCustomCaption)->setData(-1);
}

void BuildEqualGroups(tNumberGroups& set) {
    set.Ends.clear();
    if (set.GroupSize <= 0 || set.HighestNumber <= 0) return;
    // Rounded up so that a rest gets its own group: 49 numbers in tens make 5 groups with the ends
    // 10, 20, 30, 40, 49, the last one capped by the min below.
    const int count = (set.HighestNumber + set.GroupSize - 1) / set.GroupSize;
    for (int i = 0; i < count; ++i)
        set.Ends.push_back(std::min(set.GroupSize * (i + 1), set.HighestNumber));
}

int LargestGroupSize(const tNumberGroups& set) {
    int largest = 0;
    for (int g = 0; g < GroupCount(set); ++g)
        largest = std::max(largest, GroupSizeOf(set, g));
    return largest;
}

void InitNumberGroups(tNumberGroups& set, int highest, int savedSize, QMenu* menu, const QString& savedList) {
    ClearNumberGroups(set);
    set.HighestNumber = highest;
    set.Menu = menu;
    // Needs HighestNumber and Menu, and sets the DefaultSize that the fallback below takes, so it
    // stands between them.
    BuildGroupMenu(set);
    set.Ends = endsFromText(savedList);
    if (!validEnds(set.Ends, highest)) set.Ends.clear();
    // The saved size only tells whether to use the saved ends; its value is not taken over. Ends
    // of 10, 20, 30, 49 give a GroupSize of 19, the length of 31..49, whatever size was saved.
    if (savedSize != 0 && !set.Ends.empty()) {
        set.GroupSize = LargestGroupSize(set);
        if (GroupCount(set) * set.GroupSize < set.HighestNumber) BuildEqualGroups(set);
    } else {
        set.GroupSize = set.DefaultSize;
        BuildEqualGroups(set);
    }
}

int GroupCount(const tNumberGroups& set) {
    return static_cast<int>(set.Ends.size());
}

int GroupStart(const tNumberGroups& set, int g) {
    // Only the low side is checked: with groups present, g may be at most GroupCount, where the
    // result is one past the last number.
    return g <= 0 ? 1 : set.Ends[std::size_t(g - 1)] + 1;
}

int GroupSizeOf(const tNumberGroups& set, int g) {
    if (g < 0 || g >= GroupCount(set)) return 0;
    return set.Ends[std::size_t(g)] - GroupStart(set, g) + 1;
}

int GroupOfNumber(const tNumberGroups& set, int n) {
    if (n < 1) return -1;
    // Finds the first end not below n: with the ends 10, 20, 30, 49, number 20 is in group 1, 21
    // in group 2, and 50 in none.
    const auto it = std::lower_bound(set.Ends.begin(), set.Ends.end(), n);
    return it == set.Ends.end() ? -1 : static_cast<int>(it - set.Ends.begin());
}

QString GroupLabel(const tNumberGroups& set, int g, const QString& separator) {
    if (g < 0 || g >= GroupCount(set)) return {};
    return Fmt(QStringLiteral("%.2d%s%.2d"),
               {GroupStart(set, g), separator.isEmpty() ? QStringLiteral("-") : separator, set.Ends[std::size_t(g)]});
}

// --- Chart E's two sets ---

void tChartEGroups::Load(const tHvh& h, const tConfig& cfg, const QString& section, QMenu* pmGroupSize,
                         QMenu* pmPBGroupSize) {
    Clear();
    // The main numbers' own highest, whatever the bonus mode: in bonus-only mode the range's highest
    // number is the bonus pool's.
    InitNumberGroups(Main, h.RangeMainMax(), cfg.GetInteger(section, QString::fromLatin1(kSizeKey), 0),
                     pmGroupSize, cfg.GetString(section, QString::fromLatin1(kListKey), QString()));
    if (h.HasSeparateBonusPool()) {
        const int highest = h.RangeBonusMax();
        // Read with the default it is written with: a size equal to it is stored as no key at all.
        InitNumberGroups(Bonus, highest,
                         cfg.GetInteger(section, QString::fromLatin1(kBonusSizeKey), DefaultGroupSize(highest)),
                         pmPBGroupSize, cfg.GetString(section, QString::fromLatin1(kBonusListKey), QString()));
    }
    // Comes last because it tests whether the bonus set has groups and captions the menu item made
    // by the builds above.
    ChooseCurrent(h);
}

void tChartEGroups::Save(const tHvh& h, tConfig& cfg, const QString& section) const {
    cfg.SetInteger(section, QString::fromLatin1(kSizeKey), Main.GroupSize, 0);
    cfg.SetString(section, QString::fromLatin1(kListKey), IntArrayToText(Main.Ends), QString());
    if (h.HasSeparateBonusPool()) {
        // The default has to equal the one Load reads with. A size equal to it leaves no key, and
        // Load then gets that nonzero default back, so the saved ends are still used.
        cfg.SetInteger(section, QString::fromLatin1(kBonusSizeKey), Bonus.GroupSize, Bonus.DefaultSize);
        cfg.SetString(section, QString::fromLatin1(kBonusListKey), IntArrayToText(Bonus.Ends), QString());
    }
    cfg.SetModified(true);
}

void tChartEGroups::Clear() {
    ClearNumberGroups(Main);
    ClearNumberGroups(Bonus);
    m_bonusCurrent = false;
}

void tChartEGroups::ChooseCurrent(const tHvh& h) {
    // A bonus set without groups is passed over, and the main set stays current.
    m_bonusCurrent = h.HasSeparateBonusPool() && h.BonusMode() == bmBonusOnly && !Bonus.Ends.empty();
    if (Main.Menu && !Main.Menu->actions().isEmpty())
        Main.Menu->actions().first()->setText(
            Fmt(QStringLiteral("Set Group size to default = %d"), {Current().DefaultSize}));
}

QString tChartEGroups::GroupLabel(int g, const QString& separator) const {
    return ::GroupLabel(Current(), g, separator);
}

std::vector<int> tChartEGroups::GroupCountsOfDrawing(const tHvh& h, int i) const {
    const tNumberGroups& set = Current();
    // Sized before the range test, so a drawing outside the range still gives one zero per group.
    std::vector<int> counts(set.Ends.size(), 0);
    if (i < h.RangeFirst() || i > h.RangeLast() || i < 1 || i > h.DrawingCount()) return counts;
    const int highest = h.RangeHighestNumber();
    const auto [p1, p2] = h.AnalysedPositions();
    const std::uint8_t* numbers = h.DrawingRecord(i) + hvhrec::Numbers;
    for (int p = p1; p <= p2; ++p) {
        const int n = numbers[p - 1];
        if (n == 0 || n > highest) continue;
        const int g = GroupOfNumber(set, n);
        if (g >= 0) ++counts[std::size_t(g)];
    }
    return counts;
}

double tChartEGroups::ExpectedPerDrawing(const tHvh& h, int g) const {
    const tNumberGroups& set = Current();
    if (set.HighestNumber <= 0) return 0;
    // The conversion to double comes first, or the division would drop the fraction: a group of 10
    // with 6 numbers analysed out of 49 expects 60 / 49, about 1.22 hits.
    return double(GroupSizeOf(set, g)) * h.NumbersAnalysed() / set.HighestNumber;
}

double tChartEGroups::ExpectedInWindow(const tHvh& h, int windowLength, int g) const {
    const double plain = ExpectedPerDrawing(h, g) * windowLength;
    const tNumberGroups& set = Current();
    const int first = std::max(1, h.RangeFirst()), last = std::min(h.RangeLast(), h.DrawingCount());
    // Past this test g is a real group, the window has at least one drawing and the range is not
    // empty, so the index into Ends and spans.front() below are valid.
    if (plain <= 0 || last < first) return plain;
    // The window's drawings are the newest of the range. Where the game's pool changed within them, each
    // number is expected only in the drawings that could draw it, at that drawing's odds.
    const int start = std::max(first, last - windowLength + 1);
    const std::vector<tPoolSpan> spans = poolSpans(h, start, last);
    const bool onePool = std::all_of(spans.begin(), spans.end(),
                                     [&](const tPoolSpan& s) { return s.highest == set.HighestNumber; });
    // A span with no highest number would mean a division by 0, so the plain figure is used for
    // the whole window.
    if (onePool || std::any_of(spans.begin(), spans.end(), [](const tPoolSpan& s) { return s.highest <= 0; }))
        return plain;
    const int lowest = GroupStart(set, g), highest = set.Ends[std::size_t(g)];
    const auto perDrawing = [&](const tPoolSpan& s) {
        // For the group 41..49, a pool of 45 leaves 5 drawable numbers and a pool of 40 leaves
        // none.
        const int drawable = std::max(0, std::min(highest, s.highest) - lowest + 1);
        return double(drawable) * h.NumbersAnalysed() / s.highest;
    };
    double sum = 0;
    // With 6 numbers analysed, the group 41..49 over 60 drawings from 45 and 40 from 49 expects 40
    // + 44.08 = 84.08 hits, where the plain figure for 100 drawings is 110.2.
    for (const tPoolSpan& s : spans) sum += perDrawing(s) * (s.last - s.first + 1);
    // A window longer than the range counts its missing drawings as the range's first one.
    sum += perDrawing(spans.front()) * std::max(0, windowLength - (last - start + 1));
    return sum;
}

double tChartEGroups::ExpectedPerGroup(const tHvh& h) const {
    const tNumberGroups& set = Current();
    if (set.HighestNumber <= 0) return 0;
    // In a custom layout GroupSize is the largest group, so the result is that group's expectation
    // and not an average.
    return double(h.NumbersAnalysed()) * set.GroupSize / set.HighestNumber;
}

bool tChartEGroups::pmGroupsizeItemclick(const tHvh& h, QAction* item, QWidget* chart) {
    tNumberGroups& set = Current();
    if (!set.Menu || !item) return false;
    const QList<QAction*> items = set.Menu->actions();
    const qsizetype index = items.indexOf(item);
    if (index < 0) return false;
    if (index == items.size() - 1) {
        // The dialog works on a copy, so cancelling it leaves the set as it was.
        tIntArray ends = set.Ends;
        if (!ExecuteCustomGroups(chart, h, ends)) return false;
        if (ends.empty()) {
            set.GroupSize = set.DefaultSize;
            BuildEqualGroups(set);
        } else {
            set.Ends = ends;
            set.GroupSize = LargestGroupSize(set);
        }
    } else {
        // The first item's own data is 0, a size for which BuildEqualGroups would leave no groups,
        // so the default size is taken instead.
        set.GroupSize = index == 0 ? set.DefaultSize : item->data().toInt();
        BuildEqualGroups(set);
    }
    return true;
}

void tChartEGroups::SetGroupSize(int size) {
    tNumberGroups& set = Current();
    // The inner max keeps the upper bound at 1 or more, as clamp requires it not to be below the
    // lower one. A custom layout is replaced by equal groups here.
    set.GroupSize = std::clamp(size, 1, std::max(set.HighestNumber, 1));
    BuildEqualGroups(set);
}
