/*
 * Checks that FrameworkSingletonFactory gives one object per class through the function-local
 * static factory inside each Instance function. DeleteAllObjects destroys the objects newest
 * first, and a class can be created again after it. The test classes record their constructions
 * and destructions in g_Events, and each test compares that log in full. The fixture deletes every
 * object and clears the log before each test, so Instance in the test body constructs anew.
 * Further tests cover a retry after a constructor throws, one construction when eight threads
 * race, and Obtain given an interface type.
 */
#include "engine/runtime/EventJunction.h"
#include "engine/runtime/FrameworkSingleton.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace zyn {
namespace {

// Constructor and destructor records in call order, such as "Older+" and "Older-".
std::vector<std::string> g_Events;
// Atomic because the racing threads may all run Slow's constructor; the test expects exactly one.
std::atomic<int> g_SlowConstructions{0};
// How many Fragile constructions still throw before one succeeds.
int g_FailuresLeft = 0;

class Older : public FrameworkSingleton {
public:
    static Older & Instance()
    {
        static FrameworkSingletonFactory s_Factory;
        return s_Factory.Obtain<Older>();
    }
    Older() { g_Events.push_back("Older+"); }
    ~Older() override { g_Events.push_back("Older-"); }
};

class Newer : public FrameworkSingleton {
public:
    static Newer & Instance()
    {
        static FrameworkSingletonFactory s_Factory;
        return s_Factory.Obtain<Newer>();
    }
    Newer()
    {
        // Older is obtained while Newer is still constructing, so Older is created, and logged,
        // first.
        Older::Instance();
        g_Events.push_back("Newer+");
    }
    ~Newer() override { g_Events.push_back("Newer-"); }
};

class Slow : public FrameworkSingleton {
public:
    static Slow & Instance()
    {
        static FrameworkSingletonFactory s_Factory;
        return s_Factory.Obtain<Slow>();
    }
    Slow()
    {
        ++g_SlowConstructions;
        // The sleep keeps the first construction running while the other threads reach Instance.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
};

class Fragile : public FrameworkSingleton {
public:
    static Fragile & Instance()
    {
        static FrameworkSingletonFactory s_Factory;
        return s_Factory.Obtain<Fragile>();
    }
    Fragile()
    {
        if (g_FailuresLeft > 0) {
            --g_FailuresLeft;
            // The throw leaves no object behind, so the next Instance call constructs again.
            throw std::runtime_error("not yet");
        }
    }
};

struct Service {
    virtual ~Service() = default;
    virtual std::string Name() const = 0;
};

class ServiceImpl : public Service, public FrameworkSingleton {
public:
    std::string Name() const override { return "impl"; }
};

Service & ServiceInstance()
{
    static FrameworkSingletonFactory s_Factory;
    // Constructs a ServiceImpl and hands it back as its Service base.
    return s_Factory.Obtain<ServiceImpl, Service>();
}

class FrameworkSingletonTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Deletes before clearing, so that destructor records of leftover objects do not land in
        // the new log.
        FrameworkSingletonFactory::DeleteAllObjects();
        g_Events.clear();
    }
    void TearDown() override { FrameworkSingletonFactory::DeleteAllObjects(); }
};

TEST_F(FrameworkSingletonTest, OneObjectPerClass)
{
    Older & first = Older::Instance();
    Older & second = Older::Instance();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(g_Events, (std::vector<std::string>{"Older+"}));
    EXPECT_EQ(&impl::EventJunction::Instance(), &impl::EventJunction::Instance());
    EXPECT_EQ(ServiceInstance().Name(), "impl");
}

TEST_F(FrameworkSingletonTest, CreatedInsideAnotherConstructorOutlivesIt)
{
    Newer::Instance();
    // Older was created first, inside Newer's constructor, and is destroyed last: Older+, Newer+,
    // Newer-, Older-.
    FrameworkSingletonFactory::DeleteAllObjects();
    EXPECT_EQ(g_Events, (std::vector<std::string>{"Older+", "Newer+", "Newer-", "Older-"}));
}

TEST_F(FrameworkSingletonTest, DeleteAllThenRecreateAndDeleteAgain)
{
    Older::Instance();
    Newer::Instance();
    FrameworkSingletonFactory::DeleteAllObjects();
    // A second delete with nothing alive adds no records.
    FrameworkSingletonFactory::DeleteAllObjects();
    Older::Instance();
    Newer::Instance();
    FrameworkSingletonFactory::DeleteAllObjects();
    EXPECT_EQ(g_Events, (std::vector<std::string>{"Older+", "Newer+", "Newer-", "Older-",
                                                  "Older+", "Newer+", "Newer-", "Older-"}));
}

TEST_F(FrameworkSingletonTest, ThrowingConstructorIsRetried)
{
    g_FailuresLeft = 1;
    EXPECT_THROW(Fragile::Instance(), std::runtime_error);
    EXPECT_NO_THROW(Fragile::Instance());
}

TEST_F(FrameworkSingletonTest, RacingThreadsGetOneObject)
{
    g_SlowConstructions = 0;
    std::vector<std::thread> threads;
    std::vector<Slow *> seen(8, nullptr);
    for (size_t i = 0; i < seen.size(); ++i) {
        // Each thread writes only its own slot, so the vector needs no lock.
        threads.emplace_back([&seen, i] { seen[i] = &Slow::Instance(); });
    }
    for (std::thread & thread : threads) {
        thread.join();
    }
    EXPECT_EQ(g_SlowConstructions.load(), 1);
    for (Slow * object : seen) {
        EXPECT_EQ(object, seen.front());
    }
}

} // namespace
} // namespace zyn
