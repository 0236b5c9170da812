// The engine's demonstration: shows, step by step, what the engine can do so far. It reads
// its switches as the game does ("debug", "lowperformance").
#include "engine/platform/Random.h"
#include "engine/runtime/CharConv.h"
#include "engine/runtime/CommandLineParser.h"
#include "engine/runtime/EventJunction.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/FrameworkLog.h"
#include "engine/runtime/FrameworkSingleton.h"

#include <iostream>

namespace {

class Greeter : public zyn::FrameworkSingleton {
public:
    static Greeter & Instance()
    {
        static zyn::FrameworkSingletonFactory s_Factory;
        return s_Factory.Obtain<Greeter>();
    }
    Greeter() { std::cout << "  singleton Greeter created\n"; }
    ~Greeter() override { std::cout << "  singleton Greeter destroyed\n"; }
};

class Counter : public zyn::FrameworkSingleton {
public:
    static Counter & Instance()
    {
        static zyn::FrameworkSingletonFactory s_Factory;
        return s_Factory.Obtain<Counter>();
    }
    Counter()
    {
        // Made inside this constructor, so it is older and outlives the counter.
        Greeter::Instance();
        std::cout << "  singleton Counter created\n";
    }
    ~Counter() override { std::cout << "  singleton Counter destroyed\n"; }
};

const char * YesNo(bool value)
{
    return value ? "yes" : "no";
}

} // namespace

int main(int argc, char * argv[])
{
    zyn::CommandLineParser parser;
    zyn::CommandLineOption debug(parser, "debug", false);
    zyn::CommandLineOption lowPerformance(parser, "lowperformance", false);
    parser.ParseCommandLine(argc, argv);

    zyn::impl::SetFrameworkRecordWriter([](zyn::e_LogRecord, const std::string & text) {
        std::cout << "  log: " << text << "\n";
    });

    std::cout << "Velmocore demonstration\n";
    std::cout << "Switches: debug " << YesNo(debug.IsSpecified()) << ", lowperformance "
              << YesNo(lowPerformance.IsSpecified()) << "\n";

    std::cout << "Framework singletons:\n";
    Counter::Instance();
    zyn::impl::EventJunction::Instance();
    std::cout << "  event junction created\n";

    const std::string text = "Stra\xC3\x9F" "e \xF0\x9F\x8E\xB2";
    std::cout << "UTF-16 units of \"" << text << "\": " << zyn::CharConv::U8ToW(text).size() << "\n";
    std::cout << "Upper case: " << zyn::CharConv::ToUpper("\xC3\xA9t\xC3\xA9") << "\n";

    zyn::Random::Seed(1);
    std::cout << "Random numbers with seed 1:";
    for (int i = 0; i < 3; ++i) {
        std::cout << " " << zyn::Random::Next();
    }
    std::cout << "\n";

    try {
        zyn::Exception::ThrowNotImplementedException("Demo");
    } catch (const zyn::Exception & e) {
        std::cout << "Caught: " << e.GetErrorMessage() << "\n";
    }

    std::cout << "Shutting down (newest singleton first):\n";
    zyn::FrameworkSingletonFactory::DeleteAllObjects();
    zyn::impl::SetFrameworkRecordWriter(nullptr);
    return 0;
}
