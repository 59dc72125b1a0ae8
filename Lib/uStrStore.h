// Many short texts kept in large memory blocks behind a sorted, case-insensitive index with 32-bit tags.
#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

class EStrStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class tStrStore {
public:
    // Block sizes below 1024 bytes become 1024; the index grows by indexGrowth items when full.
    tStrStore(int blockSize, int indexGrowth);

    tStrStore(const tStrStore&) = delete;
    tStrStore& operator=(const tStrStore&) = delete;

    // Turning sorting on or off leaves the index unsorted until the next EndUpdate.
    void SetSorted(bool sorted);
    bool Sorted() const { return m_sortedOption; }
    void SetIgnoreDuplicates(bool ignore) { m_ignoreDuplicates = ignore; }

    // Between the two, Add appends without searching; EndUpdate then sorts the index when sorting is on.
    void BeginUpdate() { m_appendMode = true; }
    void EndUpdate();

    // Stores the trimmed text at its sorted place (or at the end while appending or unsorted). Returns the
    // stored text, or an empty text when the text was already there and duplicates are ignored.
    QString Add(const QString& text, int32_t tag = 0);

    // The index position of the first item not below the trimmed text (compared without case over the
    // text's length, then by tag when the tag is not 0). Found() tells whether that item's key - its text
    // before "=", CR or LF - is the text, with the same tag when a tag is given.
    int Find(const QString& text, int32_t tag = 0);
    bool Found() const { return m_found; }

    // Throws EStrStoreError for an index outside 0 .. Count() - 1.
    QString GetItem(int index) const;
    // The text, followed by "|" and the tag when any item carries a tag.
    QString ItemText(int index) const;
    // Every ItemText followed by CR LF, in index order or reversed.
    QString AsText(bool reversed) const;

    void Clear();

    int Count() const { return static_cast<int>(m_items.size()); }
    int BlockCount() const { return static_cast<int>(m_blocks.size()); }
    int64_t BytesStored() const { return m_bytesStored; }
    int64_t BytesAllocated() const { return m_bytesAllocated; }

private:
    struct Item {
        const char16_t* text;
        int length;
        int32_t tag;
    };

    QStringView itemView(const Item& item) const { return QStringView(item.text, item.length); }
    const char16_t* storeText(QStringView text);
    void checkIndex(int index) const;

    int m_blockChars;
    int m_indexGrowth;
    std::vector<std::unique_ptr<char16_t[]>> m_blocks;
    char16_t* m_current = nullptr;
    int m_freeChars = 0;
    int64_t m_bytesStored = 0;
    int64_t m_bytesAllocated = 0;
    std::vector<Item> m_items;

    bool m_ignoreDuplicates = true;
    bool m_sortedOption = true;
    QChar m_separator = u'=';
    bool m_appendMode = false;
    bool m_indexSorted = true;
    bool m_hasTags = false;
    bool m_found = false;
};
