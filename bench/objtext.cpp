// Throughput of the object text format against RapidJSON on the same data, and a
// plain scan of the text's lines as the limit. A tree of about N nodes: the root
// holds N/10 branches of 9 leaves; every node has ten fields (ints, doubles,
// strings that need escaping, a nested list of numbers) and its child list. Every
// read is checked: its status, and a checksum of every field of the tree read back
// against the tree written. The end-to-end runs write and read a file of about
// 45 MB in a process of their own, against RapidJSON, QJsonDocument and SQLite.
#include "LibCore/fileutils/hvsavefile.h"
#include "LibCore/ptrarray/hvptrarray.h"
#include "LibObject/object/hvcreateobject.h"
#include "LibObject/object/hvobject.h"
#include "LibObject/object/hvobjectregistrar.h"
#include "LibObject/object/hvsrlobjectarray.h"
#include "LibObject/object/hvsrlvalue.h"
#include "LibObject/object/hvsrlvaluevector.h"

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <rapidjson/document.h>
#include <rapidjson/filereadstream.h>
#include <rapidjson/filewritestream.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The fields of one node, shared by our object and the peers' plain records.
struct NodeFields {
    // A field added here also needs its line in fill, checksum_fields, serialise, write_json,
    // from_json, to_qt_json, from_qt_json and the SQLite table, insert and select. If one
    // contender leaves it out, that contender's checksum differs; if checksum_fields leaves it
    // out, a loss goes unnoticed.
    int id = 0, count = 0, state = 0;
    double ratio = 0, amount = 0;
    std::string name, note, path;
    std::vector<int> list;
};

// The fields come from NodeFields as a second base, so fill and checksum_fields work on this class
// and on JsonNode alike and both trees hold the same data.
class HVBenchNode : public HVObject, public NodeFields {
public:
    // A virtual call in a constructor runs the version of the class being built, so this is
    // HVBenchNode's own register_class and not that of a class derived from it.
    HVBenchNode() : m_children(true) { register_class(); }
    HVBenchNode(const HVBenchNode& other) = default;
    void register_class() override { HVObject::register_class("HVBenchNode", &create); }
    static int create(HVObject** out, const HVObject* source) {
        return hv_create_object<HVBenchNode>(out, source, "HVBenchNode");
    }
    // One list of calls serves both directions. The wrappers hold the addresses of the members, so
    // the same lines take values from the node or put them into it, depending on the stream passed
    // on. The key given to each call must stay the same for texts written earlier to be read back.
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                  int version) override {
        HVSrlValue<int> idField(&id, -1);
        HVSrlValue<int> countField(&count, -1, 0);
        HVSrlValue<int> stateField(&state, -1);
        HVSrlValue<double> ratioField(&ratio, -1);
        HVSrlValue<double> amountField(&amount, 2);
        HVSrlValueVector<int> listField(&list);
        HVSrlObjectArray<HVBenchNode> children(&m_children, version);
        serialise_value(in, out, prefix, "id", idField);
        serialise_value(in, out, prefix, "count", countField);
        serialise_value(in, out, prefix, "state", stateField);
        serialise_value(in, out, prefix, "ratio", ratioField);
        serialise_value(in, out, prefix, "amount", amountField);
        serialise_string(in, out, prefix, "name", name, false);
        serialise_string(in, out, prefix, "note", note, true);
        serialise_string(in, out, prefix, "path", path, false);
        serialise_value(in, out, prefix, "list", listField);
        serialise_objects(in, out, prefix, "child", children);
        // The base class's part comes last, under its own prefix, and its status is the answer of
        // the whole method.
        return HVObject::serialise(in, out, "HVObject", version);
    }

    HVPtrArray<HVBenchNode> m_children;
};

// Built during static initialisation, before a benchmark reads a text. read_new_from_text is
// handed no type by its caller, so the class has to be known by its name and create function
// beforehand.
const HVObjectRegistrar kRegisterNode("HVBenchNode", &HVBenchNode::create);

// The same tree as plain records for the peers.
struct JsonNode : NodeFields {
    std::vector<JsonNode> children;
};

// The values depend on the id alone, so the two kinds of tree agree node for node. For id 8: count
// 1, state 1, ratio 8/7, amount 10, name "Node 8!" and list 8, 9, 16. The state runs through -1, 0
// and 1, so negative numbers are written too.
void fill(NodeFields& node, int id) {
    node.id = id;
    node.count = id % 7;
    node.state = id % 3 - 1;
    // Unless the id is a multiple of 7 this has no exact binary or short decimal form, so a format
    // has to write enough digits to get the same double back. The amount below is exact in binary
    // and has at most two decimals.
    node.ratio = id / 7.0;
    node.amount = id * 1.25;
    node.name = "Node " + std::to_string(id) + "!";
    node.note = "First line\nsecond line with \"quotes\"";
    node.path = "C:\\Data\\node" + std::to_string(id);
    node.list = {id, id + 1, id * 2};
}

// Builds the tree through add(parent, id), which answers the new node.
template <class Node, class Add>
void build_tree(Node& root, int nodes, Add add) {
    // Ids are given depth first: the root is 0, the first branch 1 with leaves 2 to 10, the next
    // branch 11. So a parent's id is lower than its children's, which sqlite_read relies on. The
    // division drops a remainder, and the root comes on top: 10000 asked for gives 10001 nodes.
    fill(root, 0);
    int id = 1;
    for (int b = 0; b < nodes / 10; ++b) {
        // For JsonNode this reference points into the root's vector. It stays valid while the
        // leaves are added, as only the branch's own vector grows then; the next add to the root
        // may move the branches, but by then the reference is no longer used.
        Node& branch = add(root, id++);
        for (int l = 0; l < 9; ++l) add(branch, id++);
    }
}

std::unique_ptr<HVBenchNode> make_tree(int nodes) {
    std::unique_ptr<HVBenchNode> root(new HVBenchNode());
    build_tree(*root, nodes, [](HVBenchNode& parent, int id) -> HVBenchNode& {
        auto* child = new HVBenchNode();
        fill(*child, id);
        // The array holds the bare pointer from here on; nothing in this function deletes the
        // child, also not when the tree is dropped through its root.
        parent.m_children.add(child);
        return *child;
    });
    return root;
}

JsonNode make_plain_tree(int nodes) {
    JsonNode root;
    // The return type is spelled out because a deduced one would be a plain JsonNode, a copy, and
    // leaves added to a copy would never reach the tree.
    build_tree(root, nodes, [](JsonNode& parent, int id) -> JsonNode& {
        parent.children.emplace_back();
        fill(parent.children.back(), id);
        return parent.children.back();
    });
    return root;
}

// A checksum of every field, children in order.
std::uint64_t mix(std::uint64_t sum, const void* data, std::size_t size) {
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    // Each byte is xored in and the sum then multiplied, wrapping at 64 bits, so the order of the
    // bytes counts as well as their values. A size of 0 leaves the sum as it is, and the pointer
    // is then not read.
    for (std::size_t i = 0; i < size; ++i) sum = (sum ^ bytes[i]) * 1099511628211ull;
    return sum;
}

std::uint64_t checksum_fields(std::uint64_t sum, const NodeFields& node) {
    // The numbers are copied into arrays first, so no padding bytes of the struct get into the
    // sum. The doubles count by their bits: a ratio that comes back wrong in its last digit fails
    // the check.
    const int ints[] = {node.id, node.count, node.state};
    const double doubles[] = {node.ratio, node.amount};
    sum = mix(sum, ints, sizeof ints);
    sum = mix(sum, doubles, sizeof doubles);
    // The "|" after each text marks where it ends; without it "ab" followed by "c" would give the
    // same sum as "a" followed by "bc".
    for (const std::string* text : {&node.name, &node.note, &node.path})
        sum = mix(mix(sum, text->data(), text->size()), "|", 1);
    return mix(sum, node.list.data(), node.list.size() * sizeof(int));
}

// The start must not be 0: the root begins with id 0 and count 0, and zero bytes would leave a sum
// of 0 unchanged.
const std::uint64_t kChecksumStart = 14695981039346656037ull;

// The sum is handed on through the children, and the "}" closes each node, so the shape counts
// too: a node with one child that has a child of its own gives another sum than a node with two
// children.
std::uint64_t checksum(const HVBenchNode& node, std::uint64_t sum = kChecksumStart) {
    sum = checksum_fields(sum, node);
    for (int i = 0; i < node.m_children.size(); ++i) sum = checksum(*node.m_children.at(i), sum);
    return mix(sum, "}", 1);
}

// Takes the same steps in the same order as the overload for HVBenchNode, so equal trees of the
// two kinds have equal sums.
std::uint64_t checksum(const JsonNode& node, std::uint64_t sum = kChecksumStart) {
    sum = checksum_fields(sum, node);
    for (const JsonNode& child : node.children) sum = checksum(child, sum);
    return mix(sum, "}", 1);
}

std::string tree_text(int nodes) {
    std::string text;
    make_tree(nodes)->write_to_text(text, 0);
    return text;
}

// A template over the writer, so that the same code fills a string buffer in memory and a file
// stream. The keys must match those from_json looks up.
template <class Writer>
void write_json(Writer& writer, const JsonNode& node) {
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
    // The copy out of the buffer is part of what BM_JsonWrite times, since the result has to be a
    // std::string as it is for our format.
    return std::string(buffer.GetString(), buffer.GetSize());
}

// Expects a document that parsed without error and holds every key: RapidJSON asserts on a missing
// member or a wrong type instead of reporting it. The callers test HasParseError first.
JsonNode from_json(const rapidjson::Value& value) {
    JsonNode node;
    node.id = value["id"].GetInt();
    node.count = value["count"].GetInt();
    node.state = value["state"].GetInt();
    node.ratio = value["ratio"].GetDouble();
    node.amount = value["amount"].GetDouble();
    // The text is taken up to its first zero byte, which is enough here because fill puts none
    // into its strings.
    node.name = value["name"].GetString();
    node.note = value["note"].GetString();
    node.path = value["path"].GetString();
    for (const auto& v : value["list"].GetArray()) node.list.push_back(v.GetInt());
    node.children.reserve(value["child"].GetArray().Size());
    for (const auto& child : value["child"].GetArray()) node.children.push_back(from_json(child));
    return node;
}

// Called after the timed loop, so the checksums of the in-memory runs cost no measured time. A
// failed read is reported as such and its checksum, which the callers may pass as 0, is not
// compared.
void check(benchmark::State& state, bool readWell, std::uint64_t read, std::uint64_t written) {
    if (!readWell) state.SkipWithError("the read failed");
    else if (read != written) state.SkipWithError("the tree read back differs");
}

void BM_ObjTextWrite(benchmark::State& state) {
    const std::unique_ptr<HVBenchNode> tree = make_tree(static_cast<int>(state.range(0)));
    // A save knows the size of the text it wrote before.
    std::string text;
    tree->write_to_text(text, 0);
    // Taken from an untimed write of the same tree, so every timed write is given the exact size
    // in advance.
    const std::size_t hint = text.size();
    for (auto _ : state) {
        std::string written;
        tree->write_to_text(written, 0, hint);
        benchmark::DoNotOptimize(written.data());
        // Keeps the last text for the check after the loop. The text of the round before goes into
        // the local string and is freed at the end of this round, within the timing.
        text.swap(written);
    }
    HVObject* read = nullptr;
    const int status = HVObject::read_new_from_text(text, &read, 0);
    // Takes over the object before the status is looked at, so it is freed whether the read went
    // well or not. The cast below gives null for no object and for one of another class, and both
    // count as a failed read.
    std::unique_ptr<HVObject> back(read);
    auto* node = dynamic_cast<HVBenchNode*>(back.get());
    check(state, status == HVErrC_ok && node, node ? checksum(*node) : 0, checksum(*tree));
    state.SetBytesProcessed(static_cast<int64_t>(text.size()) * state.iterations());
}

void BM_ObjTextRead(benchmark::State& state) {
    const std::unique_ptr<HVBenchNode> tree = make_tree(static_cast<int>(state.range(0)));
    std::string text;
    tree->write_to_text(text, 0);
    int status = HVErrC_ok;
    std::unique_ptr<HVObject> back;
    for (auto _ : state) {
        // Frees the tree of the round before first, so that two trees are never held at once. That
        // cost falls within the timing, as it does for the peer in BM_JsonRead.
        back.reset();
        HVObject* read = nullptr;
        status = HVObject::read_new_from_text(text, &read, 0);
        back.reset(read);
        benchmark::DoNotOptimize(read);
    }
    auto* node = dynamic_cast<HVBenchNode*>(back.get());
    check(state, status == HVErrC_ok && node, node ? checksum(*node) : 0, checksum(*tree));
    state.SetBytesProcessed(static_cast<int64_t>(text.size()) * state.iterations());
}

void BM_JsonWrite(benchmark::State& state) {
    const JsonNode root = make_plain_tree(static_cast<int>(state.range(0)));
    std::string text;
    for (auto _ : state) {
        std::string written = json_text(root);
        benchmark::DoNotOptimize(written.data());
        text.swap(written);
    }
    rapidjson::Document document;
    // RapidJSON's default number parsing may miss the nearest double by a few units in the last
    // place. The checksum compares bits, so full precision is needed here and in the other
    // RapidJSON reads.
    document.Parse<rapidjson::kParseFullPrecisionFlag>(text.c_str(), text.size());
    check(state, !document.HasParseError(),
          document.HasParseError() ? 0 : checksum(from_json(document)), checksum(root));
    state.SetBytesProcessed(static_cast<int64_t>(text.size()) * state.iterations());
}

void BM_JsonRead(benchmark::State& state) {
    const JsonNode root = make_plain_tree(static_cast<int>(state.range(0)));
    const std::string text = json_text(root);
    bool parsed = false;
    JsonNode back;
    for (auto _ : state) {
        // Drops the last tree before the new read, and leaves an empty node in place if the parse
        // fails.
        back = JsonNode();
        rapidjson::Document document;
        document.Parse<rapidjson::kParseFullPrecisionFlag>(text.c_str(), text.size());
        parsed = !document.HasParseError();
        // Turning the document into records belongs to the timed work, because our own reader also
        // ends with a tree of nodes and not with a generic document.
        if (parsed) back = from_json(document);
        benchmark::DoNotOptimize(back.id);
    }
    check(state, parsed, checksum(back), checksum(root));
    state.SetBytesProcessed(static_cast<int64_t>(text.size()) * state.iterations());
}

void BM_LineScan(benchmark::State& state) {
    const std::string text = tree_text(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::size_t lines = 0;
        const char* p = text.data();
        const char* end = p + text.size();
        // The search goes on just behind each line break. When the text ends with one, the
        // remaining length is 0, memchr gives null and the loop ends.
        while ((p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p))))) {
            ++lines;
            ++p;
        }
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(static_cast<int64_t>(text.size()) * state.iterations());
}

// ---- End to end: a file of about 45 MB written and read back in a process of
// its own, which reports its times and its checksum; its peak memory comes from
// the system, less what it held before the write (the tree to write).

const int kFileNodes = 225000;

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

long resident_kilobytes() {
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        // The second number of statm is the resident size in pages; with pages of 4096 bytes, 2500
        // of them make 10000 kilobytes. If the file can't be read the answer is 0, and the peak is
        // then reported with nothing taken off.
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

std::string file_path(const char* name) {
    const char* dir = std::getenv("TMPDIR");
    // Called in the child, so the process id is the child's and runs at the same time don't share
    // a file.
    return std::string(dir ? dir : "/tmp") + "/bench_objtext_" + std::to_string(getpid()) + "." + name;
}

long file_size(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    // Opened at its end, so the position is the size; -1 says that the file could not be opened.
    return in ? static_cast<long>(in.tellg()) : -1;
}

// What the child process reports.
struct RunReport {
    // The report crosses the pipe as raw bytes, so it may hold plain values only: a string or a
    // pointer would mean nothing in the parent.
    double writeSeconds = 0, readSeconds = 0;
    long baseKilobytes = 0, fileBytes = 0;
    // The two sums start out different, so a report that was never filled in can't pass as a
    // match.
    std::uint64_t written = 0, read = 1;
    bool readWell = false;
};

// One contender: writes the tree of its own records to the file and reads it back,
// answering the checksums of the tree written and the tree read.
struct Contender {
    // Builds the tree; then write (path) and read (path, checksum out) are timed.
    std::function<std::uint64_t()> build;
    std::function<bool(const std::string&)> write;
    // The checksum is set only on success; after a failure it keeps the value it had.
    std::function<bool(const std::string&, std::uint64_t&)> read;
};

RunReport run_in_child(const Contender& contender, long& peakKilobytes) {
    RunReport report;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return report;
    // Hands free heap memory left by earlier runs back to the system before the fork. Otherwise
    // the child could fill those pages without its peak rising, and the contender would look
    // smaller than it is.
    malloc_trim(0);
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        RunReport mine;
        const std::string path = file_path("data");
        mine.written = contender.build();
        // Taken after the tree is built and before the write, so the peak less this value is what
        // writing and reading add.
        mine.baseKilobytes = resident_kilobytes();
        Clock::time_point start = Clock::now();
        const bool wrote = contender.write(path);
        mine.writeSeconds = seconds_since(start);
        mine.fileBytes = file_size(path);
        start = Clock::now();
        // Not tried after a failed write. The time includes the checksum of the tree read back,
        // which each contender works out inside its read.
        mine.readWell = wrote && contender.read(path, mine.read);
        mine.readSeconds = seconds_since(start);
        std::remove(path.c_str());
        const ssize_t sent = ::write(pipeEnds[1], &mine, sizeof mine);
        // Leaves without running static destructors or flushing stdio, since output the parent had
        // buffered at the fork would otherwise be printed a second time.
        _exit(sent == static_cast<ssize_t>(sizeof mine) ? 0 : 1);
    }
    // The parent must close its copy of the write end, or the read below would wait forever if the
    // child died before it reported.
    close(pipeEnds[1]);
    const ssize_t got = ::read(pipeEnds[0], &report, sizeof report);
    close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    // Reaps this one child and gets its own usage; the figure for all children together would keep
    // the highest peak of the earlier contenders.
    wait4(child, &status, 0, &usage);
    // A child that crashed leaves a short or empty read. The default report put in its place has
    // readWell false, so the run is marked as failed.
    if (got != static_cast<ssize_t>(sizeof report)) report = RunReport();
    // Linux gives this in kilobytes, the unit of resident_kilobytes, so the two can be subtracted.
    peakKilobytes = usage.ru_maxrss;
    return report;
}

void run_end_to_end(benchmark::State& state, const Contender& contender) {
    RunReport report;
    long peak = 0;
    for (auto _ : state) {
        report = run_in_child(contender, peak);
        // Only the two times measured in the child count; the fork and building the tree stay out.
        // This needs UseManualTime where the benchmark is registered.
        state.SetIterationTime(report.writeSeconds + report.readSeconds);
    }
    check(state, report.readWell, report.read, report.written);
    state.counters["write_ms"] = report.writeSeconds * 1000;
    state.counters["read_ms"] = report.readSeconds * 1000;
    state.counters["file_MB"] = static_cast<double>(report.fileBytes) / 1e6;
    // With a peak of 300000 and a base of 120000 kilobytes this gives about 175.8. The file size
    // above is in millions of bytes, the memory in units of 1024 kilobytes.
    state.counters["peak_MB"] = static_cast<double>(peak - report.baseKilobytes) / 1024;
}

// The tree each contender writes, kept by the child between its steps.
std::unique_ptr<HVBenchNode> g_tree;
// Both trees are filled after the fork, so the parent's stay empty and one contender's tree adds
// nothing to the memory of the next.
JsonNode g_plain;

std::uint64_t build_our_tree() {
    g_tree = make_tree(kFileNodes);
    return checksum(*g_tree);
}

std::uint64_t build_plain_tree() {
    g_plain = make_plain_tree(kFileNodes);
    return checksum(g_plain);
}

void BM_FileObjText(benchmark::State& state) {
    run_end_to_end(state, {build_our_tree,
                           [](const std::string& path) {
                               std::ofstream out(path, std::ios::binary);
                               return g_tree->write(out, 0) == HVErrC_ok && out.good();
                           },
                           [](const std::string& path, std::uint64_t& sum) {
                               // Read as the program reads a database: through the I/O seam.
                               std::string text;
                               if (read_file_text(path, text, std::size_t(1) << 30) != HVErrC_ok) return false;
                               HVObject* read = nullptr;
                               const int status = HVObject::read_new_from_text(text, &read, 0);
                               std::unique_ptr<HVObject> back(read);
                               auto* node = dynamic_cast<HVBenchNode*>(back.get());
                               if (status != HVErrC_ok || node == nullptr) return false;
                               sum = checksum(*node);
                               return true;
                           }});
}

void BM_FileRapidJson(benchmark::State& state) {
    run_end_to_end(state, {build_plain_tree,
                           [](const std::string& path) {
                               FILE* file = std::fopen(path.c_str(), "wb");
                               if (file == nullptr) return false;
                               char buffer[65536];
                               rapidjson::FileWriteStream stream(file, buffer, sizeof buffer);
                               rapidjson::Writer<rapidjson::FileWriteStream> writer(stream);
                               write_json(writer, g_plain);
                               // Empties the stream's own buffer into the FILE, which must happen
                               // before fclose. The result of fclose then counts as part of the
                               // write, since a full disk may show only there.
                               stream.Flush();
                               return std::fclose(file) == 0;
                           },
                           [](const std::string& path, std::uint64_t& sum) {
                               FILE* file = std::fopen(path.c_str(), "rb");
                               if (file == nullptr) return false;
                               char buffer[65536];
                               rapidjson::FileReadStream stream(file, buffer, sizeof buffer);
                               rapidjson::Document document;
                               document.ParseStream<rapidjson::kParseFullPrecisionFlag>(stream);
                               // The file can be closed before the records are made: parsing from
                               // a stream copies the strings into the document.
                               std::fclose(file);
                               if (document.HasParseError()) return false;
                               sum = checksum(from_json(document));
                               return true;
                           }});
}

// Builds a second, complete tree of Qt values before any text exists, and this is part of the
// timed write and of the peak. QJsonObject keeps its keys sorted, so the order in the file differs
// from write_json's; the reader goes by key and doesn't mind.
QJsonObject to_qt_json(const JsonNode& node) {
    QJsonObject object;
    object["id"] = node.id;
    object["count"] = node.count;
    object["state"] = node.state;
    object["ratio"] = node.ratio;
    object["amount"] = node.amount;
    object["name"] = QString::fromStdString(node.name);
    object["note"] = QString::fromStdString(node.note);
    object["path"] = QString::fromStdString(node.path);
    QJsonArray list;
    for (int v : node.list) list.append(v);
    object["list"] = list;
    QJsonArray children;
    for (const JsonNode& child : node.children) children.append(to_qt_json(child));
    object["child"] = children;
    return object;
}

// Qt answers 0 or an empty value for a missing key or a wrong type and reports nothing, so a lost
// field shows only in the checksum.
JsonNode from_qt_json(const QJsonObject& object) {
    JsonNode node;
    node.id = object["id"].toInt();
    node.count = object["count"].toInt();
    node.state = object["state"].toInt();
    node.ratio = object["ratio"].toDouble();
    node.amount = object["amount"].toDouble();
    node.name = object["name"].toString().toStdString();
    node.note = object["note"].toString().toStdString();
    node.path = object["path"].toString().toStdString();
    for (const QJsonValue& v : object["list"].toArray()) node.list.push_back(v.toInt());
    const QJsonArray children = object["child"].toArray();
    node.children.reserve(static_cast<std::size_t>(children.size()));
    for (const QJsonValue& child : children) node.children.push_back(from_qt_json(child.toObject()));
    return node;
}

void BM_FileQJsonDocument(benchmark::State& state) {
    run_end_to_end(state, {build_plain_tree,
                           [](const std::string& path) {
                               QFile file(QString::fromStdString(path));
                               if (!file.open(QIODevice::WriteOnly)) return false;
                               const QByteArray json =
                                   QJsonDocument(to_qt_json(g_plain)).toJson(QJsonDocument::Compact);
                               // A failed write answers -1 and a partial one fewer bytes, so both
                               // fail the comparison; the flush brings out errors that QFile's
                               // buffer would hold back.
                               return file.write(json) == json.size() && file.flush();
                           },
                           [](const std::string& path, std::uint64_t& sum) {
                               QFile file(QString::fromStdString(path));
                               if (!file.open(QIODevice::ReadOnly)) return false;
                               QJsonParseError error;
                               const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
                               if (error.error != QJsonParseError::NoError) return false;
                               sum = checksum(from_qt_json(document.object()));
                               return true;
                           }});
}

// SQLite: one row per node with its parent's id, inserted in one transaction
// through one prepared statement, then selected back and the tree rebuilt.
bool sqlite_run(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Goes depth first, so the rows arrive with rising ids. Once a step has failed, ok stays false and
// the remaining nodes are bound but no longer inserted.
void insert_rows(sqlite3_stmt* insert, const JsonNode& node, int parent, bool& ok) {
    // Parameters count from 1 and follow the column order of CREATE TABLE. The root is stored with
    // parent -1, which is no node's id.
    sqlite3_bind_int(insert, 1, node.id);
    sqlite3_bind_int(insert, 2, parent);
    sqlite3_bind_int(insert, 3, node.count);
    sqlite3_bind_int(insert, 4, node.state);
    sqlite3_bind_double(insert, 5, node.ratio);
    sqlite3_bind_double(insert, 6, node.amount);
    // SQLITE_STATIC makes SQLite use the bytes in place without a copy. That holds because the
    // node stays unchanged in g_plain until the step is done.
    sqlite3_bind_text(insert, 7, node.name.data(), static_cast<int>(node.name.size()), SQLITE_STATIC);
    sqlite3_bind_text(insert, 8, node.note.data(), static_cast<int>(node.note.size()), SQLITE_STATIC);
    sqlite3_bind_text(insert, 9, node.path.data(), static_cast<int>(node.path.size()), SQLITE_STATIC);
    sqlite3_bind_blob(insert, 10, node.list.data(), static_cast<int>(node.list.size() * sizeof(int)),
                      SQLITE_STATIC);
    ok = ok && sqlite3_step(insert) == SQLITE_DONE;
    // A statement has to be reset before it can be bound and stepped again. The old bindings
    // survive the reset, but each of the ten is set anew for the next node.
    sqlite3_reset(insert);
    for (const JsonNode& child : node.children) insert_rows(insert, child, node.id, ok);
}

bool sqlite_write(const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return false;
    // Without the explicit transaction each insert would be a commit of its own and wait for the
    // disk, 225001 times.
    bool ok = sqlite_run(db, "CREATE TABLE node(id INTEGER PRIMARY KEY, parent INTEGER, count INTEGER,"
                             " state INTEGER, ratio REAL, amount REAL, name TEXT, note TEXT,"
                             " path TEXT, list BLOB)") &&
              sqlite_run(db, "BEGIN");
    sqlite3_stmt* insert = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "INSERT INTO node VALUES(?,?,?,?,?,?,?,?,?,?)", -1, &insert,
                                  nullptr) == SQLITE_OK;
    if (ok) insert_rows(insert, g_plain, -1, ok);
    // Has to come before the close, which refuses while a statement is still open. On a null
    // statement, left by a failed prepare, it does nothing.
    sqlite3_finalize(insert);
    // Skipped after an earlier failure; closing the database then rolls the open transaction back.
    ok = ok && sqlite_run(db, "COMMIT");
    return sqlite3_close(db) == SQLITE_OK && ok;
}

std::string column_text(sqlite3_stmt* select, int column) {
    // The text is fetched before its length, so the length is that of the UTF-8 form returned. The
    // bytes are copied because the pointer holds only until the next step.
    const unsigned char* text = sqlite3_column_text(select, column);
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<std::size_t>(sqlite3_column_bytes(select, column)));
}

// Rows come in id order, parents before their children.
JsonNode assemble(std::vector<JsonNode>& rows, const std::vector<std::vector<int>>& kids, int at) {
    // The row is moved out, so each index may be visited once only; that holds because a node is
    // listed under one parent. For the tree built here kids[0] is 1, 11, 21 and so on, and kids[1]
    // is 2 to 10.
    JsonNode node = std::move(rows[static_cast<std::size_t>(at)]);
    node.children.reserve(kids[static_cast<std::size_t>(at)].size());
    for (int kid : kids[static_cast<std::size_t>(at)]) node.children.push_back(assemble(rows, kids, kid));
    return node;
}

bool sqlite_read(const std::string& path, std::uint64_t& sum) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return false;
    sqlite3_stmt* select = nullptr;
    // The order by id lets a row's position in the vector serve as its id. Result columns count
    // from 0, unlike the parameters of the insert.
    bool ok = sqlite3_prepare_v2(db, "SELECT * FROM node ORDER BY id", -1, &select, nullptr) ==
              SQLITE_OK;
    std::vector<JsonNode> rows;
    std::vector<std::vector<int>> kids;
    int step = SQLITE_DONE;
    while (ok && (step = sqlite3_step(select)) == SQLITE_ROW) {
        JsonNode node;
        node.id = sqlite3_column_int(select, 0);
        const int parent = sqlite3_column_int(select, 1);
        node.count = sqlite3_column_int(select, 2);
        node.state = sqlite3_column_int(select, 3);
        node.ratio = sqlite3_column_double(select, 4);
        node.amount = sqlite3_column_double(select, 5);
        node.name = column_text(select, 6);
        node.note = column_text(select, 7);
        node.path = column_text(select, 8);
        const int* list = static_cast<const int*>(sqlite3_column_blob(select, 9));
        // The length is in bytes: 12 bytes give the three numbers of a list.
        node.list.assign(list, list + sqlite3_column_bytes(select, 9) / static_cast<int>(sizeof(int)));
        // Ids must run 0, 1, 2 without a gap, as they serve as indexes below. The first one out of
        // place ends the loop.
        if (node.id != static_cast<int>(rows.size())) ok = false;
        // The root's -1 is passed over. A parent below the node's own id belongs to an earlier
        // row, so its entry in kids is already there.
        if (parent >= 0 && parent < node.id) kids[static_cast<std::size_t>(parent)].push_back(node.id);
        rows.push_back(std::move(node));
        kids.emplace_back();
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    // The loop also ends on an SQLite error, which only the last step code tells from the normal
    // end. An empty table is refused because assemble starts from row 0.
    if (!ok || step != SQLITE_DONE || rows.empty()) return false;
    sum = checksum(assemble(rows, kids, 0));
    return true;
}

void BM_FileSqlite(benchmark::State& state) {
    run_end_to_end(state, {build_plain_tree, sqlite_write, sqlite_read});
}

}  // namespace

// The two sizes lie a factor of ten apart, so the times show whether the cost grows in step with
// the tree.
BENCHMARK(BM_ObjTextWrite)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ObjTextRead)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JsonWrite)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JsonRead)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineScan)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
// One iteration is a whole child process that builds, writes and reads the tree, and the counters
// then describe that very run.
BENCHMARK(BM_FileObjText)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileRapidJson)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileQJsonDocument)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileSqlite)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
