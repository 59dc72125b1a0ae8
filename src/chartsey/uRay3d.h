// TRay3d: counts how often each triple (a, b, c) of small non-negative integers occurs, keeping only the
// triples seen, as packed 64-bit items in one sorted array (lookups are binary searches).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

// One item read out: the triple and its count.
struct tRay3dItem {
    std::uint16_t a = 0, b = 0, c = 0, count = 0;
};

class TRay3d {
public:
    // a, b and c keep their low 15 bits (0..32767).
    static std::uint64_t MakeKey(int a, int b, int c);

    TRay3d() = default;
    ~TRay3d() { Clear(); }

    void Clear();
    // Binary search for the key (count bits zero): true when held; Position() is then its index, else
    // where it would be inserted.
    bool Find(std::uint64_t key);
    // Item index (0 <= index < Count()); another index throws std::out_of_range
    // "tRay3d.getitems: index out of bounds (%d)".
    tRay3dItem getitems(int index) const;
    // How often the triple occurred; 0 when never.
    int CountOf(int a, int b, int c);
    // The smallest and largest c stored under (a, b). A pair without items throws as getitems does.
    std::pair<int, int> CRange(int a, int b);
    // Counts the triple once more, inserting it with 1 when new; returns the new count's low 15 bits. A
    // count stays at 65535 once there, so a full count never carries into its triple.
    int Inc(int a, int b, int c);
    // Counts the triple `times` more times at once (nothing for times < 1), stopping at 65535 as Inc does;
    // returns the count's low 15 bits. Triples added in rising order are appended without moving items.
    int Add(int a, int b, int c, int times);
    // Makes room for one more item, growing the capacity by GrowStep items at a time.
    void Grow();

    int Count() const { return m_count; }
    int Position() const { return m_position; }
    int Capacity() const { return static_cast<int>(m_items.size()); }
    int GrowStep() const { return m_growStep; }

private:
    int m_growStep = 100;
    int m_count = 0;
    int m_position = 0;
    std::vector<std::uint64_t> m_items; // its size is the capacity; 0 .. m_count - 1 in use
};
