// Many short texts kept in large memory blocks behind a sorted, case-insensitive index with 32-bit tags.
#include "uStrStore.h"

#include <algorithm>
#include <cstring>

namespace {

// Trims control characters and blanks at both ends, as the stored keys have always been compared.
QStringView trimmedView(const QString& text) {
    // The result only points into the caller's text, so it must be used or copied while that
    // string lives.
    QStringView v(text);
    while (!v.isEmpty() && v.front().unicode() <= 0x20)
        v = v.mid(1);
    while (!v.isEmpty() && v.back().unicode() <= 0x20)
        v.chop(1);
    return v;
}

} // namespace

// The block size arrives in bytes and is halved into UTF-16 units: 4096 gives blocks of 2048
// characters, and the minimum is 512.
tStrStore::tStrStore(int blockSize, int indexGrowth)
    : m_blockChars(std::max(blockSize, 1024) / 2), m_indexGrowth(std::max(indexGrowth, 1)) {}

void tStrStore::SetSorted(bool sorted) {
    m_sortedOption = sorted;
    m_indexSorted = false;
}

// Ends append mode even when sorting is off; the index then stays unsorted and Find keeps scanning
// it from the front.
void tStrStore::EndUpdate() {
    if (m_sortedOption) {
        if (m_items.size() > 1) {
            std::stable_sort(m_items.begin(), m_items.end(), [this](const Item& a, const Item& b) {
                const int c = itemView(a).compare(itemView(b), Qt::CaseInsensitive);
                // Equal texts are ordered by tag because the bisection in Find relies on that
                // order when a tag is given.
                return c != 0 ? c < 0 : a.tag < b.tag;
            });
        }
        m_indexSorted = true;
    }
    m_appendMode = false;
}

// Copies the text behind a terminating NUL and returns its address. Blocks are never resized, so
// the address stays valid until Clear, even when the list of blocks itself grows.
const char16_t* tStrStore::storeText(QStringView text) {
    const int need = static_cast<int>(text.size()) + 1;
    char16_t* dest;
    if (need > m_blockChars) {
        // A text longer than a block gets a block of its own; the current block keeps filling.
        m_blocks.push_back(std::make_unique<char16_t[]>(static_cast<size_t>(need)));
        m_bytesAllocated += int64_t{need} * 2;
        dest = m_blocks.back().get();
    } else {
        // The rest of the old block is given up: with 12 characters free and 20 needed, a new
        // block starts and those 12 stay unused.
        if (need > m_freeChars) {
            m_blocks.push_back(std::make_unique<char16_t[]>(static_cast<size_t>(m_blockChars)));
            m_bytesAllocated += int64_t{m_blockChars} * 2;
            m_current = m_blocks.back().get();
            m_freeChars = m_blockChars;
        }
        dest = m_current;
        m_current += need;
        m_freeChars -= need;
    }
    std::memcpy(dest, text.utf16(), static_cast<size_t>(text.size()) * sizeof(char16_t));
    dest[text.size()] = u'\0';
    m_bytesStored += int64_t{need} * 2;
    return dest;
}

QString tStrStore::Add(const QString& text, int32_t tag) {
    const QStringView t = trimmedView(text);
    if (tag != 0) m_hasTags = true;

    int position = Count();
    if (!m_appendMode && m_indexSorted) {
        // Only a sorted index outside append mode gets here, so duplicates are not looked for in
        // the other cases.
        position = Find(text, tag);
        if (m_ignoreDuplicates && m_found) return QString();
    }

    const char16_t* stored = storeText(t);
    if (m_items.size() == m_items.capacity())
        m_items.reserve(m_items.size() + static_cast<size_t>(m_indexGrowth));
    m_items.insert(m_items.begin() + position, Item{stored, static_cast<int>(t.size()), tag});
    return t.toString();
}

int tStrStore::Find(const QString& text, int32_t tag) {
    m_found = false;
    if (m_items.empty()) return 0;
    if (m_appendMode) return Count();

    const QStringView t = trimmedView(text);
    auto keyMatches = [&](const Item& item) {
        QStringView key = itemView(item);
        // The key ends at the first separator or line break, so "name=5" is found as "name".
        for (qsizetype i = 0; i < key.size(); ++i) {
            const QChar c = key[i];
            if (c == m_separator || c == u'\r' || c == u'\n') {
                key.truncate(i);
                break;
            }
        }
        return key.compare(t, Qt::CaseInsensitive) == 0 && (tag == 0 || item.tag == tag);
    };

    if (!m_indexSorted) {
        // Bisection needs order; an unsorted index is searched from the front.
        for (int i = 0; i < Count(); ++i) {
            if (keyMatches(m_items[i])) {
                m_found = true;
                return i;
            }
        }
        return Count();
    }

    int lo = 0;
    int hi = Count();
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        const Item& item = m_items[mid];
        // Only as many characters as the search text has are compared, so a value after the key
        // does not disturb the order. With "abc=1" and "abd=2", searching "abd" moves hi to 1,
        // then lo to 1, and the key check confirms position 1.
        const int c = itemView(item).left(t.size()).compare(t, Qt::CaseInsensitive);
        const bool below = c < 0 || (c == 0 && tag != 0 && item.tag < tag);
        if (below)
            lo = mid + 1;
        else
            hi = mid;
    }
    // When everything is below the text, lo equals Count() and there is no item to check.
    m_found = lo < Count() && keyMatches(m_items[lo]);
    return lo;
}

void tStrStore::checkIndex(int index) const {
    if (index < 0 || index >= Count()) throw EStrStoreError("StrStore.GetItem index out of bounds");
}

QString tStrStore::GetItem(int index) const {
    checkIndex(index);
    return itemView(m_items[index]).toString();
}

QString tStrStore::ItemText(int index) const {
    checkIndex(index);
    QString s = GetItem(index);
    // One tagged item switches the suffix on for the whole store, so an untagged "a" then reads
    // "a|0".
    if (m_hasTags) s += u'|' + QString::number(m_items[index].tag);
    return s;
}

QString tStrStore::AsText(bool reversed) const {
    QString out;
    for (int i = 0; i < Count(); ++i) {
        out += ItemText(reversed ? Count() - 1 - i : i);
        out += QStringLiteral("\r\n");
    }
    return out;
}

void tStrStore::Clear() {
    m_blocks.clear();
    m_items.clear();
    m_items.shrink_to_fit();
    // With no free characters left, the next storeText allocates a block instead of writing into
    // released memory.
    m_current = nullptr;
    m_freeChars = 0;
    m_bytesStored = 0;
    m_bytesAllocated = 0;
    m_hasTags = false;
    m_found = false;
    // An empty index counts as sorted, so with sorting on, Add can place items in order without an
    // EndUpdate first.
    m_indexSorted = m_sortedOption;
}
