// Tests of the block-backed text store: sorted insertion, duplicates, keys and tags, updates, blocks, errors.
#include "uStrStore.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <random>

namespace {

QStringList items(const tStrStore& s) {
    QStringList l;
    for (int i = 0; i < s.Count(); ++i)
        l << s.GetItem(i);
    return l;
}

} // namespace

TEST(tStrStore, SortedAddIgnoresDuplicatesWithoutCase) {
    tStrStore s(10240, 1000);
    // Add trims the text and returns what it stored, or an empty string when it refuses a
    // duplicate. Since b equals B without case, the first spelling stays.
    EXPECT_EQ(s.Add(QStringLiteral("  B ")), QStringLiteral("B"));
    EXPECT_EQ(s.Add(QStringLiteral("a")), QStringLiteral("a"));
    EXPECT_EQ(s.Add(QStringLiteral("b")), QString());
    EXPECT_EQ(s.Count(), 2);
    EXPECT_EQ(s.AsText(false), QStringLiteral("a\r\nB\r\n"));
    EXPECT_EQ(s.AsText(true), QStringLiteral("B\r\na\r\n"));

    // Once duplicates are allowed, an equal text goes in front of the one already there: b before
    // B.
    s.SetIgnoreDuplicates(false);
    s.Add(QStringLiteral("b"));
    EXPECT_EQ(items(s), (QStringList{"a", "b", "B"}));
}

TEST(tStrStore, FindMatchesTheKeyBeforeSeparatorOrLineEnd) {
    tStrStore s(0, 4);
    for (const char* t : {"gamma=3", "Alpha=1", "beta\r\nrest", "betamax"})
        s.Add(QString::fromLatin1(t));
    EXPECT_EQ(items(s), (QStringList{"Alpha=1", "beta\r\nrest", "betamax", "gamma=3"}));

    // The key ends before = or the line end and must match whole: alp is only the start of Alpha.
    // On a miss Find returns the place where the text would go, 4 (the count) for zeta. Found
    // reports on the latest Find.
    const struct {
        const char* text;
        int position;
        bool found;
    } cases[] = {
        {"ALPHA", 0, true}, {" gamma ", 3, true}, {"beta", 1, true},  {"BETAMAX", 2, true},
        {"alp", 0, false},  {"b", 1, false},      {"zeta", 4, false}, {"", 0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(s.Find(QString::fromLatin1(c.text)), c.position) << c.text;
        EXPECT_EQ(s.Found(), c.found) << c.text;
    }
    tStrStore empty(1024, 10);
    EXPECT_EQ(empty.Find(QStringLiteral("x")), 0);
    EXPECT_FALSE(empty.Found());
}

TEST(tStrStore, TagsTellEqualTextsApart) {
    // The tag is the second sort key, and a text is refused only if its tag matches too. Looking
    // for x with tag 3 gives 2, the place between tags 2 and 5.
    tStrStore s(1024, 10);
    s.Add(QStringLiteral("x"), 5);
    s.Add(QStringLiteral("x"), 2);
    EXPECT_EQ(s.Add(QStringLiteral("X"), 5), QString());
    s.Add(QStringLiteral("w"));
    EXPECT_EQ(s.AsText(false), QStringLiteral("w|0\r\nx|2\r\nx|5\r\n"));
    EXPECT_EQ(s.Find(QStringLiteral("x"), 5), 2);
    EXPECT_TRUE(s.Found());
    EXPECT_EQ(s.Find(QStringLiteral("x"), 3), 2);
    EXPECT_FALSE(s.Found());
}

TEST(tStrStore, UpdateAppendsThenSortsByTextAndTag) {
    tStrStore s(1024, 2);
    // Until EndUpdate, Add appends without sorting or refusing duplicates, so c with tag 0 is
    // stored twice and both copies survive the final sort. That sort puts a before A because tag 1
    // is below 9.
    s.BeginUpdate();
    for (auto [t, tag] :
         std::vector<std::pair<const char*, int>>{{"c", 0}, {"A", 9}, {"b", 0}, {"a", 1}, {"c", 0}})
        s.Add(QString::fromLatin1(t), tag);
    EXPECT_EQ(s.Find(QStringLiteral("a")), 5); // appending: no search
    EXPECT_EQ(items(s), (QStringList{"c", "A", "b", "a", "c"}));
    s.EndUpdate();
    EXPECT_EQ(s.AsText(false), QStringLiteral("a|1\r\nA|9\r\nb|0\r\nc|0\r\nc|0\r\n"));
    EXPECT_EQ(s.Find(QStringLiteral("B")), 2);
    EXPECT_TRUE(s.Found());
}

TEST(tStrStore, UnsortedKeepsAdditionOrderAndStillFinds) {
    tStrStore s(1024, 10);
    // Without sorting, zeta and Zeta are both kept, although duplicates were not switched on. A
    // miss has no place to point to and returns the count, 3.
    s.SetSorted(false);
    for (const char* t : {"zeta", "alpha", "Zeta"})
        s.Add(QString::fromLatin1(t));
    EXPECT_EQ(items(s), (QStringList{"zeta", "alpha", "Zeta"}));
    EXPECT_EQ(s.Find(QStringLiteral("ALPHA")), 1);
    EXPECT_TRUE(s.Found());
    EXPECT_EQ(s.Find(QStringLiteral("beta")), 3);
    EXPECT_FALSE(s.Found());
    s.BeginUpdate();
    s.EndUpdate(); // sorting is off: order stays
    EXPECT_EQ(s.GetItem(0), QStringLiteral("zeta"));
}

TEST(tStrStore, GrowsAcrossBlocksAndKeepsEveryText) {
    tStrStore s(1024, 3); // 512 UTF-16 units per block
    std::mt19937 rng(11);
    QStringList expected;
    int64_t bytes = 0;
    for (int i = 0; i < 400; ++i) {
        const QString t =
            QStringLiteral("item-%1-%2").arg(rng() % 100000).arg(i) + QString(int(rng() % 40), u'é');
        ASSERT_EQ(s.Add(t), t);
        expected << t;
        // One extra UTF-16 unit is counted for each text, at two bytes a unit. The i in each text
        // makes it unique, so none is refused.
        bytes += (t.size() + 1) * 2;
    }
    const QString huge(3000, u'q'); // longer than a block
    s.Add(huge);
    expected << huge;
    bytes += (huge.size() + 1) * 2;

    EXPECT_GT(s.BlockCount(), 10);
    EXPECT_EQ(s.BytesStored(), bytes);
    EXPECT_GE(s.BytesAllocated(), bytes);
    // No two texts are equal without case, so only one order is right and a sort that is not
    // stable will do.
    std::sort(expected.begin(), expected.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(items(s), expected);

    s.Clear();
    EXPECT_EQ(s.Count(), 0);
    EXPECT_EQ(s.BlockCount(), 0);
    EXPECT_EQ(s.BytesStored(), 0);
    s.Add(QStringLiteral("again"));
    EXPECT_EQ(s.AsText(false), QStringLiteral("again\r\n"));
}

TEST(tStrStore, IndexOutOfBoundsThrows) {
    tStrStore s(1024, 10);
    s.Add(QStringLiteral("one"));
    // With one text stored, 1 is the first index past the end. The try block checks the message as
    // well, which EXPECT_THROW cannot.
    for (int bad : {-1, 1}) {
        try {
            s.GetItem(bad);
            ADD_FAILURE() << bad;
        } catch (const EStrStoreError& e) {
            EXPECT_STREQ(e.what(), "StrStore.GetItem index out of bounds");
        }
        EXPECT_THROW(s.ItemText(bad), EStrStoreError);
    }
}
