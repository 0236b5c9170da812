#include "engine/runtime/MemoryInputStream.h"
#include "engine/runtime/XmlFactory.h"
#include "engine/runtime/XmlNode.h"
#include "engine/runtime/XmlSchema.h"

#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <string>
#include <vector>

namespace {

// A description-like document of about 1 MiB: nested groups of elements with attributes,
// short texts, inline markup and comments.
const std::string & MebibyteDocument()
{
    static const std::string text = [] {
        std::string document = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<scene>\n";
        for (int group = 0; document.size() < (1u << 20); ++group) {
            document += "    <group id=\"" + std::to_string(group) + "\" kind=\"items\">\n";
            document += "        <!-- group " + std::to_string(group) + " -->\n";
            for (int item = 0; item < 8; ++item) {
                document += "        <item name=\"item" + std::to_string(item) + "\">\n";
                document += "            <Position>" + std::to_string(item * 10) + ", 20</Position>\n";
                document += "            <Colour>ff8000ff</Colour>\n";
                document += "            <Text>Find the <b>golden</b> key &amp; open the door</Text>\n";
                document += "        </item>\n";
            }
            document += "    </group>\n";
        }
        return document + "</scene>\n";
    }();
    return text;
}

void BM_XmlLoad(benchmark::State & state)
{
    const std::string & text = MebibyteDocument();
    for (auto _ : state) {
        zyn::RefCounterPtr<zyn::MemoryInputStream> stream = new zyn::MemoryInputStream(
            reinterpret_cast<const unsigned char *>(text.data()), static_cast<unsigned>(text.size()), "bench.xml");
        zyn::RefCounterPtr<zyn::XmlNode> root;
        zyn::XmlFactory::LoadFromStream(*stream, root);
        benchmark::DoNotOptimize(root.Get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_XmlLoad)->Unit(benchmark::kMillisecond);

// The same document parsed by TinyXML alone: the cost of the engine's layer is the difference.
void BM_TinyXmlParse(benchmark::State & state)
{
    const std::string & text = MebibyteDocument();
    for (auto _ : state) {
        TiXmlDocument document("bench.xml");
        document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
        benchmark::DoNotOptimize(document.RootElement());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_TinyXmlParse)->Unit(benchmark::kMillisecond);

// A settings tree of 500 elements: 50 sections of 9 values each.
struct SettingsTree {
    zyn::RefCounterPtr<zyn::XmlNode> root;
    std::vector<std::string> paths;

    explicit SettingsTree(const std::string & suffix)
    {
        zyn::XmlFactory::CreateNewRoot("settings", root);
        for (int section = 0; section < 50; ++section) {
            for (int value = 0; value < 9; ++value) {
                const std::string path = "Section" + std::to_string(section) + "/Value" + std::to_string(value);
                root->SetString(path, std::to_string(value));
                paths.push_back("Section" + std::to_string(section) + suffix + "/Value" + std::to_string(value));
            }
        }
    }
};

void LookUpAll(benchmark::State & state, const SettingsTree & tree)
{
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tree.root->GetString(tree.paths[next], ""));
        next = (next + 1) % tree.paths.size();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void BM_XmlPathLookup(benchmark::State & state)
{
    LookUpAll(state, SettingsTree(""));
}
BENCHMARK(BM_XmlPathLookup);

// Every look-up first misses the platform's variant, then finds the generic element.
void BM_XmlPathLookupPlatformWildcard(benchmark::State & state)
{
    LookUpAll(state, SettingsTree("{os}"));
}
BENCHMARK(BM_XmlPathLookupPlatformWildcard);

// The same look-ups in a document read through a schema, which checks that each is of a
// described name (as the game's settings documents are read).
void BM_XmlPathLookupThroughSchema(benchmark::State & state)
{
    using E = zyn::XmlSchemaElement;
    static const zyn::XmlSchema schema(
        "settings", {E::Holder("settings", {"Section#"}), E::Holder("Section#", {"Value#"}), E::Text("Value#")});
    const SettingsTree tree("");
    zyn::XmlFactory::ApplySchema(*tree.root, schema, "settings.xml");
    LookUpAll(state, tree);
}
BENCHMARK(BM_XmlPathLookupThroughSchema);

} // namespace
