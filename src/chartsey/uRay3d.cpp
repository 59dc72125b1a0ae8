// The sparse triple counter.
#include "uRay3d.h"

#include "Fmt.h"

#include <algorithm>
#include <stdexcept>

namespace {

constexpr std::uint64_t kCountMask = 0xFFFF;

std::uint64_t keyOf(std::uint64_t item) {
    return item & ~kCountMask;
}

} // namespace

// The bit order makes numeric order the order by a, then b, then c, which CRange relies on.
// MakeKey(1, 2, 3) is 0x0001000200030000; the mask turns a part of -1 into 32767.
std::uint64_t TRay3d::MakeKey(int a, int b, int c) {
    return (std::uint64_t(a & 0x7FFF) << 48) | (std::uint64_t(b & 0x7FFF) << 32) |
           (std::uint64_t(c & 0x7FFF) << 16);
}

void TRay3d::Clear() {
    m_items.clear();
    m_items.shrink_to_fit();
    m_count = 0;
    m_position = 0;
}

// A match does not end the loop: the search goes on to the left, so lo ends at the first item
// whose key is not below the wanted one, or at m_count. CountOf, CRange and Add use that index
// straight after the call.
bool TRay3d::Find(std::uint64_t key) {
    int lo = 0, hi = m_count - 1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        if (keyOf(m_items[std::size_t(mid)]) < key)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    m_position = lo;
    return m_position < m_count && keyOf(m_items[std::size_t(m_position)]) == key;
}

tRay3dItem TRay3d::getitems(int index) const {
    // The bound is m_count, not the vector's size, because slots from m_count on are spare room.
    if (index < 0 || index >= m_count)
        throw std::out_of_range(Fmt(QStringLiteral("tRay3d.getitems: index out of bounds (%d)"), {index})
                                    .toStdString());
    const std::uint64_t item = m_items[std::size_t(index)];
    return {std::uint16_t(item >> 48), std::uint16_t(item >> 32), std::uint16_t(item >> 16),
            std::uint16_t(item)};
}

int TRay3d::CountOf(int a, int b, int c) {
    return Find(MakeKey(a, b, c)) ? int(m_items[std::size_t(m_position)] & kCountMask) : 0;
}

std::pair<int, int> TRay3d::CRange(int a, int b) {
    const std::uint64_t pair = MakeKey(a, b, 0);
    // With c at 0 the search stops at the pair's smallest c; getitems throws when that index is
    // m_count.
    Find(pair);
    const tRay3dItem low = getitems(m_position);
    if (MakeKey(low.a, low.b, 0) != pair) getitems(-1); // nothing under (a, b)
    // The next pair's key, computed unmasked so that b = 32767 still bounds the search above.
    Find(pair + (std::uint64_t(1) << 32));
    return {low.c, getitems(m_position - 1).c};
}

int TRay3d::Inc(int a, int b, int c) {
    return Add(a, b, c, 1);
}

int TRay3d::Add(int a, int b, int c, int times) {
    const std::uint64_t key = MakeKey(a, b, c);
    if (Find(key)) {
        std::uint64_t& item = m_items[std::size_t(m_position)];
        if (times > 0) item = key | std::min(kCountMask, (item & kCountMask) + std::uint64_t(times));
    } else {
        if (times < 1) return 0;
        Grow();
        // Opens a gap one slot wide, moving from the top end down because source and target
        // overlap.
        std::move_backward(m_items.begin() + m_position, m_items.begin() + m_count, m_items.begin() + m_count + 1);
        m_items[std::size_t(m_position)] = key | std::min(kCountMask, std::uint64_t(times));
        ++m_count;
    }
    return int(m_items[std::size_t(m_position)] & 0x7FFF);
}

void TRay3d::Grow() {
    // One slot stays spare: a capacity of 100 grows to 200 when m_count is 99.
    if (m_count + 1 < Capacity()) return;
    m_items.resize(m_items.size() + std::size_t(m_growStep));
}
