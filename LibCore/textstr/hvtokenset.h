#ifndef HVTOKENSET_H
#define HVTOKENSET_H

#include <iosfwd>
#include <string>
#include <deque>

// Token list of the small text languages (schemas, queries, date expressions,
// repeat rules). A language's scanner fills it through the readers and push
// operations; its parser consumes it from the front. A token that is exactly
// one space stands for a run of white space, so "a b" differs from "ab"; the
// take and pop operations step over those space tokens.
class HVTokenSet {
public:
    HVTokenSet();
    virtual ~HVTokenSet();
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    void clear();
    int size() const;
    void push(const std::string& token, int line);
    void push_char(char c, int line);

    // Each reader starts at a byte position and returns the position after
    // what it read. Word, identifier and integer readers always append a
    // token, an empty one when nothing matched.
    int read_word(const std::string& text, int pos, bool upper, int line);
    int read_identifier(const std::string& text, int pos, bool upper, int line);
    int read_integer(const std::string& text, int pos, int line);
    int read_space(const std::string& text, int pos);
    int read_space_counting(const std::string& text, int pos, int& line);

    std::string& front(std::string& out) const;
    int front_line();
    bool front_is_alpha() const;
    bool front_is_integer() const;
    std::string& last_word(std::string& out) const;

    // The space tokens at the front or at the end, removed; one " " per token.
    std::string& take_leading_space(std::string& out);
    std::string& take_trailing_space(std::string& out);
    std::string& pop_front(std::string& out);
    std::string& pop_back(std::string& out);
    bool take_char(char c);
    bool take_text(const std::string& text);

private:
    using ByteTest = bool (*)(char);
    int read_run(const std::string& text, int pos, bool upper, int line, ByteTest accept);
    int skip_space(const std::string& text, int pos, int& lineFeeds) const;
    void drop_front(int count);
    int leading_space_count() const;
    int trailing_space_count() const;
    void drop_leading_space();
    void drop_trailing_space();

    // Parsers consume from the front: a deque makes that constant time per token.
    std::deque<std::string> m_token;
    std::deque<int> m_lineNo;
};

#endif
