// The combination store: best-n adds, look-ups, sorting, key texts, blocks and the stream form.
#include "ustorage.h"

#include <QBuffer>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

namespace {

using Key = std::vector<std::uint8_t>;

Key key(std::initializer_list<int> numbers) {
    Key k;
    for (int n : numbers)
        k.push_back(std::uint8_t(n));
    return k;
}

Key keyAt(const tDataStorage& s, int i) {
    const tComboRecord r = s.ItemAt(i);
    return Key(r.Key(), r.Key() + r.Width());
}

TEST(DataStorage, EmptyStore) {
    tDataStorage s(3);
    EXPECT_FALSE(s.ItemAt(0));
    EXPECT_EQ(s.HitsAt(0), 0);
    EXPECT_EQ(s.KeyText(0), "");
    s.SortBy(5);
    EXPECT_EQ(s.Count(), 0);
    EXPECT_EQ(s.RecordSize(), 19);
}

// Capacity 3 holding 01-02 (9), 01-03 (5), 01-04 (5): too few hits are refused, equal lowest hits replace the
// last of the count order whatever the key, and known keys are never updated.
TEST(DataStorage, BestOnlyEviction) {
    tDataStorage s(2);
    s.SetCapacity(3);
    EXPECT_EQ(s.AddBestOnly(key({1, 2}).data(), 9, 4), 0);
    EXPECT_EQ(s.AddBestOnly(key({1, 3}).data(), 5, 0), 1);
    EXPECT_EQ(s.AddBestOnly(key({1, 4}).data(), 5, 0), 2);
    EXPECT_EQ(s.LowestHits(), 5);

    struct Step {
        Key key;
        int hits;
        int result;
        std::vector<Key> countOrder;
    };
    const Step steps[] = {
        {key({1, 5}), 4, -1, {key({1, 2}), key({1, 3}), key({1, 4})}},
        {key({1, 5}), 5, 2, {key({1, 2}), key({1, 3}), key({1, 5})}},
        {key({1, 6}), 7, 1, {key({1, 2}), key({1, 6}), key({1, 3})}},
        {key({1, 2}), 20, -1, {key({1, 2}), key({1, 6}), key({1, 3})}},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(s.AddBestOnly(step.key.data(), step.hits, 0), step.result);
        std::vector<Key> order;
        for (int i = 0; i < s.CountIndexCount(); ++i) {
            const tComboRecord r = s.CountItemAt(i);
            order.emplace_back(r.Key(), r.Key() + 2);
        }
        EXPECT_EQ(order, step.countOrder);
    }
    EXPECT_EQ(s.HitsAt(s.IndexOfKey(key({1, 2}).data())), 9);
    EXPECT_EQ(s.ItemAt(s.IndexOfKey(key({1, 2}).data())).FirstDrawing(), 4);
    EXPECT_EQ(s.Count(), 3);

    // AddOrSetCount overwrites a known key's hits and first drawing.
    EXPECT_EQ(s.AddOrSetCount(key({1, 2}).data(), 11, 8), 0);
    EXPECT_EQ(s.HitsAt(0), 11);
    EXPECT_EQ(s.ItemAt(0).FirstDrawing(), 8);
    EXPECT_EQ(s.AddOrSetCount(key({1, 1}).data(), 2, 0), 0);
    EXPECT_EQ(s.Count(), 4);
}

// Many random adds to a small full store: the main index stays in strict key order, both indexes hold the
// same records, and the store holds exactly what a simple model of "best n, ties to the latest" keeps.
TEST(DataStorage, FullStoreKeepsItsIndexesInOrder) {
    std::mt19937 rng(5);
    tDataStorage s(3);
    s.SetCapacity(40);
    std::map<Key, int> model; // key -> hits
    for (int step = 0; step < 5000; ++step) {
        Key k = {std::uint8_t(1 + rng() % 12), std::uint8_t(13 + rng() % 12), std::uint8_t(25 + rng() % 12)};
        const int hits = 2 + int(rng() % 9);
        const int result = s.AddBestOnly(k.data(), hits, 0);
        // The model: refused when known or when full with fewer hits than the lowest; a full store drops
        // the record with fewest hits and, among those, the greatest key.
        const bool known = model.count(k) != 0;
        int lowest = 1 << 30;
        for (const auto& [mk, mh] : model)
            lowest = std::min(lowest, mh);
        const bool full = model.size() >= 40;
        if (known || (full && hits < lowest)) {
            ASSERT_EQ(result, -1) << step;
            continue;
        }
        ASSERT_GE(result, 0) << step;
        if (full) {
            Key victim;
            for (const auto& [mk, mh] : model)
                if (mh == lowest) victim = mk; // the map is in key order: the last one is the greatest
            model.erase(victim);
        }
        model[k] = hits;

        ASSERT_EQ(s.Count(), int(model.size()));
        for (int i = 1; i < s.Count(); ++i)
            ASSERT_LT(keyAt(s, i - 1), keyAt(s, i)) << "main index out of order after step " << step;
        ASSERT_EQ(s.CountIndexCount(), s.Count());
        for (int i = 1; i < s.CountIndexCount(); ++i) {
            const tComboRecord a = s.CountItemAt(i - 1), b = s.CountItemAt(i);
            ASSERT_TRUE(a.Hits() > b.Hits() ||
                        (a.Hits() == b.Hits() && Key(a.Key(), a.Key() + 3) < Key(b.Key(), b.Key() + 3)));
        }
    }
    int i = 0;
    for (const auto& [mk, mh] : model) {
        EXPECT_EQ(keyAt(s, i), mk);
        EXPECT_EQ(s.HitsAt(i++), mh);
    }
}

TEST(DataStorage, KeyText) {
    tDataStorage s(3);
    s.AddOrSetCount(key({3, 17, 29}).data(), 2, 0);
    EXPECT_EQ(s.KeyText(0), "03-17-29  (49)");
}

TEST(DataStorage, FieldsOutOfRangeRaise) {
    tDataStorage s(2);
    s.SetCapacity(10);
    EXPECT_THROW(s.AddBestOnly(key({1, 2}).data(), 65536, 0), EStorageRange);
    EXPECT_THROW(s.AddOrSetCount(key({1, 2}).data(), 2, 70000), EStorageRange);
    EXPECT_EQ(s.Count(), 0) << "a refused value leaves the store unchanged";
    s.AddOrSetCount(key({1, 2}).data(), 65535, 65535);
    tComboRecord r = s.ItemAt(0);
    EXPECT_EQ(r.Hits(), 65535);
    EXPECT_THROW(r.SetGamesOut(65536), EStorageRange);
    EXPECT_THROW(r.SetLongestSkip(-1), EStorageRange);
    EXPECT_THROW(r.SetAverageSkip100(-1), EStorageRange);
    EXPECT_THROW(r.SetMedianSkip100(-5), EStorageRange);
}

// Keys of 26 numbers no longer fit a block: the 1024th record is refused and the store keeps the others.
TEST(DataStorage, BlockLimitForWideKeys) {
    tDataStorage s(26);
    Key k(26, 1);
    for (int i = 0; i < 1023; ++i) {
        k[24] = std::uint8_t(1 + i / 200);
        k[25] = std::uint8_t(1 + i % 200);
        s.AddOrSetCount(k.data(), 2, 0);
    }
    k[24] = 99;
    try {
        s.AddOrSetCount(k.data(), 2, 0);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "tDataStorage.InsertItem data block insufficient at fwide=26, fcount=1023.");
    }
    EXPECT_EQ(s.Count(), 1023);
    EXPECT_EQ(s.IndexOfKey(k.data()), -1);
}

// Records for the sort tests: key, hits, games out, average, median, longest.
struct SortRec {
    Key key;
    int hits, out, avg, median, longest;
};

tDataStorage& fill(tDataStorage& s, const std::vector<SortRec>& recs) {
    for (const SortRec& r : recs) {
        s.AddOrSetCount(r.key.data(), r.hits, 0);
        tComboRecord c = s.ItemAt(s.IndexOfKey(r.key.data()));
        c.SetGamesOut(r.out);
        c.SetAverageSkip100(r.avg);
        c.SetMedianSkip100(r.median);
        c.SetLongestSkip(r.longest);
    }
    return s;
}

TEST(DataStorage, SortColumns) {
    const std::vector<SortRec> recs = {
        {key({1, 9}), 4, 7, 300, 250, 9},  // out/med 7 / 2.5 = 2.8 -> 20000, sum 10
        {key({2, 3}), 6, 2, 100, 0, 4},    // median 0 -> 0, sum 5
        {key({4, 5}), 4, 9, 300, 300, 12}, // 3 -> 30000, sum 9
        {key({1, 2}), 6, 2, 500, 100, 4},  // 2 -> 20000, sum 3
    };
    tDataStorage s(2);
    fill(s, recs);
    EXPECT_EQ(OutToMedianRatio(s.ItemAt(s.IndexOfKey(key({1, 9}).data()))), 20000);
    EXPECT_EQ(OutToMedianRatio(s.ItemAt(s.IndexOfKey(key({2, 3}).data()))), 0);

    const std::vector<std::pair<int, std::vector<Key>>> orders = {
        {0, {key({1, 2}), key({2, 3}), key({1, 9}), key({4, 5})}}, // hits; ties by the smaller key
        {1, {key({4, 5}), key({2, 3}), key({1, 9}), key({1, 2})}}, // greatest key first
        {2, {key({4, 5}), key({1, 9}), key({1, 2}), key({2, 3})}},
        {3, {key({1, 2}), key({1, 9}), key({4, 5}), key({2, 3})}},
        {4, {key({4, 5}), key({1, 9}), key({1, 2}), key({2, 3})}},
        {5, {key({4, 5}), key({1, 9}), key({1, 2}), key({2, 3})}},
        {6, {key({4, 5}), key({1, 2}), key({1, 9}), key({2, 3})}},
        {7, {key({1, 9}), key({4, 5}), key({2, 3}), key({1, 2})}},
        {9, {key({1, 2}), key({1, 9}), key({2, 3}), key({4, 5})}}, // no such column: key order
    };
    for (const auto& [column, order] : orders) {
        s.SortBy(column);
        EXPECT_EQ(s.SortColumn(), column);
        EXPECT_EQ(s.Direction(), 1);
        std::vector<Key> got;
        for (int i = 0; i < s.Count(); ++i)
            got.push_back(keyAt(s, i));
        EXPECT_EQ(got, order) << "column " << column;
    }

    // Direction -1 shows the last record first; the sort itself does not change.
    s.SortBy(1);
    s.SetSortDirection(-1);
    EXPECT_EQ(Key(s.ShownAt(1).Key(), s.ShownAt(1).Key() + 2), key({1, 2}));
    EXPECT_EQ(Key(s.ShownAt(4).Key(), s.ShownAt(4).Key() + 2), key({4, 5}));
    EXPECT_EQ(keyAt(s, 0), key({4, 5}));
    s.SetSortDirection(7);
    EXPECT_EQ(s.Direction(), -1);
    s.SetSortDirection(1);
    EXPECT_EQ(Key(s.ShownAt(1).Key(), s.ShownAt(1).Key() + 2), key({4, 5}));
}

// The 1025th record opens a second block; records placed before stay where they were.
TEST(DataStorage, NewBlockWithoutMovingRecords) {
    tDataStorage s(2);
    std::vector<const std::uint8_t*> places;
    for (int i = 0; i < 1024; ++i) {
        const Key k = key({1 + i / 64, 1 + i % 64});
        places.push_back(s.ItemAt(s.AddOrSetCount(k.data(), 2, 0)).Bytes());
    }
    EXPECT_EQ(s.BlockCount(), 1);
    s.AddOrSetCount(key({99, 99}).data(), 2, 0);
    EXPECT_EQ(s.BlockCount(), 2);
    for (int i = 0; i < 1024; ++i) {
        const Key k = key({1 + i / 64, 1 + i % 64});
        ASSERT_EQ(s.ItemAt(s.IndexOfKey(k.data())).Bytes(), places[std::size_t(i)]) << i;
    }
}

TEST(DataStorage, StreamRoundTrip) {
    tDataStorage s(3);
    std::mt19937 rng(3);
    std::set<Key> keys;
    while (keys.size() < 1000)
        keys.insert({std::uint8_t(rng() % 30), std::uint8_t(30 + rng() % 30), std::uint8_t(60 + rng() % 30)});
    for (const Key& k : keys) {
        s.AddOrSetCount(k.data(), 2 + int(rng() % 50), int(rng() % 3000));
        tComboRecord r = s.ItemAt(s.IndexOfKey(k.data()));
        r.SetGamesOut(rng() % 100);
        r.SetLongestSkip(rng() % 200);
        r.SetAverageSkip100(rng() % 90000);
        r.SetMedianSkip100(rng() % 90000);
    }
    s.SortBy(3);
    s.SetSortDirection(-1);
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    s.SaveToStream(buffer);
    EXPECT_EQ(buffer.size(), 16 + 1000 * 19);
    EXPECT_EQ(buffer.data().mid(0, 16), QByteArray::fromHex("e8030000030000001300000000000000"));

    tDataStorage t(5);
    buffer.seek(0);
    t.LoadFromStream(buffer);
    ASSERT_EQ(t.Count(), 1000);
    EXPECT_EQ(t.Width(), 3);
    EXPECT_EQ(t.SortColumn(), 0);
    EXPECT_EQ(t.Direction(), 1);
    EXPECT_EQ(t.CountIndexCount(), 0);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(std::memcmp(t.ItemAt(i).Bytes(), s.ItemAt(i).Bytes(), 19), 0) << i;
}

// A header that does not fit the stream is refused and leaves an empty store.
TEST(DataStorage, StreamHeaderChecked) {
    auto stream = [](int count, int width, int size, int recordBytes) {
        QByteArray b(16, 0);
        const std::int32_t v[4] = {count, width, size, 0};
        std::memcpy(b.data(), v, 16);
        return b + QByteArray(recordBytes, 1);
    };
    const std::vector<std::pair<const char*, QByteArray>> bad = {
        {"short header", QByteArray(10, 0)},           {"width 1", stream(1, 1, 17, 17)},
        {"width 26", stream(1, 26, 42, 42)},           {"size not k + 16", stream(1, 3, 20, 20)},
        {"negative count", stream(-1, 3, 19, 0)},      {"count beyond the bytes", stream(3, 3, 19, 40)},
        {"huge count", stream(0x7FFFFFFF, 3, 19, 19)},
    };
    for (const auto& [what, bytes] : bad) {
        tDataStorage s(2);
        s.AddOrSetCount(key({1, 2}).data(), 2, 0);
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        EXPECT_ANY_THROW(s.LoadFromStream(buffer)) << what;
        EXPECT_EQ(s.Count(), 0) << what;
    }
}

// Adding to a store that was loaded from a stream: the loaded block is full, the new records go into
// a block of their own and the loaded ones stay as they were.
TEST(DataStorage, AddingAfterALoadNeverWritesIntoTheLoadedBlock) {
    tDataStorage s(3);
    for (int i = 0; i < 10; ++i)
        s.AddOrSetCount(key({std::uint8_t(i + 1), 40, 50}).data(), i + 2, i);
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    s.SaveToStream(buffer);
    buffer.seek(0);
    tDataStorage t(3);
    t.LoadFromStream(buffer);
    ASSERT_EQ(t.BlockCount(), 1);
    for (int i = 0; i < 40; ++i)
        t.AddOrSetCount(key({std::uint8_t(i + 1), 41, 60}).data(), 1, 0);
    EXPECT_EQ(t.BlockCount(), 2);
    ASSERT_EQ(t.Count(), 50);
    for (int i = 0; i < 10; ++i) {
        const int at = t.IndexOfKey(key({std::uint8_t(i + 1), 40, 50}).data());
        ASSERT_GE(at, 0) << i;
        EXPECT_EQ(t.ItemAt(at).Hits(), i + 2);
        EXPECT_EQ(t.ItemAt(at).FirstDrawing(), i);
    }
}

// A pipe-like stream whose header claims about 1 GB: refused at the end of its few real bytes, without
// reserving what the header claims.
TEST(DataStorage, ASequentialStreamIsReadInBoundedPieces) {
    class Sequential : public QBuffer {
    public:
        bool isSequential() const override { return true; }
    };
    QByteArray bytes(16, 0);
    const std::int32_t header[4] = {50'000'000, 3, 19, 0};
    std::memcpy(bytes.data(), header, 16);
    bytes += QByteArray(19 * 3, 7);
    Sequential stream;
    stream.setData(bytes);
    stream.open(QIODevice::ReadOnly);
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    tDataStorage s(3);
    EXPECT_ANY_THROW(s.LoadFromStream(stream));
    EXPECT_EQ(s.Count(), 0);
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 200 * 1024); // kilobytes: far below the 950 MB claimed
}

} // namespace
