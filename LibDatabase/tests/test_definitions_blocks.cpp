// The block layout of definitions files, byte for byte, and text lines read back as written.
#include <gtest/gtest.h>

#include "LibDatabase/db/spec/hvdefinitionblock.h"
#include "LibDatabase/db/spec/hvobjectspec.h"
#include "LibDatabase/db/query/hvquery.h"
#include "LibDatabase/tests/definitionstestsupport.h"

#include <sstream>

namespace {

using hvtest::kRule;

std::string spec_block(const std::string& name, const std::string& text) {
    HVObjectSpec spec(name);
    spec.set_text(text);
    std::ostringstream out;
    EXPECT_EQ(spec.write_definition(out), HVErrC_ok);
    return out.str();
}

std::string query_block(const std::string& name, const std::string& text) {
    HVQuery query;
    query.set_name(name);
    query.set_text(text);
    std::ostringstream out;
    EXPECT_EQ(query.write_definition(out), HVErrC_ok);
    return out.str();
}

// The body of a block: what stands between the name line and the closing line.
struct BodyCase {
    const char* text;
    const char* body;
};

// Lines that would end a block (or be refused as an extra tag) get one '\'
// before their first non-blank character; every other line stands as it is.
const BodyCase kBodies[] = {
    {"$<a> = init();\n", "$<a> = init();\n"},
    {"$<a> = init();", "$<a> = init();\n"},
    {"", ""},
    {"\n", "\n"},
    {"# a comment\n", "# a comment\n"},
    {"}\n", "\\}\n"},
    {">\n", "\\>\n"},
    {"  } else {\n", "  \\} else {\n"},
    {"\t>\"\n", "\t\\>\"\n"},
    {"\\}\n", "\\\\}\n"},
    {" \\\\>x\n", " \\\\\\>x\n"},
    {"\\x}\n", "\\x}\n"},
    {"a }\n", "a }\n"},
    {"\\\n", "\\\n"},
    {"\r}\r\n", "\r\\}\r\n"},
    {"@Script on_edit >\"\nif (a) {\n    go();\n}\n\"<;\n", "@Script on_edit >\"\nif (a) {\n    go();\n\\}\n\"<;\n"},
};

TEST(DefinitionBlocks, SpecBlocksByteForByte) {
    for (const BodyCase& c : kBodies)
        EXPECT_EQ(spec_block("Person", c.text), kRule + "\n{Person\n" + c.body + "}\n") << c.text;
}

TEST(DefinitionBlocks, QueryBlocksByteForByte) {
    for (const BodyCase& c : kBodies)
        EXPECT_EQ(query_block("Late", c.text), kRule + "\n<Late\n" + c.body + ">\n") << c.text;
}

TEST(DefinitionBlocks, TextLinesLoseLineEndsAndOneEscape) {
    struct Case {
        const char* line;
        const char* kept;
    };
    const Case cases[] = {
        {"plain", "plain"},          {"  indented\t", "  indented\t"}, {"a\rb\r", "ab"},
        {"\\}", "}"},                {"\\>", ">"},                     {"\\\\}", "\\}"},
        {"\t \\} else {", "\t } else {"}, {"\\x", "\\x"},              {"\\", "\\"},
        {"x\\}", "x\\}"},            {"\r\\}", "}"},                   {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(HVDefinitionBlock::text_line(c.line), c.kept) << c.line;
}

TEST(DefinitionBlocks, LinesAreJudgedTrimmed) {
    struct Case {
        const char* line;
        const char* trimmed;
    };
    const Case cases[] = {
        {"  {Person  ", "{Person"}, {"\t}\t", "}"}, {"\r\n", ""}, {" a\tb ", "a b"}, {"x\r", "x"}, {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(HVDefinitionBlock::trimmed(c.line), c.trimmed) << c.line;
}

TEST(DefinitionBlocks, ATextSplitsIntoItsLines) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}}, {"a", {"a"}}, {"a\n", {"a"}}, {"a\n\nb", {"a", "", "b"}}, {"\n", {""}},
    };
    for (const Case& c : cases) EXPECT_EQ(HVDefinitionBlock::lines_of(c.text), c.lines) << c.text;
}

// Every text without carriage returns reads back as written, with a final
// line end: the escape of one line never changes another.
TEST(DefinitionBlocks, EveryLineReadsBackAsWritten) {
    const char* const lines[] = {"}", ">", "\\}", "\\\\>", "  }", "\t\\\\\\}", "\\", "\\x", "x", " ", "#", "{A"};
    for (const char* line : lines) {
        std::ostringstream out;
        HVDefinitionBlock::write(out, "{", "S", line, "}");
        const std::vector<std::string> written = HVDefinitionBlock::lines_of(out.str());
        ASSERT_EQ(written.size(), 4u) << line;
        EXPECT_NE(HVDefinitionBlock::trimmed(written[2]).substr(0, 1), "}") << line;
        EXPECT_NE(HVDefinitionBlock::trimmed(written[2]).substr(0, 1), ">") << line;
        EXPECT_EQ(HVDefinitionBlock::text_line(written[2]), line);
    }
}

}  // namespace
