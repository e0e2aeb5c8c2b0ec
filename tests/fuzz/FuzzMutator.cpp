#include "fuzz/FuzzMutator.h"

#include <algorithm>

namespace bb::test {

namespace {

// Bytes that mark edges: ends of strings and lines, every kind of space, signs, the top bit.
constexpr char kEdgeBytes[] = {'\0', '\n', '\r', '\t', '\f', '\v', ' ', '#',  '-',    '+',    '.',   'e',
                               '"',  '{',  '}',  '[',  ']',  ',',  ':', '\\', '\x7f', '\x80', '\xff'};

} // namespace

FuzzMutator::FuzzMutator(uint64_t seed, std::vector<std::string> corpus, std::vector<std::string> words)
    : random_(seed), corpus_(std::move(corpus)), words_(std::move(words)) {
    if (corpus_.empty()) corpus_.emplace_back();
}

size_t FuzzMutator::Pick(size_t count) {
    if (count <= 1) return 0;
    return static_cast<size_t>(random_.Range(0, static_cast<int32_t>(std::min<size_t>(count, 0x7fffffff))));
}

void FuzzMutator::MutateOnce(std::string& s) {
    switch (random_.Range(0, 7)) {
    case 0: { // flip one bit
        if (s.empty()) break;
        size_t at = Pick(s.size());
        s[at] = static_cast<char>(s[at] ^ (1 << random_.Range(0, 8)));
        break;
    }
    case 1: { // one byte becomes an edge byte
        if (s.empty()) break;
        size_t at = Pick(s.size());
        s[at] = kEdgeBytes[Pick(sizeof(kEdgeBytes))];
        break;
    }
    case 2: { // insert an edge byte
        size_t at = Pick(s.size() + 1);
        s.insert(at, 1, kEdgeBytes[Pick(sizeof(kEdgeBytes))]);
        break;
    }
    case 3: { // cut a run
        if (s.empty()) break;
        size_t at = Pick(s.size());
        s.erase(at, 1 + Pick(std::min<size_t>(s.size() - at, 64)));
        break;
    }
    case 4: { // copy a run elsewhere
        if (s.empty()) break;
        size_t at = Pick(s.size());
        std::string run = s.substr(at, 1 + Pick(std::min<size_t>(s.size() - at, 64)));
        size_t to = Pick(s.size() + 1);
        s.insert(to, run);
        break;
    }
    case 5: { // splice: the head of this entry, the tail of another
        const std::string& other = corpus_[Pick(corpus_.size())];
        size_t head = Pick(s.size() + 1);
        size_t tail = Pick(other.size() + 1);
        s = s.substr(0, head) + other.substr(tail);
        break;
    }
    default: // a word that matters to the parsers
        if (words_.empty()) break;
        size_t at = Pick(s.size() + 1);
        s.insert(at, words_[Pick(words_.size())]);
        break;
    }
}

std::string FuzzMutator::Next(size_t maxSize) {
    std::string s = corpus_[Pick(corpus_.size())];
    for (int i = random_.Range(1, 5); i > 0; --i)
        MutateOnce(s);
    if (s.size() > maxSize) s.resize(maxSize);
    return s;
}

} // namespace bb::test
