// A large 6/49 history made in memory for the benchmarks: random distinct numbers from a fixed seed, and
// enough drawings a day to keep every date within the packed date's years.
#pragma once

#include "hvhfile.h"
#include "hvhu.h"

#include <QDate>
#include <cstdint>
#include <memory>
#include <vector>

struct tBenchHistoryShape {
    int drawings = 1000000;
    int bonus = 0;         // bonus numbers per drawing, from the same pool
    bool sorted = true;    // main numbers ascending, as histories hold them
    std::uint32_t seed = 2463534242u;
};

inline std::unique_ptr<tHvh> MakeBenchHistory(const tBenchHistoryShape& shape = {}) {
    const int n = 6, b = shape.bonus, rs = n + b + 3, count = shape.drawings;
    const int perDay = std::max(1, (count + 39999) / 40000);
    const QDate start(1951, 1, 1);
    std::vector<std::uint8_t> records(std::size_t(count) * rs, 0);
    std::uint32_t x = shape.seed;
    for (int i = 0; i < count; ++i) {
        std::uint8_t* rec = records.data() + std::size_t(i) * rs;
        hvhrec::setDate(rec, DateToPacked(start.addDays(i / perDay)));
        std::uint64_t used = 0;
        std::uint8_t drawn[32];
        for (int p = 0; p < n + b;) {
            x ^= x << 13, x ^= x >> 17, x ^= x << 5;
            const int v = 1 + int(x % 49);
            if (used & (std::uint64_t(1) << v)) continue;
            used |= std::uint64_t(1) << v;
            drawn[p++] = std::uint8_t(v);
        }
        if (shape.sorted) std::sort(drawn, drawn + n);
        for (int p = 0; p < n + b; ++p) rec[hvhrec::Numbers + p] = drawn[p];
    }
    auto made = std::make_unique<tHvh>();
    made->ClearForNew();
    made->SetFileName(QStringLiteral("/tmp/bench649.ezh"));
    made->SetFileKind(3);
    made->Header()[hvhoff::NumbersPerDrawing] = std::uint8_t(n);
    made->Header()[hvhoff::BonusPerDrawing] = std::uint8_t(b);
    AddStructure(made->Header(), start, 49);
    made->ReplaceRecords(records.data(), std::int64_t(records.size()));
    made->SetLoaded(true);
    made->SetBonusMode(b ? bmIncluded : bmNoBonus);
    made->SetRangeEnd(count);
    made->SetRangeStart(1);
    return made;
}
