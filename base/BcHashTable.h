#pragma once

#include "base/BcList.h"
#include "base/BcString.h"

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

// Hashing and equality of the two key kinds: 4-byte keys (ids, serial numbers, colours) and
// engine strings. The bucket numbers follow from these hashes and must not change.
template <class K> struct BcHashKey
{
    static_assert(sizeof(K) == 4 && std::is_trivially_copyable_v<K>,
                  "hash-table keys are 4-byte values or BcString");

    // h = (h * 2) XOR byte over the four bytes in memory order: eleven bits at most.
    static uint32_t hash(const K& key)
    {
        unsigned char bytes[4];
        std::memcpy(bytes, &key, 4);
        uint32_t h = 0;
        for (unsigned char byte : bytes)
            h = (h * 2) ^ byte;
        return h;
    }
    static bool equal(const K& a, const K& b) { return std::memcmp(&a, &b, 4) == 0; }
};

template <> struct BcHashKey<BcString>
{
    static uint32_t hash(const BcString& key) { return hashString(key); }
    static bool equal(const BcString& a, const BcString& b) { return a == b; }
};

// The engine's associative container: a fixed array of 257 buckets (never resized), each a
// list of separately allocated key/value entries. Iteration runs in ascending bucket order
// and, inside a bucket, in insertion order. The table owns its entries; a pointer value is
// never deleted by it. Main thread only.
template <class K, class V> class BcHashTable
{
public:
    struct Entry
    {
        K key;
        V value;
    };
    using Bucket = BcList<Entry*>;

    class Iterator
    {
    public:
        Iterator(const BcHashTable* table, typename Bucket::Node* node)
            : m_table(table), m_node(node)
        {
        }
        Iterator& operator++();
        Entry& operator*() const { return *m_node->value; }
        Entry* operator->() const { return m_node->value; }
        const K& key() const { return m_node->value->key; }
        V& value() const { return m_node->value->value; }
        bool operator==(const Iterator& other) const
        {
            return m_table == other.m_table && m_node == other.m_node;
        }
        bool operator!=(const Iterator& other) const { return !(*this == other); }

    private:
        const BcHashTable* m_table;
        typename Bucket::Node* m_node;
    };

    static constexpr uint32_t kDefaultBucketCount = 257;

    BcHashTable();
    ~BcHashTable();
    BcHashTable(const BcHashTable&) = delete;
    BcHashTable& operator=(const BcHashTable&) = delete;

    int32_t count() const { return m_count; }
    uint32_t bucketCount() const { return m_bucketCount; }

    // Frees every entry; the buckets stay.
    void clear();
    // 1 when stored. An existing key is kept (result 0) unless `replace` is set, in which
    // case its value is overwritten (result 1, count unchanged).
    int insert(const K& key, const V& value, int replace);
    void remove(const K& key);
    // 1 and the value copied to *out when present; 0 and *out untouched otherwise.
    int find(const K& key, V* out) const;
    int contains(const K& key) const;
    // The value of a present key. A missing key inserts nothing and yields a default value
    // (0 for numbers and pointers), fresh on every miss.
    V& at(const K& key);
    // The key's value, created with V's default when absent.
    V& operator[](const K& key);

    Iterator begin() const;
    Iterator end() const { return Iterator(this, nullptr); }

    uint32_t bucketIndex(const K& key) const { return BcHashKey<K>::hash(key) % m_bucketCount; }
    typename Bucket::Node* findNode(uint32_t bucket, const K& key) const;

private:
    void initBuckets();
    typename Bucket::Node* firstNodeFrom(uint32_t bucket) const;
    Entry* addEntry(uint32_t bucket, const K& key, const V& value);

    int32_t m_count = 0;
    uint32_t m_bucketCount = kDefaultBucketCount;
    std::vector<Bucket> m_buckets;
    V m_missing{};
};

// The buckets are made by the first insertion: an empty table (a zone without brushes, say)
// costs no more than its members.
template <class K, class V> BcHashTable<K, V>::BcHashTable() {}

template <class K, class V> BcHashTable<K, V>::~BcHashTable()
{
    clear();
    m_buckets.clear();
    m_buckets.shrink_to_fit();
    m_bucketCount = 0;
}

template <class K, class V> void BcHashTable<K, V>::initBuckets()
{
    m_buckets.reserve(m_bucketCount);
    for (uint32_t i = 0; i < m_bucketCount; ++i)
        m_buckets.emplace_back();
}

template <class K, class V> void BcHashTable<K, V>::clear()
{
    for (Bucket& bucket : m_buckets)
    {
        for (Entry* entry : bucket)
            delete entry;
        bucket.clear();
    }
    m_count = 0;
}

template <class K, class V>
typename BcHashTable<K, V>::Bucket::Node* BcHashTable<K, V>::findNode(uint32_t bucket,
                                                                      const K& key) const
{
    if (m_buckets.empty())
        return nullptr;
    for (typename Bucket::Node* node = m_buckets[bucket].head(); node; node = node->next)
        if (BcHashKey<K>::equal(node->value->key, key))
            return node;
    return nullptr;
}

template <class K, class V>
typename BcHashTable<K, V>::Entry* BcHashTable<K, V>::addEntry(uint32_t bucket, const K& key,
                                                               const V& value)
{
    if (m_buckets.empty())
        initBuckets();
    Entry* entry = new Entry{key, value};
    m_buckets[bucket].append(entry);
    ++m_count;
    return entry;
}

template <class K, class V> int BcHashTable<K, V>::insert(const K& key, const V& value, int replace)
{
    const uint32_t bucket = bucketIndex(key);
    if (typename Bucket::Node* node = findNode(bucket, key))
    {
        if (!replace)
            return 0;
        node->value->value = value;
        return 1;
    }
    addEntry(bucket, key, value);
    return 1;
}

template <class K, class V> void BcHashTable<K, V>::remove(const K& key)
{
    const uint32_t bucket = bucketIndex(key);
    typename Bucket::Node* node = findNode(bucket, key);
    if (!node)
        return;
    Entry* entry = node->value;
    typename Bucket::Iterator position(node);
    m_buckets[bucket].erase(position);
    --m_count;
    delete entry;
}

template <class K, class V> int BcHashTable<K, V>::find(const K& key, V* out) const
{
    typename Bucket::Node* node = findNode(bucketIndex(key), key);
    if (!node)
        return 0;
    *out = node->value->value;
    return 1;
}

template <class K, class V> int BcHashTable<K, V>::contains(const K& key) const
{
    return findNode(bucketIndex(key), key) ? 1 : 0;
}

template <class K, class V> V& BcHashTable<K, V>::at(const K& key)
{
    if (typename Bucket::Node* node = findNode(bucketIndex(key), key))
        return node->value->value;
    // Refreshed on every miss, so a caller that wrote into it never leaks into the next.
    m_missing = V{};
    return m_missing;
}

template <class K, class V> V& BcHashTable<K, V>::operator[](const K& key)
{
    const uint32_t bucket = bucketIndex(key);
    if (typename Bucket::Node* node = findNode(bucket, key))
        return node->value->value;
    return addEntry(bucket, key, V{})->value;
}

template <class K, class V>
typename BcHashTable<K, V>::Bucket::Node* BcHashTable<K, V>::firstNodeFrom(uint32_t bucket) const
{
    for (size_t i = bucket; i < m_buckets.size(); ++i)
        if (m_buckets[i].head())
            return m_buckets[i].head();
    return nullptr;
}

template <class K, class V> typename BcHashTable<K, V>::Iterator BcHashTable<K, V>::begin() const
{
    return Iterator(this, firstNodeFrom(0));
}

template <class K, class V>
typename BcHashTable<K, V>::Iterator& BcHashTable<K, V>::Iterator::operator++()
{
    if (m_node->next)
    {
        m_node = m_node->next;
        return *this;
    }
    const uint32_t bucket = m_table->bucketIndex(m_node->value->key);
    m_node = m_table->firstNodeFrom(bucket + 1);
    return *this;
}
