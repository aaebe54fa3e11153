// Throughput of the object text format against RapidJSON on the same data, and a
// plain scan of the text's lines as the limit. A tree of about N nodes: the root
// holds N/10 branches of 9 leaves; every node has ten fields (ints, doubles,
// strings that need escaping, a nested list of numbers) and its child list.
#include "LibCore/ptrarray/hvptrarray.h"
#include "LibObject/object/hvcreateobject.h"
#include "LibObject/object/hvobject.h"
#include "LibObject/object/hvobjectregistrar.h"
#include "LibObject/object/hvsrlobjectarray.h"
#include "LibObject/object/hvsrlvalue.h"
#include "LibObject/object/hvsrlvaluevector.h"

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

class HVBenchNode : public HVObject {
public:
    HVBenchNode() : m_children(true) { register_class(); }
    HVBenchNode(const HVBenchNode& other) = default;
    void register_class() override { HVObject::register_class("HVBenchNode", &create); }
    static int create(HVObject** out, const HVObject* source) {
        return hv_create_object<HVBenchNode>(out, source, "HVBenchNode");
    }
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                  int version) override {
        HVSrlValue<int> id(&m_id, -1);
        HVSrlValue<int> count(&m_count, -1, 0);
        HVSrlValue<int> state(&m_state, -1);
        HVSrlValue<double> ratio(&m_ratio, -1);
        HVSrlValue<double> amount(&m_amount, 2);
        HVSrlValueVector<int> list(&m_list);
        HVSrlObjectArray<HVBenchNode> children(&m_children, version);
        serialise_value(in, out, prefix, "id", id);
        serialise_value(in, out, prefix, "count", count);
        serialise_value(in, out, prefix, "state", state);
        serialise_value(in, out, prefix, "ratio", ratio);
        serialise_value(in, out, prefix, "amount", amount);
        serialise_string(in, out, prefix, "name", m_name, false);
        serialise_string(in, out, prefix, "note", m_note, true);
        serialise_string(in, out, prefix, "path", m_path, false);
        serialise_value(in, out, prefix, "list", list);
        serialise_objects(in, out, prefix, "child", children);
        return HVObject::serialise(in, out, "HVObject", version);
    }

    int m_id = 0;
    int m_count = 0;
    int m_state = 0;
    double m_ratio = 0;
    double m_amount = 0;
    std::string m_name;
    std::string m_note;
    std::string m_path;
    std::vector<int> m_list;
    HVPtrArray<HVBenchNode> m_children;
};

const HVObjectRegistrar kRegisterNode("HVBenchNode", &HVBenchNode::create);

void fill(HVBenchNode& node, int id) {
    node.m_id = id;
    node.m_count = id % 7;
    node.m_state = id % 3 - 1;
    node.m_ratio = id / 7.0;
    node.m_amount = id * 1.25;
    node.m_name = "Node " + std::to_string(id) + "!";
    node.m_note = "First line\nsecond line with \"quotes\"";
    node.m_path = "C:\\Data\\node" + std::to_string(id);
    node.m_list = {id, id + 1, id * 2};
}

std::unique_ptr<HVBenchNode> make_tree(int nodes) {
    std::unique_ptr<HVBenchNode> root(new HVBenchNode());
    fill(*root, 0);
    int id = 1;
    for (int b = 0; b < nodes / 10; ++b) {
        auto* branch = new HVBenchNode();
        fill(*branch, id++);
        for (int l = 0; l < 9; ++l) {
            auto* leaf = new HVBenchNode();
            fill(*leaf, id++);
            branch->m_children.add(leaf);
        }
        root->m_children.add(branch);
    }
    return root;
}

std::string tree_text(int nodes) {
    std::string text;
    make_tree(nodes)->write_to_text(text, 0);
    return text;
}

// The same tree as plain records for RapidJSON.
struct JsonNode {
    int id = 0, count = 0, state = 0;
    double ratio = 0, amount = 0;
    std::string name, note, path;
    std::vector<int> list;
    std::vector<JsonNode> children;
};

JsonNode to_json_node(const HVBenchNode& node) {
    JsonNode plain{node.m_id, node.m_count, node.m_state, node.m_ratio, node.m_amount,
                   node.m_name, node.m_note, node.m_path, node.m_list, {}};
    for (int i = 0; i < node.m_children.size(); ++i)
        plain.children.push_back(to_json_node(*node.m_children.at(i)));
    return plain;
}

void write_json(rapidjson::Writer<rapidjson::StringBuffer>& writer, const JsonNode& node) {
    writer.StartObject();
    writer.Key("id");
    writer.Int(node.id);
    writer.Key("count");
    writer.Int(node.count);
    writer.Key("state");
    writer.Int(node.state);
    writer.Key("ratio");
    writer.Double(node.ratio);
    writer.Key("amount");
    writer.Double(node.amount);
    writer.Key("name");
    writer.String(node.name.c_str(), static_cast<rapidjson::SizeType>(node.name.size()));
    writer.Key("note");
    writer.String(node.note.c_str(), static_cast<rapidjson::SizeType>(node.note.size()));
    writer.Key("path");
    writer.String(node.path.c_str(), static_cast<rapidjson::SizeType>(node.path.size()));
    writer.Key("list");
    writer.StartArray();
    for (int v : node.list) writer.Int(v);
    writer.EndArray();
    writer.Key("child");
    writer.StartArray();
    for (const JsonNode& child : node.children) write_json(writer, child);
    writer.EndArray();
    writer.EndObject();
}

std::string json_text(const JsonNode& root) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    write_json(writer, root);
    return std::string(buffer.GetString(), buffer.GetSize());
}

JsonNode from_json(const rapidjson::Value& value) {
    JsonNode node;
    node.id = value["id"].GetInt();
    node.count = value["count"].GetInt();
    node.state = value["state"].GetInt();
    node.ratio = value["ratio"].GetDouble();
    node.amount = value["amount"].GetDouble();
    node.name = value["name"].GetString();
    node.note = value["note"].GetString();
    node.path = value["path"].GetString();
    for (const auto& v : value["list"].GetArray()) node.list.push_back(v.GetInt());
    for (const auto& child : value["child"].GetArray()) node.children.push_back(from_json(child));
    return node;
}

void BM_ObjTextWrite(benchmark::State& state) {
    const std::unique_ptr<HVBenchNode> tree = make_tree(static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text;
        tree->write_to_text(text, 0, bytes);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
}

void BM_ObjTextRead(benchmark::State& state) {
    const std::string text = tree_text(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        HVObject* read = nullptr;
        HVObject::read_new_from_text(text, &read, 0);
        benchmark::DoNotOptimize(read);
        delete read;
    }
    state.SetBytesProcessed(static_cast<int64_t>(text.size()) * state.iterations());
}

void BM_JsonWrite(benchmark::State& state) {
    const JsonNode root = to_json_node(*make_tree(static_cast<int>(state.range(0))));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = json_text(root);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
}

void BM_JsonRead(benchmark::State& state) {
    const std::string text = json_text(to_json_node(*make_tree(static_cast<int>(state.range(0)))));
    for (auto _ : state) {
        rapidjson::Document document;
        document.Parse(text.c_str(), text.size());
        JsonNode root = from_json(document);
        benchmark::DoNotOptimize(root.id);
    }
    state.SetBytesProcessed(static_cast<int64_t>(text.size()) * state.iterations());
}

void BM_LineScan(benchmark::State& state) {
    const std::string text = tree_text(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::size_t lines = 0;
        const char* p = text.data();
        const char* end = p + text.size();
        while ((p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p))))) {
            ++lines;
            ++p;
        }
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(static_cast<int64_t>(text.size()) * state.iterations());
}

}  // namespace

BENCHMARK(BM_ObjTextWrite)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ObjTextRead)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JsonWrite)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JsonRead)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineScan)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
