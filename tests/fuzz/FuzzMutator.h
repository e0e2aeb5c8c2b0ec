// A small, seeded mutator for the bounded fuzz test: the same seed gives the same inputs on every
// compiler, so a failure seen in CI repeats at a desk (hence at most one draw in any argument list:
// each compiler evaluates a call's arguments in an order of its own). Each input is a corpus entry
// changed in one to four places: bits flipped, bytes set to edge values, runs cut, copied or
// spliced from another entry, and words that parsers trip over put in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Random.h"

namespace bb::test {

class FuzzMutator {
public:
    FuzzMutator(uint64_t seed, std::vector<std::string> corpus, std::vector<std::string> words);

    /// The next input; never longer than `maxSize`.
    std::string Next(size_t maxSize);

private:
    size_t Pick(size_t count);
    void MutateOnce(std::string& s);

    Random random_;
    std::vector<std::string> corpus_;
    std::vector<std::string> words_;
};

} // namespace bb::test
