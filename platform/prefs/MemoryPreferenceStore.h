// A preference store that lives in memory only: for tests, and the fallback when no file can be
// opened at all.
#pragma once

#include <map>
#include <string>

#include "platform/prefs/PreferenceStore.h"

namespace bb {

class MemoryPreferenceStore : public PreferenceStore {
public:
    int32_t GetInt(const std::string& key, int32_t defaultValue) const override {
        auto it = values_.find(key);
        return it == values_.end() ? defaultValue : it->second;
    }
    void SetInt(const std::string& key, int32_t value) override {
        texts_.erase(key);
        values_[key] = value;
    }
    std::string GetString(const std::string& key, const std::string& defaultValue) const override {
        auto it = texts_.find(key);
        return it == texts_.end() ? defaultValue : it->second;
    }
    void SetString(const std::string& key, const std::string& value) override {
        values_.erase(key);
        texts_[key] = value;
    }
    bool HasKey(const std::string& key) const override {
        return values_.count(key) > 0 || texts_.count(key) > 0;
    }
    void DeleteKey(const std::string& key) override {
        values_.erase(key);
        texts_.erase(key);
    }
    void DeleteAll() override {
        values_.clear();
        texts_.clear();
    }

private:
    std::map<std::string, int32_t> values_;
    std::map<std::string, std::string> texts_;
};

} // namespace bb
