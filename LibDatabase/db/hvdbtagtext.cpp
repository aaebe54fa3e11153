// The process's one copy of each record tag text.
#include "LibDatabase/db/hvdbtagtext.h"

#include <mutex>
#include <unordered_set>

namespace {

struct HeldTexts {
    std::mutex lock;
    // Nodes do not move: a text keeps its address while the set grows.
    std::unordered_set<std::string> texts;
};

// Never destroyed: records torn down at exit still point into it.
HeldTexts& held_texts() {
    static HeldTexts* const texts = new HeldTexts();
    return *texts;
}

// A file's records come in runs of one kind: the thread's last two texts
// answer most reads without the lock.
[[gnu::tls_model("initial-exec")]] thread_local const std::string* t_recent[2] = {nullptr, nullptr};

// Tags are a letter or two: compared in line.
bool same_text(const std::string& held, std::string_view text) {
    if (held.size() != text.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (held[i] != text[i]) return false;
    return true;
}

// Apart from the look at the last two, which then saves no registers.
[[gnu::noinline]] const std::string* held_anew(std::string_view text) {
    HeldTexts& held = held_texts();
    const std::string* found;
    {
        const std::lock_guard<std::mutex> hold(held.lock);
        found = &*held.texts.emplace(text).first;
    }
    t_recent[1] = t_recent[0];
    t_recent[0] = found;
    return found;
}

}  // namespace

const std::string& HVDBTagText::empty_text() {
    static const std::string* const empty = new std::string();
    return *empty;
}

const std::string* HVDBTagText::held(std::string_view text) {
    for (const std::string* seen : t_recent)
        if (seen != nullptr && same_text(*seen, text)) return seen;
    return held_anew(text);
}
