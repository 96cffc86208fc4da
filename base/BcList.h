#pragma once

#include <cstdint>
#include <utility>

// The engine's doubly linked list. Every element lives in a node of its own, allocated on
// insertion and freed on removal; iterators are bare node pointers and the null node is the
// end position. The list owns its nodes and the values in them, never what a pointer value
// points to. Main thread only.

template <class T> struct BcListNode
{
    explicit BcListNode(const T& v) : value(v) {}

    BcListNode* next = nullptr;
    BcListNode* prev = nullptr;
    T value;
};

template <class T> class BcListIterator
{
public:
    using Node = BcListNode<T>;

    explicit BcListIterator(Node* node = nullptr) : m_node(node) {}

    bool atEnd() const { return m_node == nullptr; }
    BcListIterator& operator++()
    {
        m_node = m_node->next;
        return *this;
    }
    // Address of the node's value; not valid at the end position.
    T* value() const { return &m_node->value; }
    T& operator*() const { return m_node->value; }
    T* operator->() const { return &m_node->value; }
    Node* node() const { return m_node; }

    bool operator==(const BcListIterator& other) const { return m_node == other.m_node; }
    bool operator!=(const BcListIterator& other) const { return m_node != other.m_node; }

private:
    Node* m_node;
};

template <class T> class BcList
{
public:
    using Node = BcListNode<T>;
    using Iterator = BcListIterator<T>;

    BcList() = default;
    BcList(const BcList& other) { appendAll(other); }
    BcList(BcList&& other) noexcept { takeFrom(other); }
    ~BcList() { clear(); }

    BcList& operator=(const BcList& other)
    {
        if (this != &other)
        {
            clear();
            appendAll(other);
        }
        return *this;
    }
    BcList& operator=(BcList&& other) noexcept
    {
        if (this != &other)
        {
            clear();
            takeFrom(other);
        }
        return *this;
    }

    int32_t count() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }
    Node* head() const { return m_head; }
    Node* tail() const { return m_tail; }

    // At the head; the end position when the list is empty.
    Iterator begin() const { return Iterator(m_head); }
    Iterator end() const { return Iterator(); }

    // Each returns an iterator at the new node.
    Iterator append(const T& value);
    Iterator prepend(const T& value);
    // Before the position's node. The end position appends (an empty list: prepends).
    Iterator insertBefore(Iterator position, const T& value);

    // The node at a 0-based index; null at or past the end.
    Node* nodeAt(uint32_t index) const;
    // The first node whose value equals; its index goes to *index (when not null). The end
    // position, and *index untouched, when there is none.
    Iterator find(const T& value, int32_t* index = nullptr) const;

    // Removes the iterator's node and moves the iterator to the following one. The end
    // position is ignored.
    void erase(Iterator& position);
    // Removes every node whose value equals, keeping the order of the rest.
    void remove(const T& value);
    void clear();

private:
    void unlink(Node* node);
    void appendAll(const BcList& other);
    void takeFrom(BcList& other);

    int32_t m_count = 0;
    Node* m_head = nullptr;
    Node* m_tail = nullptr;
};

template <class T> typename BcList<T>::Iterator BcList<T>::append(const T& value)
{
    Node* node = new Node(value);
    node->prev = m_tail;
    if (m_tail)
        m_tail->next = node;
    m_tail = node;
    if (!m_head)
        m_head = node;
    ++m_count;
    return Iterator(node);
}

template <class T> typename BcList<T>::Iterator BcList<T>::prepend(const T& value)
{
    Node* node = new Node(value);
    node->next = m_head;
    if (m_head)
        m_head->prev = node;
    m_head = node;
    if (!m_tail)
        m_tail = node;
    ++m_count;
    return Iterator(node);
}

template <class T>
typename BcList<T>::Iterator BcList<T>::insertBefore(Iterator position, const T& value)
{
    Node* before = position.node();
    if (before == m_head)
        return prepend(value);
    if (!before)
        return append(value);
    Node* node = new Node(value);
    node->next = before;
    node->prev = before->prev;
    if (before->prev)
        before->prev->next = node;
    before->prev = node;
    ++m_count;
    return Iterator(node);
}

template <class T> typename BcList<T>::Node* BcList<T>::nodeAt(uint32_t index) const
{
    Node* node = m_head;
    for (uint32_t i = 0; i < index && node; ++i)
        node = node->next;
    return node;
}

template <class T>
typename BcList<T>::Iterator BcList<T>::find(const T& value, int32_t* index) const
{
    int32_t position = 0;
    for (Node* node = m_head; node; node = node->next, ++position)
    {
        if (node->value == value)
        {
            if (index)
                *index = position;
            return Iterator(node);
        }
    }
    return Iterator();
}

template <class T> void BcList<T>::unlink(Node* node)
{
    if (node == m_head)
        m_head = node->next;
    if (node == m_tail)
        m_tail = node->prev;
    if (node->next)
        node->next->prev = node->prev;
    if (node->prev)
        node->prev->next = node->next;
    --m_count;
}

template <class T> void BcList<T>::erase(Iterator& position)
{
    Node* node = position.node();
    if (!node)
        return;
    position = Iterator(node->next);
    unlink(node);
    delete node;
}

template <class T> void BcList<T>::remove(const T& value)
{
    Node* node = m_head;
    while (node)
    {
        Node* next = node->next;
        if (node->value == value)
        {
            unlink(node);
            delete node;
        }
        node = next;
    }
}

template <class T> void BcList<T>::clear()
{
    while (m_head)
    {
        Node* node = m_head;
        unlink(node);
        delete node;
    }
}

template <class T> void BcList<T>::appendAll(const BcList& other)
{
    for (Node* node = other.m_head; node; node = node->next)
        append(node->value);
}

template <class T> void BcList<T>::takeFrom(BcList& other)
{
    m_count = std::exchange(other.m_count, 0);
    m_head = std::exchange(other.m_head, nullptr);
    m_tail = std::exchange(other.m_tail, nullptr);
}
