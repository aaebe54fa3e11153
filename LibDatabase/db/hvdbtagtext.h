#ifndef HVDBTAGTEXT_H
#define HVDBTAGTEXT_H

#include <string>
#include <string_view>

// A record's container or member tag. Every record of a kind holds the same
// few tags, so each text is held once for the process and a record keeps a
// pointer to it: 8 bytes where a string took 32, and equal tags are one
// pointer. The texts held stay until the process ends.
class HVDBTagText {
public:
    HVDBTagText() = default;
    explicit HVDBTagText(std::string_view text) { *this = text; }

    HVDBTagText& operator=(std::string_view text) {
        m_text = text.empty() ? nullptr : held(text);
        return *this;
    }
    void clear() { m_text = nullptr; }

    const std::string& text() const { return m_text != nullptr ? *m_text : empty_text(); }
    bool empty() const { return m_text == nullptr; }
    // One text, one pointer.
    bool operator==(const HVDBTagText& other) const { return m_text == other.m_text; }
    bool operator!=(const HVDBTagText& other) const { return m_text != other.m_text; }

private:
    static const std::string& empty_text();
    // The process's copy of the text, made when first asked for.
    static const std::string* held(std::string_view text);

    const std::string* m_text = nullptr;  // none for the empty text
};

#endif
