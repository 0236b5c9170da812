/*
 * Tests RefCounter and RefCounterPtr. AddRef and Release return the new count, and the last
 * release deletes the object exactly once. Count calls made inside the destructor do nothing.
 * Self-assignment, and assigning a child held only by the pointer's old object, keep the right
 * objects alive. An object reached through two RefCounter bases lives until every pointer to it is
 * gone.
 */
#include "engine/runtime/RefCounter.h"

#include <gtest/gtest.h>

namespace zyn {
namespace {

// Counts its destructions and stores what AddRef and Release return while it is being destroyed.
struct Tracked : RefCounter {
    explicit Tracked(int * destructions) : destructions(destructions) {}
    ~Tracked() override
    {
        ++*destructions;
        // Count operations during destruction are inert and must not delete again.
        reentryAddRef = AddRef();
        reentryRelease = Release();
        child.Reset();
    }
    int * destructions;
    int reentryAddRef = -1;
    int reentryRelease = -1;
    // Lets a test make an object whose only owner is another Tracked.
    RefCounterPtr<Tracked> child;
};

struct InterfaceA : RefCounter {};
struct InterfaceB : RefCounter {};
// The two-interfaces test requires this object to survive until the pointers through both bases
// are reset.
struct Both : InterfaceA, InterfaceB {
    explicit Both(bool * alive) : alive(alive) { *alive = true; }
    ~Both() override { *alive = false; }
    bool * alive;
};

TEST(RefCounterTest, LastPointerDeletesExactlyOnce)
{
    int destructions = 0;
    {
        RefCounterPtr<Tracked> ptr(new Tracked(&destructions));
        // The pointer holds one reference, so AddRef returns 2 and Release returns 1.
        EXPECT_EQ(ptr->AddRef(), 2);
        EXPECT_EQ(ptr->Release(), 1);
        RefCounterPtr<Tracked> copy = ptr;
        // ptr and copy hold two references, so AddRef returns 3.
        EXPECT_EQ(ptr->AddRef(), 3);
        ptr->Release();
    }
    EXPECT_EQ(destructions, 1);
}

TEST(RefCounterTest, CountOperationsInsideDestructorAreInert)
{
    int destructions = 0;
    // The object starts at count 0. AddRef takes it to 1, and Release to 0 deletes it. The AddRef
    // and Release in its destructor must not delete it a second time.
    auto * object = new Tracked(&destructions);
    object->AddRef();
    object->Release();
    EXPECT_EQ(destructions, 1);
}

TEST(RefCounterTest, SelfAssignmentKeepsCount)
{
    int destructions = 0;
    RefCounterPtr<Tracked> ptr(new Tracked(&destructions));
    // Assigning its own raw pointer, then itself, must never drop the count to zero in between.
    // The count stays 1, so AddRef returns 2.
    ptr = ptr.Get();
    ptr = ptr;
    EXPECT_EQ(destructions, 0);
    EXPECT_EQ(ptr->AddRef(), 2);
    ptr->Release();
}

TEST(RefCounterTest, AssigningChildHeldOnlyByParentKeepsChildAlive)
{
    int destructions = 0;
    RefCounterPtr<Tracked> holder(new Tracked(&destructions));
    holder->child = new Tracked(&destructions);
    // The old object is the child's only owner, so the new reference must be taken before the old
    // object is released. Only the parent is destroyed.
    holder = holder->child;
    EXPECT_EQ(destructions, 1);
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->AddRef(), 2);
    holder->Release();
}

TEST(RefCounterTest, TwoInterfacesShareOneCount)
{
    bool alive = false;
    RefCounterPtr<InterfaceA> a(new Both(&alive));
    // The raw pointer is cast to Both and converts to the InterfaceB base for the second pointer.
    RefCounterPtr<InterfaceB> b(static_cast<Both *>(a.Get()));
    a.Reset();
    EXPECT_TRUE(alive);
    b.Reset();
    EXPECT_FALSE(alive);
}

} // namespace
} // namespace zyn
