/*
 * Lets the C++ tests control and inspect the JavaScript object fakeLocalStorage through
 * Emscripten's inline script calls. Strings cross as pointers into wasm memory and are decoded
 * with UTF8ToString. Items are set and read on its items collection directly, not through the
 * preference store under test.
 */
#include "web/FakeLocalStorage.h"

#include <emscripten.h>

#include <cstdlib>

namespace bb::test {

void ResetStorage() {
    EM_ASM(fakeLocalStorage.reset());
}

void SetStorageMode(StorageMode mode) {
    const char* name = mode == StorageMode::kAbsent   ? "absent"
                       : mode == StorageMode::kThrows ? "throws"
                                                      : "ok";
    EM_ASM({ fakeLocalStorage.setMode(UTF8ToString($0)); }, name);
}

void SetStorageQuota(double chars) {
    EM_ASM({ fakeLocalStorage.setQuota($0); }, chars);
}

void PutItem(const std::string& name, const std::string& text) {
    EM_ASM({ fakeLocalStorage.items.set(UTF8ToString($0), UTF8ToString($1)); }, name.c_str(), text.c_str());
}

// A null pointer means the item is missing. An empty item still comes back as an allocated empty
// string, so the two stay distinct.
std::optional<std::string> Item(const std::string& name) {
    // wasm32: a pointer fits the int the call returns.
    char* text = reinterpret_cast<char*>(EM_ASM_INT(
        {
            var items = fakeLocalStorage.items;
            var name = UTF8ToString($0);
            return items.has(name) ? allocateUTF8(items.get(name)) : 0;
        },
        name.c_str()));
    if (!text) return std::nullopt;
    // Copied first, because the buffer that allocateUTF8 took from the heap is freed on the next
    // line.
    std::string found = text;
    std::free(text);
    return found;
}

int ItemCount() {
    return EM_ASM_INT(return fakeLocalStorage.items.size);
}

} // namespace bb::test
