// Chart X's group: the typing rules of the numbers box, the read-back and stored texts, the print note
// and the k-of-n counts with a number drawn twice in one drawing.
#include "../core/HistoryFixture.h"
#include "uChartX.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One keystroke in the numbers box: the text and selection it meets, the key, and the result, text
// and selection expected after it. A selection length of 0 is a plain caret. In Refused rows the
// last three fields repeat the state before the key, but the loop does not compare them.
struct KeyCase {
    const char* before;
    int selStart, selLength;
    char key;
    tXKeyResult result;
    const char* after;
    int caret, selected;
};

TEST(ChartXEditKeys, TypingRules) {
    const KeyCase cases[] = {
        {"", 0, 0, '5', tXKeyResult::Taken, "5", 1, 0},
        {"5", 1, 0, '0', tXKeyResult::Beep, "5", 0, 1},           // 50 above 49: the 5 selected
        {"05-0", 4, 0, '5', tXKeyResult::Beep, "05-0", 3, 1},     // 05 again
        {"0", 1, 0, '5', tXKeyResult::Taken, "05-", 3, 0},        // a completed number gets its "-"
        {"05", 2, 0, '1', tXKeyResult::Taken, "05-1", 4, 0},      // a digit after two digits: "-" first
        {"05-", 1, 0, '-', tXKeyResult::Refused, "05-", 1, 0},    // "-" only after two digits
        {"05", 2, 0, '-', tXKeyResult::Taken, "05-", 3, 0},
        {"05-12-", 3, 0, '3', tXKeyResult::Taken, "05-32-", 4, 0}, // caret before a digit overwrites it
        {"05-12-", 4, 0, '4', tXKeyResult::Taken, "05-14-", 6, 0}, // the "-" after is kept, not doubled
        {"05-", 3, 0, 'a', tXKeyResult::Refused, "05-", 3, 0},
    };
    for (const KeyCase& c : cases) {
        // Each row gets a state of its own, since XEditKey edits the text and selection in place.
        // 49 is the highest number the box accepts.
        tXEditState s{QString::fromLatin1(c.before), c.selStart, c.selLength};
        EXPECT_EQ(XEditKey(s, QLatin1Char(c.key), 49), c.result) << c.before << " " << c.key;
        if (c.result == tXKeyResult::Refused) continue;
        EXPECT_EQ(s.text, QString::fromLatin1(c.after)) << c.before << " " << c.key;
        EXPECT_EQ(s.selStart, c.caret) << c.before << " " << c.key;
        EXPECT_EQ(s.selLength, c.selected) << c.before << " " << c.key;
    }
}

TEST(ChartXGroup, ReadBackStoredTextAndNote) {
    tChartXGroup g;
    // The lone digits 1 and 4 are dropped as unfinished and the second 12 as a repeat, which
    // leaves 12, 5 and 33 in the order typed.
    g.ReadBack(QStringLiteral("12-05-1-12-33-4"));
    ASSERT_EQ(g.Count(), 3);
    EXPECT_EQ(g.At(1), 12);
    EXPECT_EQ(g.At(2), 5);
    EXPECT_EQ(g.At(3), 33);
    EXPECT_EQ(g.EditText(), QStringLiteral("12-05-33-"));
    EXPECT_EQ(g.StoredText(), QStringLiteral("12,05,33"));
    g.Sort();
    EXPECT_EQ(g.EditText(), QStringLiteral("05-12-33-"));
    g.Remove(12);
    EXPECT_EQ(g.EditText(), QStringLiteral("05-33-"));
    EXPECT_FALSE(g.Has(12));

    // Loading replaces the 05 and 33 held before. 55 lies outside 1..49 and is left out without
    // stopping the items after it.
    g.LoadStored(QStringLiteral("03,07,55,09"), 1, 49);
    EXPECT_EQ(g.StoredText(), QStringLiteral("03,07,09"));
    g.LoadStored(QStringLiteral("03,12345678901234567890,09"), 1, 49); // a damaged item
    EXPECT_EQ(g.StoredText(), QStringLiteral("03,09"));

    g.Clear();
    // Added from 20 down, yet the note lists them upwards; its line breaks after the 14th number,
    // behind the comma.
    for (int n = 20; n >= 1; --n) g.Add(n);
    EXPECT_EQ(g.NoteText(), QStringLiteral("Your 20 numbers: 01,02,03,04,05,06,07,08,09,10,11,12,13,14,\n15,16,17,18,"
                                           "19,20"));
    g.Clear();
    EXPECT_EQ(g.NoteText(), QStringLiteral("Your 0 numbers: "));
}

TEST(ChartXGroup, MatchesCountAMainAndBonusRepeatOnceAndAnEmptyGroupTheWholeRange) {
    QTemporaryDir tmp;
    tHvh h;
    // Three main numbers and one bonus number up to 10, so the fourth value of each list below is
    // the bonus number.
    const fixture::Game game{3, 1, 10, 0};
    std::vector<fixture::Draw> draws;
    const std::vector<std::vector<int>> nrs = {{1, 2, 3, 1}, {4, 5, 6, 7}, {1, 5, 9, 2}, {2, 3, 4, 5}};
    for (std::size_t i = 0; i < nrs.size(); ++i) draws.push_back({QDate(2024, 1, 1).addDays(qint64(i)), nrs[i], 0});
    fixture::build(h, tmp.path() + QStringLiteral("/g.hvh"), game, draws);
    h.SetRangeEnd(4);
    h.SetRangeStart(1);
    h.SetBonusMode(bmIncluded);
    tChartXGroup g;
    g.ComputeMatches(h);
    EXPECT_EQ(g.Matches(0), 4u);
    g.Add(1);
    g.Add(2);
    // With 1 and 2 in the group the four drawings match 2, 0, 2 and 1 numbers; the third reaches 2
    // only because its bonus number 2 counts in this mode.
    g.ComputeMatches(h);
    EXPECT_EQ(g.Matches(0), 1u);
    EXPECT_EQ(g.Matches(1), 1u);
    EXPECT_EQ(g.Matches(2), 2u) << "drawing 1 holds 1 as main and bonus number: counted once";
    EXPECT_EQ(g.Matches(3), 0u);
}

} // namespace
