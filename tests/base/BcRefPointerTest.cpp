/*
 * Checks the counting pointer with a pointee that holds its own count and logs its deletion. The
 * count shows who shares the object, and the log shows the moment the last holder lets go.
 */
#include "base/BcRefPointer.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

class Counted
{
public:
    explicit Counted(std::string* log, const char* name) : m_log(log), m_name(name) {}
    virtual ~Counted() { *m_log += "~" + m_name; }
    // Returned by reference so that holders can change the count kept inside the pointee; it
    // starts at 0 and the first holder makes it 1.
    int32_t& referenceCount() { return m_references; }

    // Lets a pointee own a holder, so that releasing it can destroy that holder.
    BcRefPointer<Counted> next;

private:
    int32_t m_references = 0;
    std::string* m_log;
    std::string m_name;
};

TEST(BcRefPointer, HoldersCountAndTheLastDeletes)
{
    std::string log;
    Counted* p = new Counted(&log, "p");
    {
        BcRefPointer<Counted> first(p);
        EXPECT_EQ(p->referenceCount(), 1);
        {
            BcRefPointer<Counted> copy(first);
            EXPECT_EQ(p->referenceCount(), 2);
        }
        EXPECT_EQ(p->referenceCount(), 1);
        EXPECT_EQ(log, "");
    }
    EXPECT_EQ(log, "~p");

    BcRefPointer<Counted> empty;
    BcRefPointer<Counted> alsoEmpty(nullptr);
    empty = alsoEmpty;
    EXPECT_FALSE(empty);
}

TEST(BcRefPointer, Assignment)
{
    std::string log;
    Counted* p = new Counted(&log, "p");
    Counted* q = new Counted(&log, "q");
    BcRefPointer<Counted> x(p), y(q), sameAsY(q);
    EXPECT_EQ(q->referenceCount(), 2);
    // Both sides already hold q, so one reference is gained and one dropped.
    y = sameAsY;
    EXPECT_EQ(q->referenceCount(), 2);
    // x was the last holder of p, so p goes here and q rises to 3.
    x = y;
    EXPECT_EQ(log, "~p");
    EXPECT_EQ(q->referenceCount(), 3);
    x = BcRefPointer<Counted>();
    EXPECT_EQ(x.get(), nullptr);
    EXPECT_EQ(q->referenceCount(), 2);
    x.assign(q);
    EXPECT_EQ(q->referenceCount(), 3);
}

TEST(BcRefPointer, AssigningFromAHolderThatTheOldPointeeOwns)
{
    std::string log;
    Counted* outer = new Counted(&log, "outer");
    Counted* inner = new Counted(&log, "inner");
    BcRefPointer<Counted> holder(outer);
    outer->next = inner;
    // Releasing outer destroys outer->next, the very source of the assignment.
    holder = outer->next;
    // inner must be counted for holder before outer is released, or it would go with outer->next.
    // Its count runs 1, 2, then 1.
    EXPECT_EQ(log, "~outer");
    EXPECT_EQ(holder.get(), inner);
    EXPECT_EQ(inner->referenceCount(), 1);
}

TEST(BcRefPointer, MovesTransferTheReference)
{
    std::string log;
    Counted* p = new Counted(&log, "p");
    BcRefPointer<Counted> a(p);
    BcRefPointer<Counted> b(std::move(a));
    EXPECT_EQ(p->referenceCount(), 1);
    BcRefPointer<Counted> c(p);
    // c drops its own reference to p and takes over b's, so 2 becomes 1.
    c = std::move(b);
    EXPECT_EQ(p->referenceCount(), 1);
    EXPECT_EQ(b.get(), nullptr);
    EXPECT_EQ(log, "");
}

} // namespace
