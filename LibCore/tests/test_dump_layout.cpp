// The dump writer's layout: labels, alignment, indent levels and a golden example.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "LibCore/debug/hvdump.h"
#include "tests/support/hometestsupport.h"

namespace {

// Two small classes written the way every class writes its dump.
class FakeFile {
public:
    explicit FakeFile(const std::string& path) : m_pathName(path) {}
    virtual ~FakeFile() {}
    // There is no call to flush: the queued entry is written when dumper is destroyed on return.
    // The method is virtual, so operator<< reaches a derived class's dump as well.
    virtual std::ostream& dump(std::ostream& out, int indent) const {
        HVDump dumper("HVFile", &out, indent);
        dumper.add("m_pathName", m_pathName);
        return out;
    }

private:
    std::string m_pathName;
};

std::ostream& operator<<(std::ostream& out, const FakeFile& file) {
    return file.dump(out, 0);
}

class FakeDirectory : public FakeFile {
public:
    FakeDirectory(const std::string& path, const std::string& filter) : FakeFile(path), m_filter(filter) {}
    void add_child(const std::string& path) { m_file.emplace_back(path); }
    std::ostream& dump(std::ostream& out, int indent) const override {
        HVDump dumper("HVDirectory", &out, indent);
        dumper.add("m_filter", m_filter);
        // Each child becomes the text of its own dump, a value of several lines under the labels
        // file[0], file[1] and so on.
        for (size_t i = 0; i < m_file.size(); ++i) dumper.add("m_file", dump_text(m_file[i]), static_cast<int>(i));
        // This line also empties the queue. Without it the filter and the children would come out
        // after the base class's lines, because the nested dump writes to the same stream with a
        // writer of its own.
        dumper.write_line("Base Class");
        FakeFile::dump(*dumper.stream(), dumper.indent() + 1);
        return out;
    }

private:
    std::string m_filter;
    std::vector<FakeFile> m_file;
};

// The inner block destroys the writer, which writes its queue, before the text is taken from the
// stream.
std::string dump_of(const std::vector<std::pair<std::string, std::string>>& entries, int indent = 0) {
    std::ostringstream out;
    {
        HVDump dumper("C", &out, indent);
        for (const auto& entry : entries) dumper.add(entry.first, entry.second);
    }
    return out.str();
}

TEST(Dump, FolderExampleMatchesTheGoldenText) {
    FakeDirectory folder("C:\\Data", "*.txt");
    folder.add_child("C:\\Data\\a.txt");
    std::ostringstream out;
    folder.dump(out, 0);
    EXPECT_EQ(out.str(), hvtest::read_file(HV_TEST_DATA("dump/directory.txt")));
}

// A leading "impl->" is taken off once, then a leading "m_" once, and an index of zero or more is
// added in brackets. So "impl->m_stack" with 0 gives "stack[0]", while "m_impl->x" keeps its
// "impl->" and "xm_y" stays whole. A negative index, -5 as well as -1, adds nothing.
TEST(Dump, LabelRule) {
    struct Case {
        const char* member;
        int index;
        const char* label;
    };
    const Case cases[] = {
        {"impl->m_startTime", -1, "startTime"}, {"m_filter", -1, "filter"},  {"m_file", 2, "file[2]"},
        {"Base Class", -1, "Base Class"},       {"impl->m_stack", 0, "stack[0]"}, {"impl->m_x", -1, "x"},
        {"m_impl->x", -1, "impl->x"},           {"xm_y", -1, "xm_y"},          {"m_m_a", -5, "m_a"},
        {"impl->impl->a", -1, "impl->a"},       {"", 3, "[3]"},
    };
    for (const Case& c : cases) EXPECT_EQ(dump_label(c.member, c.index), c.label) << c.member;
}

TEST(Dump, HeadingOnlyWhenNothingIsAdded) {
    EXPECT_EQ(dump_of({}), "C\n");
}

// Values start one space after the longest label and its colon, so beside "abcdef:" the short "a:"
// gets six spaces. Further lines of a value are indented to the same column, blank ones too, and
// one newline at the end adds no line. An empty label has no colon but keeps its width.
TEST(Dump, ValueLinesAndAlignment) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> entries;
        const char* text;
    };
    const Case cases[] = {
        {{{"m_a", ""}}, "C\n a: \n"},
        {{{"m_a", "a\nb\n"}}, "C\n a: a\n    b\n"},
        {{{"m_a", "\n\nx"}}, "C\n a: \n    \n    x\n"},
        {{{"", "v"}, {"m_ab", "w"}}, "C\n     v\n ab: w\n"},
        {{{"m_a", "1"}, {"m_abcdef", "2"}}, "C\n a:      1\n abcdef: 2\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(dump_of(c.entries), c.text);
}

// A level is four columns wide and entries stand one column further in: at level 2 the heading has
// 8 spaces and the label 9. A negative level counts as 0.
TEST(Dump, IndentLevels) {
    EXPECT_EQ(dump_of({{"m_a", "1"}}, 0), "C\n a: 1\n");
    EXPECT_EQ(dump_of({{"m_a", "1\n2"}}, 2), "        C\n         a: 1\n            2\n");
    EXPECT_EQ(dump_of({{"m_a", "1"}}, -3), "C\n a: 1\n");
}

// Entries wait in the queue, so a section line has to write them first to keep the order of the
// calls. The writer is destroyed after the explicit flush and adds neither a second heading nor a
// repeated entry.
TEST(Dump, SectionLinesFlushTheQueueFirstAndAfterFlushNothingMoreIsWritten) {
    std::ostringstream out;
    {
        HVDump dumper("C", &out, 1);
        dumper.add("m_a", "1");
        dumper.write_line("Section");
        dumper.write_line("m_item", 4);
        dumper.add("m_b", "2");
        dumper.flush();
    }
    EXPECT_EQ(out.str(), "    C\n     a: 1\n     Section\n     item[4]\n     b: 2\n");
}

// Dumping the writer shows its queued entry on another stream and leaves the queue alone, so the
// later flush still writes x to lines.
TEST(Dump, WriterDumpsItselfWithoutEmptyingItsQueue) {
    std::ostringstream lines;
    HVDump dumper("Thing", &lines, 3);
    dumper.add("m_a", "x");
    std::ostringstream out;
    dumper.dump(out, 1);
    EXPECT_EQ(out.str(), "    HVDump\n     name:   Thing\n     indent: 3\n     entry: a:x\n");
    dumper.flush();
    EXPECT_EQ(lines.str(), "            Thing\n             a: x\n");
}

// The stream survives clear, while name, level and queue do not. The heading was already out by
// then, which is why it still stands at level 2 and the flush adds nothing to it.
TEST(Dump, ClearEmptiesNameLevelAndQueue) {
    std::ostringstream out;
    HVDump dumper("Thing", &out, 2);
    dumper.add("m_a", "x");
    dumper.clear();
    EXPECT_EQ(dumper.indent(), 0);
    EXPECT_EQ(dumper.indent_text(), "");
    EXPECT_EQ(dumper.stream(), &out);
    dumper.flush();
    EXPECT_EQ(out.str(), "        Thing\n");
}

}  // namespace
