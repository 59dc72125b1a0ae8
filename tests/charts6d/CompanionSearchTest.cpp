// The companion search against a plain walk of its loops, its method choice, texts, cache and cancel.
#include "CompanionFixture.h"
#include "CoreMessage.h"
#include "TestEnv.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using c9::FakeProgress;
using c9::GameShape;

const GameShape kLotto{"6/49", 6, 0, 49};
const GameShape kBonus{"5/39+1", 5, 1, 39};
const GameShape kKeno{"20/80", 20, 0, 80};

struct Searcher {
    QTemporaryDir dir;
    FakeProgress::Log log;
    int created = 0;
    std::function<void(FakeProgress&)> onMessages;
    bool pauseBox = false;
    tCompanionSearch search;

    explicit Searcher(tHvh& h)
        : search(h, dir.path(), [this]() -> std::unique_ptr<tSearchProgress> {
              ++created;
              auto p = std::make_unique<FakeProgress>(log);
              p->onMessages = onMessages;
              p->pauseWhenDone = pauseBox;
              return p;
          }) {}
};

struct ExactCase {
    const GameShape* game;
    tBonusMode mode;
    int count, first, last;
    int k;
    int best;
};

void PrintTo(const ExactCase& c, std::ostream* os) {
    *os << c.game->name << " drawings " << c.first << ".." << c.last << " k " << c.k << " best " << c.best;
}

std::string caseName(const testing::TestParamInfo<ExactCase>& info) {
    const ExactCase& c = info.param;
    std::string s = std::string(c.game->n == 20 ? "keno"
                                : c.game->b     ? "bonus"
                                                : "lotto") +
                    "_n" + std::to_string(c.last - c.first + 1) + "_k" + std::to_string(c.k) + "_best" +
                    std::to_string(c.best);
    return s;
}

class ExactSearch : public testing::TestWithParam<ExactCase> {};

// Both methods, forced in turn, store the same combinations with the same hits, first drawings and skip
// statistics, in the same order, as the plain loops; a small best count makes the eviction order count.
TEST_P(ExactSearch, MatchesThePlainLoops) {
    const ExactCase& c = GetParam();
    tHvh h;
    c9::makeHistory(h, *c.game, c.count, 1000u * unsigned(c.k) + unsigned(c.best), c.first, c.last, c.mode);
    ASSERT_EQ(h.RangeFirst(), c.first);
    ASSERT_EQ(h.RangeLast(), c.last);
    const int H = h.RangeHighestNumber();
    for (tCompanionMethod method : {tCompanionMethod::Pairwise, tCompanionMethod::Enumeration}) {
        // The plain enumeration tests every drawing against every combination: keep it affordable.
        if (method == tCompanionMethod::Enumeration &&
            double(CombinationsRounded(H, c.k)) * (c.last - c.first + 1) > 2e8)
            continue;
        SCOPED_TRACE(method == tCompanionMethod::Pairwise ? "pairwise" : "enumeration");
        const std::vector<c9::Row> expected = c9::PlainSearch(h, c.k, c.best).run(method);
        Searcher s(h);
        s.search.SetBestCount(c.best);
        s.search.SetMethod(method);
        s.search.SearchCompanions(c.k - 2);
        EXPECT_EQ(s.search.LastMethod(), method);
        EXPECT_FALSE(s.search.LastSearchCancelled());
        const std::vector<c9::Row> got = c9::rowsOf(s.search.Store());
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            ASSERT_EQ(got[i], expected[i]) << "row " << i << " of " << got.size();
        EXPECT_LE(int(got.size()), c.best);
    }
}

std::vector<ExactCase> exactCases() {
    std::vector<ExactCase> cases;
    for (int k = 2; k <= 6; ++k) {
        for (int best : {30, 100000}) {
            cases.push_back({&kLotto, bmNoBonus, 330, 21, k <= 3 ? 320 : 300, k, best});
            cases.push_back({&kBonus, bmIncluded, 260, 5, 250, k, best});
            cases.push_back({&kKeno, bmNoBonus, 110, 3, k <= 3 ? 100 : 60, k, best});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Histories, ExactSearch, testing::ValuesIn(exactCases()), caseName);

struct MethodCase {
    int k, n, N, A, H;
    tCompanionMethod expected;
};

TEST(CompanionSearch, MethodChoice) {
    const MethodCase cases[] = {
        {2, 1000, 6, 6, 49, tCompanionMethod::Enumeration}, // W1 7.5 million, W2 1.2 million
        {3, 5000, 6, 6, 49, tCompanionMethod::Enumeration},
        {4, 5000, 6, 6, 49, tCompanionMethod::Pairwise},   // W1 below W2
        {6, 100000, 6, 6, 49, tCompanionMethod::Pairwise}, // all numbers analysed
        {5, 100000, 20, 20, 80, tCompanionMethod::Enumeration},
        {6, 100000, 20, 20, 80, tCompanionMethod::Pairwise}, // W1 >= W2, but numbers above 60 and k 6
        {6, 100000, 20, 20, 60, tCompanionMethod::Enumeration},
        {2, 1, 6, 6, 49, tCompanionMethod::Pairwise},
    };
    for (const MethodCase& c : cases)
        EXPECT_EQ(tCompanionSearch::ChooseMethod(c.k, c.n, c.N, c.A, c.H), c.expected)
            << "k " << c.k << " n " << c.n << " H " << c.H;
}

TEST(CompanionSearch, TextsOfBothMethods) {
    tHvh h;
    c9::makeHistory(h, kLotto, 1000, 7, 1, 1000, bmNoBonus);
    Searcher s(h);
    s.search.SearchCompanions(0);
    EXPECT_EQ(s.search.LastMethod(), tCompanionMethod::Enumeration);
    EXPECT_EQ(s.log.caption, "Finding Companion 2's");
    EXPECT_EQ(s.log.general, "2-Number Companions");
    EXPECT_EQ(s.log.secondary, "Testing 1,176 comb (15 per draw)");
    EXPECT_EQ(s.log.hint, "To change, Check/Uncheck the box or see File -> Preferences -> Misc.");
    ASSERT_FALSE(s.log.details.isEmpty());
    EXPECT_TRUE(s.log.details.front().startsWith("Combination:  ")) << s.log.details.front().toStdString();
    EXPECT_TRUE(std::is_sorted(s.log.positions.begin(), s.log.positions.end()));
    EXPECT_LE(s.log.positions.back(), 100);
    EXPECT_EQ(s.log.started, 1);

    s.log = {};
    s.search.SetMethod(tCompanionMethod::Pairwise);
    s.search.SearchCompanions(4); // a new size: no cached result
    EXPECT_EQ(s.log.general, "6-Number Companions");
    EXPECT_EQ(s.log.secondary, "Comparing 1000 drawings with each other.");
    ASSERT_FALSE(s.log.details.isEmpty());
    EXPECT_EQ(s.log.details.front(), "Draw Nr: 1   Found: 0");
    EXPECT_EQ(s.log.positions.back(), 100);
    EXPECT_EQ(s.log.details.size(), 4995);
}

TEST(CompanionSearch, OneDrawingFindsNothing) {
    tHvh h;
    c9::makeHistory(h, kLotto, 20, 3, 20, 20, bmNoBonus);
    Searcher s(h);
    s.search.SearchCompanions(0);
    EXPECT_EQ(s.search.LastMethod(), tCompanionMethod::Pairwise);
    EXPECT_EQ(s.search.Store().Count(), 0);
    EXPECT_EQ(s.search.Store().Width(), 2);
}

TEST(CompanionSearch, NegativeTabDoesNothing) {
    tHvh h;
    c9::makeHistory(h, kLotto, 50, 3, 1, 50, bmNoBonus);
    Searcher s(h);
    s.search.SearchCompanions(-1);
    EXPECT_EQ(s.created, 0);
}

// Revisiting a size reads the cache without a progress window; the cache survives reading in the middle
// of the file; a range change, a bonus mode change with the same count of numbers and a new best count
// each search again.
TEST(CompanionSearch, CacheRevisits) {
    tHvh h;
    const GameShape twoPools{"5+5", 5, 5, 30};
    c9::makeHistory(h, twoPools, 200, 11, 1, 200, bmLeftOut);
    Searcher s(h);
    s.search.SetBestCount(40);
    auto visit = [&](int tab) {
        s.search.SearchCompanions(tab);
        return c9::rowsOf(s.search.Store());
    };
    const auto pairs = visit(0);
    const auto triads = visit(1);
    EXPECT_EQ(s.created, 2);
    EXPECT_TRUE(QFileInfo(s.search.CachePath()).size() > 0);
    EXPECT_EQ(visit(0), pairs);
    EXPECT_TRUE(s.search.LastFromCache());
    const auto quads = visit(2); // appended although the last read ended inside the file
    EXPECT_EQ(s.created, 3);
    EXPECT_EQ(visit(1), triads);
    EXPECT_EQ(s.search.Store().Width(), 3);
    EXPECT_EQ(visit(2), quads);
    EXPECT_EQ(s.created, 3);
    EXPECT_EQ(s.search.Store().SortColumn(), 0);

    h.SetBonusMode(bmBonusOnly); // five numbers analysed as before, but others
    const auto bonusPairs = visit(0);
    EXPECT_FALSE(s.search.LastFromCache());
    EXPECT_EQ(bonusPairs, c9::PlainSearch(h, 2, 40).run(s.search.LastMethod()));
    EXPECT_NE(bonusPairs, pairs);

    h.SetBonusMode(bmLeftOut);
    h.SetRangeStart(2);
    const auto shifted = visit(0);
    EXPECT_FALSE(s.search.LastFromCache());
    EXPECT_EQ(shifted, c9::PlainSearch(h, 2, 40).run(s.search.LastMethod()));

    s.search.SetBestCount(15);
    visit(0);
    EXPECT_FALSE(s.search.LastFromCache());
    EXPECT_EQ(s.search.Store().Count(), 15);
}

// Cancelling keeps what was found, sorted, and caches nothing, so the next visit searches again.
TEST(CompanionSearch, CancelledSearchIsNotCached) {
    tHvh h;
    c9::makeHistory(h, kLotto, 400, 5, 1, 400, bmNoBonus);
    Searcher s(h);
    s.search.SetMethod(tCompanionMethod::Pairwise);
    s.onMessages = [&](FakeProgress&) {
        if (s.search.Store().Count() > 50) s.search.CancelSearch();
    };
    s.search.SearchCompanions(0);
    EXPECT_TRUE(s.search.LastSearchCancelled());
    const tDataStorage& store = s.search.Store();
    EXPECT_GT(store.Count(), 50);
    for (int i = 1; i < store.Count(); ++i)
        EXPECT_GE(store.HitsAt(i - 1), store.HitsAt(i));
    EXPECT_FALSE(s.search.Searching());

    s.onMessages = nullptr;
    s.search.SearchCompanions(0);
    EXPECT_EQ(s.created, 2);
    EXPECT_FALSE(s.search.LastSearchCancelled());
    EXPECT_EQ(c9::rowsOf(store),
              c9::PlainSearch(h, 2, tCompanionSearch::DefaultBestCount).run(tCompanionMethod::Pairwise));

    // The enumeration stops too.
    s.search.SetMethod(tCompanionMethod::Enumeration);
    s.onMessages = [&](FakeProgress& p) { p.cancelled = s.search.Store().Count() > 20; };
    s.search.SearchCompanions(1);
    EXPECT_TRUE(s.search.LastSearchCancelled());
    EXPECT_LT(s.search.Store().Count(), 1000);
}

// A range change while a search runs does not start a second search inside the first; the request is
// served once the first one ends.
TEST(CompanionSearch, RequestDuringSearchRunsAfterIt) {
    tHvh h;
    c9::makeHistory(h, kLotto, 300, 9, 1, 300, bmNoBonus);
    Searcher s(h);
    bool asked = false;
    s.onMessages = [&](FakeProgress&) {
        if (asked) return;
        asked = true;
        h.SetRangeStart(101);
        const int before = s.created;
        s.search.SearchCompanions(1);
        EXPECT_EQ(s.created, before) << "no search inside the running one";
        EXPECT_TRUE(s.search.Searching());
    };
    s.search.SearchCompanions(0);
    EXPECT_EQ(s.created, 2);
    EXPECT_EQ(s.search.Store().Width(), 3);
    EXPECT_EQ(c9::rowsOf(s.search.Store()),
              c9::PlainSearch(h, 3, tCompanionSearch::DefaultBestCount).run(s.search.LastMethod()));
}

TEST(CompanionSearch, PauseWhenDoneWaitsForOkAndIsKept) {
    tHvh h;
    c9::makeHistory(h, kLotto, 60, 2, 1, 60, bmNoBonus);
    Searcher s(h);
    s.search.SetPauseWhenDone(true);
    s.pauseBox = false; // the window starts as the search tells it
    s.search.SearchCompanions(0);
    EXPECT_TRUE(s.log.pauseWhenDoneGiven);
    EXPECT_EQ(s.log.waitedForOk, 1);

    s.onMessages = [](FakeProgress& p) { p.pauseWhenDone = false; }; // the user clears the box
    s.search.SearchCompanions(1);
    EXPECT_EQ(s.log.waitedForOk, 1);
    EXPECT_FALSE(s.search.PauseWhenDone());
}

// A range whose drawing numbers the store's 16-bit fields cannot hold is refused before the search starts,
// with a message naming the limit: no progress window, no exception, an empty store. A count beyond them
// (a pair drawn more than 65535 times) stops the search with the same limit named, and no result. Ranges
// that fit run.
TEST(CompanionSearch, RangesBeyondTheStoresFieldsAreRefusedBeforeTheSearch) {
    tHvh h;
    std::vector<fixture::Draw> draws;
    for (int i = 0; i < 66100; ++i)
        draws.push_back({QDate(1990, 1, 1).addDays(i / 1000), {1, 2, 3 + i % 40, 44, 45, 46}});
    fixture::build(h, "/nonexistent/big.ezh", fixture::Game{6, 0, 49, 0}, draws);
    h.SetBonusMode(bmNoBonus);
    QStringList messages;
    SetCoreMessageHandler([&](const QString&, const QString& text, tCoreMessageKind) { messages << text; });
    struct Case {
        const char* name;
        tCompanionMethod method;
        int first, last;
        const char* says; // empty: the search runs
        bool started;
    };
    const Case cases[] = {
        {"pairwise, range ending past drawing 65535", tCompanionMethod::Pairwise, 66001, 66100,
         "ends at drawing 66100", false},
        {"a pair drawn 66100 times", tCompanionMethod::Enumeration, 1, 66100, "stopped", true},
        {"enumeration stores no drawing numbers", tCompanionMethod::Enumeration, 66001, 66100, "", true},
        {"pairwise up to drawing 65535", tCompanionMethod::Pairwise, 65436, 65535, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        h.SetRangeEnd(c.last);
        h.SetRangeStart(c.first);
        ASSERT_EQ(h.RangeFirst(), c.first);
        Searcher s(h);
        s.search.SetMethod(c.method);
        EXPECT_NO_THROW(s.search.SearchCompanions(0));
        EXPECT_FALSE(s.search.Searching());
        if (*c.says) {
            ASSERT_EQ(messages.size(), 1);
            EXPECT_TRUE(messages[0].contains(QLatin1String(c.says))) << messages[0].toStdString();
            EXPECT_TRUE(messages[0].contains(QLatin1String("65535"))) << messages[0].toStdString();
            EXPECT_TRUE(s.search.LastSearchRefused());
            EXPECT_EQ(s.created, c.started ? 1 : 0);
            EXPECT_EQ(s.search.Store().Count(), 0);
        } else {
            EXPECT_TRUE(messages.isEmpty());
            EXPECT_FALSE(s.search.LastSearchRefused());
            EXPECT_EQ(s.search.Store().HitsAt(0), 100);
        }
    }
    SetCoreMessageHandler(nullptr);
}

TEST(CompanionSearch, CountHitsFillsTheHitList) {
    tHvh h;
    fixture::build(h, "/nonexistent/t.hvh", fixture::Game{3, 0, 9, 0},
                   {{QDate(2020, 1, 1), {1, 2, 3}},
                    {QDate(2020, 1, 2), {1, 2, 4}},
                    {QDate(2020, 1, 3), {5, 6, 7}},
                    {QDate(2020, 1, 4), {1, 2, 9}},
                    {QDate(2020, 1, 5), {2, 3, 9}}});
    h.SetBonusMode(bmNoBonus);
    h.SetRangeEnd(5);
    h.SetRangeStart(1);
    Searcher s(h);
    tNumberSet128 set;
    set.Include(1);
    set.Include(2);
    EXPECT_EQ(s.search.CountHits(1, set), 3);
    EXPECT_EQ(s.search.HitList().Item(2), 4);
    EXPECT_EQ(s.search.CountHits(2, set), 2);
    EXPECT_EQ(s.search.HitList().Item(0), 2);
    set.Include(7);
    EXPECT_EQ(s.search.CountHits(1, set), 0);
}

} // namespace

namespace {

// Small stores on histories where a combination leaves a full store with the lowest hits and is met again
// while those are still the lowest: it comes back, counted from the drawing of that meeting, as in the plain
// loops.
TEST(CompanionSearch, DroppedCombinationReturnsAtLaterMeeting) {
    const struct {
        unsigned seed;
        int best;
    } cases[] = {{11, 3}, {11, 7}, {11, 12}, {16, 3}, {34, 12}, {54, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "seed " << c.seed << " best " << c.best);
        tHvh h;
        c9::makeHistory(h, kLotto, 120, c.seed, 1, 120, bmNoBonus);
        const std::vector<c9::Row> expected = c9::PlainSearch(h, 2, c.best).run(tCompanionMethod::Pairwise);
        Searcher s(h);
        s.search.SetBestCount(c.best);
        s.search.SetMethod(tCompanionMethod::Pairwise);
        s.search.SearchCompanions(0);
        EXPECT_EQ(c9::rowsOf(s.search.Store()), expected);
    }
}

} // namespace
